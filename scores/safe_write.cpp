#include "scores/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the kernel itself follows before it gives up on a loop.
constexpr int kMaxLinksFollowed = 40;
// The random characters at the end of a temporary's name, and what they are drawn from.
constexpr size_t kRandomPartLength = 6;
constexpr char kRandomCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried for a temporary before the directory counts as refusing new names.
constexpr int kTemporaryNameAttempts = 100;
// Permission bits a replacement takes over from the file it replaces.
constexpr mode_t kPermissionBits = 0777;
// Bits that a change of owner clears and that not every user may set again.
constexpr mode_t kSpecialBits = S_ISUID | S_ISGID | S_ISVTX;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// How often a save waiting for its turn looks again.
constexpr auto kTurnRetry = std::chrono::milliseconds(10);

RenameCall renameCall = nullptr;
FlushCall flushCall = nullptr;
int saveTurnWaitForTests = 0;

int renameFile(const char* from, const char* to) {
    return renameCall != nullptr ? renameCall(from, to) : ::rename(from, to);
}

SafeWriteResult written() {
    return {true, {}};
}

SafeWriteResult failed(std::string why) {
    return {false, std::move(why)};
}

SafeWriteResult failedWith(int error) {
    return failed(std::strerror(error));
}

SafeWriteResult changedMeanwhile() {
    SafeWriteResult result = failed("another program changed it meanwhile");
    result.changed = true;
    return result;
}

FileIdentity identityFromStatus(const struct stat& status) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modified = status.st_mtim;
    identity.changed = status.st_ctim;
    return identity;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the real file's name still holds the file expected (or still none), just before the
// new contents take its place. Without an expectation anything goes.
bool stillExpected(const std::string& realPath, const FileIdentity* expected) {
    if (expected == nullptr) {
        return true;
    }
    struct stat status {};
    if (::lstat(realPath.c_str(), &status) != 0) {
        return errno == ENOENT && !expected->exists;
    }
    return sameFile(identityFromStatus(status), *expected);
}

// The real file a path names, and what is there now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status {};
    int error = 0;            // errno of why the path leads to no file or place for one
    bool refusedLink = false; // another user's link in a shared sticky directory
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

// Anyone may leave a link in a sticky directory that everyone may write: it is followed only
// when it is this user's own or the directory owner's, so that no other user can point a save
// at a file of this user's choosing.
bool mayFollowLink(const std::string& link, const struct stat& linkStatus) {
    struct stat directory {};
    if (::stat(directoryOf(link).c_str(), &directory) != 0) {
        return false;
    }
    bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == directory.st_uid;
}

// Follows the links the last part of the path names, each relative one from the directory the
// link lies in; the directories on the way are the kernel's to resolve.
Target findTarget(const std::string& path) {
    Target target;
    target.path = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            target.error = errno == ENOENT ? 0 : errno;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return target;
        }
        if (!mayFollowLink(target.path, target.status)) {
            target.refusedLink = true;
            target.error = ELOOP;
            return target;
        }
        std::optional<std::string> next = readLink(target.path);
        if (!next || next->empty()) {
            target.error = next ? ENOENT : errno;
            return target;
        }
        target.path = (*next)[0] == '/' ? *next : directoryOf(target.path) + "/" + *next;
    }
    target.error = ELOOP;
    return target;
}

// Why a target cannot be written, or nothing when it can be tried.
std::optional<SafeWriteResult> unreachable(const Target& target) {
    if (target.refusedLink) {
        return failed("it is a link another user left in a shared directory");
    }
    if (target.error != 0) {
        return failedWith(target.error);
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
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

// Writes the bytes and flushes them; errno tells what failed.
int flushFile(int fd) {
    return flushCall != nullptr ? flushCall(fd) : ::fsync(fd);
}

bool writeAndFlush(int fd, const uint8_t* data, size_t size) {
    return writeAllAt(fd, data, size) && flushFile(fd) == 0;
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

// The start of this process's temporary for a file: its name, the marker and the process id.
std::string saveFilePrefix(const std::string& realPath) {
    return realPath + kSaveFileMarker + std::to_string(::getpid()) + ".";
}

std::string randomPart() {
    static std::mt19937 generator(std::random_device{}() ^
                                  static_cast<uint32_t>(std::time(nullptr)));
    std::uniform_int_distribution<size_t> pick(0, sizeof kRandomCharacters - 2);
    std::string part(kRandomPartLength, ' ');
    for (char& c : part) {
        c = kRandomCharacters[pick(generator)];
    }
    return part;
}

// A temporary being filled: its descriptor (-1 once closed) and its name.
struct Temporary {
    int fd = -1;
    std::string path;
};

// A new file beside the real one under a name no other file has, made as an ordinary create with
// this mode makes it (the umask or the directory's default ACL applied); fd is -1 and errno set
// when none can be made.
Temporary createTemporary(const std::string& realPath, mode_t mode) {
    Temporary temporary;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary.path = saveFilePrefix(realPath) + randomPart();
        temporary.fd = ::open(temporary.path.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (temporary.fd >= 0 || errno != EEXIST) {
            return temporary;
        }
    }
    errno = EEXIST;
    return temporary;
}

void discard(Temporary& temporary) {
    int error = errno;
    if (temporary.fd >= 0) {
        ::close(temporary.fd);
        temporary.fd = -1;
    }
    ::unlink(temporary.path.c_str());
    errno = error;
}

// Errors that say the directory takes no new name from this process, where writing the
// existing file in place is the one way left. A full disk is not one: writing in place could
// then stop half-way.
bool refusesNewNames(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
           error == EEXIST || error == EINVAL;
}

// The names of the file's extended attributes; empty where the file system keeps none.
std::optional<std::vector<std::string>> attributeNames(int fd) {
    std::vector<char> list;
    for (;;) {
        ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) {
                return std::vector<std::string>{};
            }
            return std::nullopt;
        }
        list.resize(static_cast<size_t>(size));
        ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) { // ERANGE: the list grew since it was measured
            return std::nullopt;
        }
    }
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        std::string name(list.data() + at);
        at += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<std::vector<char>> attributeValue(int fd, const std::string& name) {
    for (;;) {
        ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::vector<char> value(static_cast<size_t>(size));
        ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// Gives the temporary exactly the file's extended attributes: its ACL, labels and the player's
// own. An ACL the temporary took from the directory's default goes, as the file had none. False
// when any cannot be copied, which leaves the file to be written in place.
bool copyAttributes(int from, int to) {
    std::optional<std::vector<std::string>> wanted = attributeNames(from);
    std::optional<std::vector<std::string>> present = attributeNames(to);
    if (!wanted || !present) {
        return false;
    }
    for (const std::string& name : *present) {
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : *wanted) {
        std::optional<std::vector<char>> value = attributeValue(from, name);
        if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

// The owner first, since changing it may clear bits that the mode then puts back. A user may
// give a file only a group of their own and no other owner: false when the temporary cannot
// take the file's owner and group, which leaves the file to be written in place.
bool takeOverIdentity(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return false;
    }
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

// Whether the sticky directory everyone may write holds the file's name: its other names may
// be links another user made there.
bool inSharedStickyDirectory(const std::string& path) {
    struct stat directory {};
    return ::stat(directoryOf(path).c_str(), &directory) == 0 &&
           (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0 &&
           directory.st_uid != ::geteuid();
}

// A file whose other names must see the new bytes, or whose special bits a new file could not
// take, keeps its inode. Another user's hard link in a shared sticky directory is not followed
// into the file it names, as another user's symbolic link is not.
bool keepsItsInode(const Target& target) {
    if ((target.status.st_mode & kSpecialBits) != 0) {
        return true;
    }
    return target.status.st_nlink > 1 && !inSharedStickyDirectory(target.path);
}

// Over the old bytes from the first, then cut to length: the old bytes stay until the new ones
// land on them, and the file never passes through being empty or shorter than it was. A write
// by a process that may not keep them clears set-id bits, which the owner then puts back.
SafeWriteResult writeInPlace(int fd, const struct stat& status, const uint8_t* data, size_t size) {
    if (!writeAllAt(fd, data, size)) {
        return failedWith(errno);
    }
    if (status.st_size > static_cast<off_t>(size) &&
        ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        return failedWith(errno);
    }
    if (::fsync(fd) != 0) {
        return failedWith(errno);
    }
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (status.st_mode & 07777)) {
        ::fchmod(fd, status.st_mode & 07777);
    }
    return written();
}

enum class Filled { Done, NotWritten, RenameRefused, Changed };

// Writes the bytes into the temporary, flushes and closes it, then renames it over the real file,
// flushing the directory; on any failure the temporary goes and error tells why. The flush may
// take long, so the name is checked for the expected file after it, right before the rename.
Filled fillAndRename(Temporary& temporary, const std::string& realPath, const uint8_t* data,
                     size_t size, int& error, const FileIdentity* expected) {
    bool filled = writeAndFlush(temporary.fd, data, size);
    if (filled) {
        filled = ::close(temporary.fd) == 0;
        temporary.fd = -1;
    }
    if (!filled) {
        error = errno;
        discard(temporary);
        return Filled::NotWritten;
    }
    if (!stillExpected(realPath, expected)) {
        discard(temporary);
        return Filled::Changed;
    }
    if (renameFile(temporary.path.c_str(), realPath.c_str()) != 0) {
        error = errno;
        discard(temporary);
        return Filled::RenameRefused;
    }
    flushDirectory(directoryOf(realPath));
    return Filled::Done;
}

enum class Replacement { Done, Failed, InPlace, Changed };

// The new contents in a temporary beside the real file, on disk before the rename puts them
// in its place: at every moment the name holds either the whole old file or the whole new one.
// A sticky directory refuses to replace another user's file, a bind mount or another file
// system the name: the file is still writable, so any refused rename leaves it to be written
// where it is.
Replacement replaceThroughTemporary(int fd, const Target& target, const uint8_t* data, size_t size,
                                    int& error, const FileIdentity* expected) {
    Temporary temporary = createTemporary(target.path, S_IRUSR | S_IWUSR);
    if (temporary.fd < 0) {
        error = errno;
        return refusesNewNames(error) ? Replacement::InPlace : Replacement::Failed;
    }
    if (!takeOverIdentity(temporary.fd, target.status) || !copyAttributes(fd, temporary.fd)) {
        discard(temporary);
        return Replacement::InPlace;
    }
    switch (fillAndRename(temporary, target.path, data, size, error, expected)) {
    case Filled::Done:
        return Replacement::Done;
    case Filled::RenameRefused:
        return Replacement::InPlace;
    case Filled::Changed:
        return Replacement::Changed;
    case Filled::NotWritten:
        break;
    }
    return Replacement::Failed;
}

// In place, the check comes before the first byte: the bytes written are the change.
SafeWriteResult writeInPlaceIfExpected(int fd, const Target& target, const uint8_t* data,
                                       size_t size, const FileIdentity* expected) {
    if (!stillExpected(target.path, expected)) {
        return changedMeanwhile();
    }
    return writeInPlace(fd, target.status, data, size);
}

SafeWriteResult writeExistingFile(const Target& found, const uint8_t* data, size_t size,
                                  const FileIdentity* expected) {
    const SafeWriteResult readOnly = failed("the file is read-only");
    if (!S_ISREG(found.status.st_mode)) {
        return failed("it is not a regular file");
    }
    // Opening for writing is the test of whether the player lets the game write the file. Not
    // following a link and not blocking keep a swap made since the look-up from misleading it.
    int fd = ::open(found.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return (found.status.st_mode & kWriteBits) == 0 ? readOnly : failedWith(errno);
    }
    Target target = found;
    SafeWriteResult result;
    int error = 0;
    if (::fstat(fd, &target.status) != 0) {
        result = failedWith(errno);
    } else if (!S_ISREG(target.status.st_mode)) {
        result = failed("it is not a regular file");
    } else if ((target.status.st_mode & kWriteBits) == 0) {
        result = readOnly; // root could open it, but no one is meant to write it
    } else if (keepsItsInode(target)) {
        result = writeInPlaceIfExpected(fd, target, data, size, expected);
    } else {
        switch (replaceThroughTemporary(fd, target, data, size, error, expected)) {
        case Replacement::Done:
            result = written();
            break;
        case Replacement::InPlace:
            result = writeInPlaceIfExpected(fd, target, data, size, expected);
            break;
        case Replacement::Changed:
            result = changedMeanwhile();
            break;
        case Replacement::Failed:
            result = failedWith(error);
            break;
        }
    }
    ::close(fd);
    return result;
}

// A new file whose temporary's name would be too long: written unnamed and linked in once
// whole; where the file system cannot make unnamed files, made under its name directly, which
// only a crash in the middle leaves short.
SafeWriteResult createWithoutATemporaryName(const std::string& path, const uint8_t* data,
                                            size_t size) {
    int fd = ::open(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (!writeAndFlush(fd, data, size)) {
            int error = errno;
            ::close(fd);
            return failedWith(error);
        }
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        int error = errno;
        ::close(fd);
        if (linked == 0) {
            flushDirectory(directoryOf(path));
            return written();
        }
        if (error == EEXIST) {
            return failedWith(error);
        }
    }
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failedWith(errno);
    }
    bool done = writeAndFlush(fd, data, size);
    int error = errno;
    ::close(fd);
    if (!done) {
        ::unlink(path.c_str());
        return failedWith(error);
    }
    flushDirectory(directoryOf(path));
    return written();
}

SafeWriteResult createFile(const std::string& path, const uint8_t* data, size_t size,
                           const FileIdentity* expected) {
    Temporary temporary = createTemporary(path, 0666);
    if (temporary.fd < 0) {
        return errno == ENAMETOOLONG ? createWithoutATemporaryName(path, data, size)
                                     : failedWith(errno);
    }
    int error = 0;
    switch (fillAndRename(temporary, path, data, size, error, expected)) {
    case Filled::Done:
        return written();
    case Filled::Changed:
        return changedMeanwhile();
    case Filled::NotWritten:
    case Filled::RenameRefused:
        break;
    }
    return failedWith(error);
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

FileIdentity identityOfOpenFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? identityFromStatus(status) : FileIdentity{};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.exists || !b.exists) {
        return a.exists == b.exists;
    }
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

SafeWriteResult writeFileSafely(const char* path, const uint8_t* data, size_t size,
                                const FileIdentity* expected) {
    Target target = findTarget(path);
    if (std::optional<SafeWriteResult> refusal = unreachable(target)) {
        return *refusal;
    }
    if (!stillExpected(target.path, expected)) {
        return changedMeanwhile();
    }
    return target.exists ? writeExistingFile(target, data, size, expected)
                         : createFile(target.path, data, size, expected);
}

std::optional<std::string> realFilePath(const char* path) {
    return findRealFile(path).path;
}

RealFile findRealFile(const char* path) {
    Target target = findTarget(path);
    if (target.refusedLink) {
        return {std::nullopt, target.path, "it is a link another user left in a shared directory"};
    }
    if (target.error != 0) {
        return {std::nullopt, target.path, std::strerror(target.error)};
    }
    return {target.path, {}, {}};
}

int openFileSafely(const char* path) {
    Target target = findTarget(path);
    if (target.error != 0 || !target.exists) {
        errno = target.error != 0 ? target.error : ENOENT;
        return -1;
    }
    int fd = ::open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

size_t readUpTo(int fd, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

SaveTurn::SaveTurn(const char* path, int waitMs) {
    if (waitMs <= 0) {
        waitMs = saveTurnWaitForTests > 0 ? saveTurnWaitForTests : kSaveTurnWaitMs;
    }
    Target target = findTarget(path);
    if (target.error != 0) {
        return;
    }
    fd_ = ::open(directoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(kTurnRetry);
    }
}

SaveTurn::~SaveTurn() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void removeStaleSaveFiles(const char* path, size_t largestFile) {
    Target target = findTarget(path);
    if (target.error != 0) {
        return;
    }
    const int dirFd = ::open(directoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return;
    }
    const std::string base = baseNameOf(target.path);
    removeStaleSaveFilesAt(
        dirFd, [&base](const std::string& name) { return name == base; }, largestFile);
    ::close(dirFd);
}

void removeStaleSaveFilesAt(int dirFd, const std::function<bool(const std::string&)>& isSavedName,
                            size_t largestFile) {
    // The listing reads its own descriptor, so the caller's keeps its place and stays open.
    const int listed = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const size_t marker = name.find(kSaveFileMarker);
        if (marker == std::string::npos || !isSavedName(name.substr(0, marker))) {
            continue;
        }
        std::optional<long> pid = saveFileProcess(name, name.substr(0, marker) + kSaveFileMarker);
        if (!pid || (processRuns(*pid) && *pid != ::getpid())) {
            continue;
        }
        struct stat status {};
        if (::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
            static_cast<uintmax_t>(status.st_size) > largestFile) {
            continue;
        }
        ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(listing);
}

NewFileResult writeNewFileAt(int dirFd, const std::string& name, const uint8_t* data, size_t size) {
    NewFileResult result;
    const std::string prefix = name + kSaveFileMarker + std::to_string(::getpid()) + ".";
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = prefix + randomPart();
        fd = ::openat(dirFd, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        result.failure = std::strerror(errno);
        return result;
    }
    bool filled = writeAndFlush(fd, data, size);
    int error = errno;
    if (::close(fd) != 0 && filled) {
        filled = false;
        error = errno;
    }
    if (filled) {
        // The name is taken only while no file has it; where the file system cannot rename so,
        // a second link to the temporary does the same.
        int named = ::renameat2(dirFd, temporary.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE);
        if (named != 0 && (errno == EINVAL || errno == ENOSYS)) {
            named = ::linkat(dirFd, temporary.c_str(), dirFd, name.c_str(), 0);
            if (named == 0) {
                ::unlinkat(dirFd, temporary.c_str(), 0);
            }
        }
        if (named == 0) {
            ::fsync(dirFd);
            result.written = true;
            return result;
        }
        error = errno;
        result.nameTaken = error == EEXIST;
    }
    ::unlinkat(dirFd, temporary.c_str(), 0);
    result.failure = std::strerror(error);
    return result;
}

void setRenameCallForTests(RenameCall call) {
    renameCall = call;
}

void setFlushCallForTests(FlushCall call) {
    flushCall = call;
}

void setSaveTurnWaitForTests(int waitMs) {
    saveTurnWaitForTests = waitMs;
}
