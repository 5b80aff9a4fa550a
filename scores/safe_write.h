// Writing a player's file whole or not at all, through the links the player made, so that it keeps
// its name, links, owner, permissions and attributes; reading it by the same rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

// What a save's temporary is called after the real file's name, before the process id.
constexpr const char* kSaveFileMarker = ".brik-save.";
// How long a save waits for its turn while another game saves the same file: far longer than a
// save takes, even on a slow or busy disk, and still short enough for a game that is ending.
constexpr int kSaveTurnWaitMs = 10000;

// What a safe write did.
struct SafeWriteResult {
    bool written = false; // the new bytes are on disk under the file's name
    std::string failure;  // when they are not: why, in a few words, for a line on standard error
    // Not written because the file was no longer the one expected: another program changed,
    // replaced, made or removed it since it was read.
    bool changed = false;
};

// Which file a name held at a moment, and as it was then: enough to tell that another program
// has changed, replaced, made or removed it since.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};
};

// The identity of the open file.
FileIdentity identityOfOpenFile(int fd);
bool sameFile(const FileIdentity& a, const FileIdentity& b);

// Writes size bytes as the whole new contents of the file at path.
// - A symbolic link is followed (through a chain of them, to a file that may not exist yet) and
//   stays a link. A link lying in a sticky directory that everyone may write (as /tmp) is
//   followed only when it belongs to this user or to the directory's owner: one planted there by
//   another user is refused, whatever the kernel's own rule for such links is set to.
// - Anything but a regular file is left alone, and so is a file without any write permission
//   bit (for root too), or one the process may not open for writing.
// - The new contents go to a temporary beside the real file, flushed, then renamed over it, so a
//   crash, a kill or a full disk leaves the old file whole. The temporary takes the file's owner,
//   group, permissions and extended attributes (its ACL among them) before any byte is written.
// - The file is written in place instead (over the old bytes, cut to length, flushed) when
//   replacing it would lose something: it has other names (hard links), set-user-id, set-group-id
//   or sticky bits, an owner or group the process cannot give a new file, or attributes it
//   cannot copy; and whenever no temporary can be made beside it (a directory the process may
//   not write, a name too long to extend) or the rename is refused (a file bind-mounted over the
//   name, another user's file in a sticky directory, and every other error).
// - A new file gets the permissions an ordinary create gives it (the umask, or the directory's
//   default ACL); where a temporary's name would be too long, it is made unnamed and linked in
//   once whole.
// - With an expected identity, nothing is written unless the name still holds that file (or
//   still holds none) when the new contents take its place: right before the rename, or before
//   the first byte written in place; otherwise the result says `changed`.
SafeWriteResult writeFileSafely(const char* path, const uint8_t* data, size_t size,
                                const FileIdentity* expected = nullptr);

// The real file the path leads to, following links by the rules writeFileSafely follows them,
// whether a file is there yet or not. Nothing for a link that is refused, loops or leads nowhere.
std::optional<std::string> realFilePath(const char* path);

// As realFilePath, and when there is none, where and why: the name the search stopped at (a
// link that was refused, a name that leads nowhere) and the reason in a few words.
struct RealFile {
    std::optional<std::string> path;
    std::string stoppedAt;
    std::string failure;
};
RealFile findRealFile(const char* path);

// Opens the file at path for reading, following links by the rules writeFileSafely follows them
// and without blocking on a pipe or device. The descriptor, or -1 with errno set: ENOENT when
// there is no file, ELOOP for a link that loops or is refused, EINVAL for something that is not
// a regular file.
int openFileSafely(const char* path);

// Reads up to size bytes from fd into buffer, again after an interrupted read, stopping at the
// end of the file or at another error; how many bytes were read.
size_t readUpTo(int fd, uint8_t* buffer, size_t size);

// While held, no other save of the same file by any process that also takes this turn runs: the
// advisory lock is on the directory that holds the real file (links followed), which exists
// before the file does, stays the same when a rename replaces the file, needs no write
// permission and leaves nothing behind. The constructor waits up to waitMs for the lock
// (kSaveTurnWaitMs when 0); a save that did not get it goes ahead without it, which is safe
// where it writes with an expected identity.
class SaveTurn {
  public:
    explicit SaveTurn(const char* path, int waitMs = 0);
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

    // Whether the lock is held.
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// Removes the temporaries earlier saves of the file at path left behind when their process was
// killed: only files beside the real file (links followed) with the names a save makes, owned by
// this user, no larger than largestFile bytes, and made by a process that no longer runs.
void removeStaleSaveFiles(const char* path, size_t largestFile);

// The same inside the directory open as dirFd, by name alone and without following any link: the
// temporaries of every file whose name isSavedName accepts, as a save of that file names them.
void removeStaleSaveFilesAt(int dirFd, const std::function<bool(const std::string&)>& isSavedName,
                            size_t largestFile);

// A new file named name in the directory open as dirFd, whole or not at all: its bytes go to a
// temporary made there without following links, are flushed, and the temporary then takes the
// name only while no other file has it. Nothing is reached through a link that lies in the
// directory. A name already taken fails with `failure` "exists" and nameTaken set.
struct NewFileResult {
    bool written = false;
    bool nameTaken = false;
    std::string failure;
};
NewFileResult writeNewFileAt(int dirFd, const std::string& name, const uint8_t* data, size_t size);

// The call that renames a temporary over the real file: rename(2), or, in tests, a stand-in that
// refuses it the way an odd mount does. Null puts rename(2) back.
using RenameCall = int (*)(const char* from, const char* to);
void setRenameCallForTests(RenameCall call);

// The call that flushes a file's bytes to the disk: fsync(2), or, in tests, a stand-in that takes
// as long as a slow disk does. Null puts fsync(2) back.
using FlushCall = int (*)(int fd);
void setFlushCallForTests(FlushCall call);

// How long a SaveTurn made without a wait of its own waits: in tests, less than a save can take.
// 0 puts the usual wait back.
void setSaveTurnWaitForTests(int waitMs);
