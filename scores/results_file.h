// Writing the results file so that the tables it held are never lost and it stays the player's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Writes size bytes as the whole new contents of the file at path. A symbolic link is followed
// (through a chain of them, to a file that may not exist yet) and stays a link. The new contents
// go to a temporary file beside the real one, flushed, then renamed over it, so a crash or a full
// disk leaves the old file whole; the temporary keeps the old file's mode, owner and group where
// the process may set them. Where no temporary can be made there (a directory the process may not
// write) an existing file is overwritten in place instead. A file the process may not open for
// writing, or anything other than a regular file, is left alone. True once the bytes are on disk.
bool writeResultsFile(const char* path, const uint8_t* data, size_t size);

// Removes the temporaries an earlier save of the file at path left behind when its process was
// killed: only files beside the real file (links followed) whose names a save makes, owned by
// this user, no larger than largestFile bytes, and made by a process that no longer runs.
void removeStaleSaveFiles(const char* path, size_t largestFile);

// The real file the path names: the end of the chain of links it starts (the path itself when it
// is no link), whether that file exists yet or not. Nothing for a chain that loops or breaks.
std::optional<std::string> realFilePath(const char* path);

// The directory part of a path ("." for a bare name).
std::string directoryOf(const std::string& path);
