#include "scores/results_file.h"

#include "scores/high_scores.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives up on a loop.
constexpr int kMaxLinksFollowed = 40;
// What a save's temporary is called after the real file's name, before the process id.
constexpr const char* kSaveFileMarker = ".brik-save.";
// The random characters mkstemp puts at the end of the name.
constexpr const char* kRandomPart = "XXXXXX";
constexpr size_t kRandomPartLength = 6;
// Permission bits a replacement takes over from the file it replaces.
constexpr mode_t kPermissionBits = 07777;

// The real file a path names, and what is there now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status {};
};

// The directory part of a path, for the temporary file and for flushing the rename.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> readLink(const std::string& path) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows the links the last part of the path names, each relative one from the directory the
// link lies in; the directories on the way are the kernel's to resolve.
std::optional<Target> findTarget(const std::string& path) {
    Target target;
    target.path = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            target.exists = false;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return target;
        }
        std::optional<std::string> next = readLink(target.path);
        if (!next || next->empty()) {
            return std::nullopt;
        }
        target.path = (*next)[0] == '/' ? *next : directoryOf(target.path) + "/" + *next;
    }
    return std::nullopt;
}

bool writeAllAt(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t put = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

// A new file gets the permissions an ordinary create would give it.
void applyCreationMode(int fd) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// The owner first, since changing it may clear set-id bits that the mode then puts back. A user
// may give the file only a group of their own and no other owner: what cannot be kept is not.
void takeOverIdentity(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // The owner and group, or else the group alone; neither leaves the file the player's.
        [[maybe_unused]] bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                                     ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    }
    ::fchmod(fd, old.st_mode & kPermissionBits);
}

// The rename is only durable once the directory entry itself is on disk; failing to flush
// it leaves the new file in place, so it is not a failed save.
void flushDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Errors that say the directory takes no new name from this process, where writing the
// existing file in place is the one way left.
bool directoryRefusesNames(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// The start of this process's temporary for a file: its name, the marker and the process id.
std::string saveFilePrefix(const std::string& realPath) {
    return realPath + kSaveFileMarker + std::to_string(::getpid()) + ".";
}

enum class Replacement { Done, Failed, NoTemporaryHere };

// The new contents in a temporary beside the real file, on disk before the rename puts them
// in its place: at every moment the name holds either the whole old file or the whole new one.
Replacement replaceThroughTemporary(const Target& target, const uint8_t* data, size_t size) {
    std::string temporary = saveFilePrefix(target.path) + kRandomPart;
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return directoryRefusesNames(errno) ? Replacement::NoTemporaryHere : Replacement::Failed;
    }
    if (target.exists) {
        takeOverIdentity(fd, target.status);
    } else {
        applyCreationMode(fd);
    }
    bool written = writeAllAt(fd, data, size) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return Replacement::Failed;
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        // A sticky directory lets a user add names but not replace another user's file.
        return target.exists && directoryRefusesNames(error) ? Replacement::NoTemporaryHere
                                                             : Replacement::Failed;
    }
    flushDirectory(directoryOf(target.path));
    return Replacement::Done;
}

// Over the old bytes from the first, then cut to length: the old bytes stay until the new ones
// land on them, and the file never passes through being empty or shorter than it was.
bool writeInPlace(int fd, const struct stat& status, const uint8_t* data, size_t size) {
    if (!writeAllAt(fd, data, size)) {
        return false;
    }
    if (status.st_size > static_cast<off_t>(size) &&
        ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        return false;
    }
    return ::fsync(fd) == 0;
}

// The process id a save file's name carries, or nothing when the name is not one a save of the
// file makes: the prefix, decimal digits, a dot and the six random characters.
std::optional<long> saveFileProcess(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    size_t digits = prefix.size();
    size_t dot = name.find('.', digits);
    if (dot == std::string::npos || dot == digits || dot - digits > 10 ||
        name.size() != dot + 1 + kRandomPartLength) {
        return std::nullopt;
    }
    long pid = 0;
    for (size_t i = digits; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    for (size_t i = dot + 1; i < name.size(); ++i) {
        char c = name[i];
        bool random = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!random) {
            return std::nullopt;
        }
    }
    return pid;
}

// A process that cannot be signalled for lack of permission still runs.
bool processRuns(long pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

bool writeResultsFile(const char* path, const uint8_t* data, size_t size) {
    std::optional<Target> target = findTarget(path);
    if (!target || (target->exists && !S_ISREG(target->status.st_mode))) {
        return false;
    }
    if (!target->exists) {
        return replaceThroughTemporary(*target, data, size) == Replacement::Done;
    }
    // Opening for writing is the test of whether the player lets the game write the file. Not
    // following a link and not blocking keep a swap made since the look-up from misleading it.
    int fd = ::open(target->path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool saved = false;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        target->status = status;
        switch (replaceThroughTemporary(*target, data, size)) {
        case Replacement::Done:
            saved = true;
            break;
        case Replacement::NoTemporaryHere:
            saved = writeInPlace(fd, status, data, size);
            break;
        case Replacement::Failed:
            break;
        }
    }
    ::close(fd);
    return saved;
}

void removeStaleSaveFiles(const char* path) {
    std::optional<Target> target = findTarget(path);
    if (!target) {
        return;
    }
    const std::string directory = directoryOf(target->path);
    const std::string prefix = baseNameOf(target->path) + kSaveFileMarker;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        std::optional<long> pid = saveFileProcess(name, prefix);
        if (!pid || (processRuns(*pid) && *pid != ::getpid())) {
            continue;
        }
        struct stat status {};
        if (::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
            status.st_size > kResultsFileSize) {
            continue;
        }
        ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(listing);
}
