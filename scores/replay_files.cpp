#include "scores/replay_files.h"

#include "scores/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTypeNames[] = {"classic", "colour"};

// Replay files this run saved: removed at once when their row goes, whatever their age.
std::set<std::string> savedThisRun;
int generation = 0;

// A replay file in the folder and who and what it is of.
struct ReplayEntry {
    std::string name;
    // Whether it decodes whole: only such a replay is who it says it is.
    bool identified = false;
    ReplayIdentity identity;
    // Not identified because a newer build wrote it: such a replay is not this build's to remove.
    bool fromNewerVersion = false;
    time_t modified = 0;
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The names this game gives replay files: the game type, then numbers joined by '-'.
bool isReplayFileName(const std::string& name) {
    if (!endsWith(name, kReplayFileSuffix)) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - std::strlen(kReplayFileSuffix));
    for (const char* type : kTypeNames) {
        const std::string prefix = std::string(type) + "-";
        if (stem.rfind(prefix, 0) == 0 && stem.size() > prefix.size()) {
            return std::all_of(stem.begin() + static_cast<long>(prefix.size()), stem.end(),
                               [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
        }
    }
    return false;
}

// Where the folder of a results file is, or why there is none: a refused link is named.
RealFile locateFolder(const char* resultsPath) {
    const RealFile results = findRealFile(resultsPath);
    if (!results.path) {
        return results;
    }
    // The folder may be a link of the player's, followed by the same rules.
    return findRealFile((*results.path + kReplayFolderSuffix).c_str());
}

// The replay folder, open: everything in it is reached through its descriptor, by name alone,
// never through a link that lies in it.
class OpenFolder {
  public:
    // Opens the folder of the results file (made first when `make` is set). A folder that is not
    // a directory, or that belongs to another user, who could put anything in it, is not opened.
    OpenFolder(const char* resultsPath, bool make) {
        const RealFile found = locateFolder(resultsPath);
        if (!found.path) {
            path_ = found.stoppedAt;
            failure_ = found.failure;
            return;
        }
        path_ = *found.path;
        if (make && ::mkdir(path_.c_str(), 0777) != 0 && errno != EEXIST) {
            failure_ = std::strerror(errno);
            return;
        }
        fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        if (fd_ < 0) {
            failure_ =
                errno == ENOTDIR || errno == ELOOP ? "it is not a directory" : std::strerror(errno);
        } else if (::fstat(fd_, &status) != 0 || !S_ISDIR(status.st_mode)) {
            failure_ = "it is not a directory";
        } else if (status.st_uid != ::geteuid()) {
            failure_ = "the folder belongs to another user";
        }
        if (!failure_.empty() && fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenFolder() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The folder's path, or where the search for it stopped.
    const std::string& path() const { return path_; }
    const std::string& failure() const { return failure_; }

  private:
    std::string path_;
    std::string failure_;
    int fd_ = -1;
};

// The names in a folder open as dirFd, read through a descriptor of its own.
std::vector<std::string> namesIn(int dirFd) {
    std::vector<std::string> names;
    const int listed = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return names;
    }
    while (const dirent* found = ::readdir(listing)) {
        names.emplace_back(found->d_name);
    }
    ::closedir(listing);
    return names;
}

// What decoding a replay file found, kept while the file stays as it was: a folder that changes
// is listed again, but each file is read and decoded whole only once.
struct DecodedFile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    bool identified = false;
    bool fromNewerVersion = false;
    ReplayIdentity identity;
};
std::map<std::string, DecodedFile> decodedFiles;

bool stillAsDecoded(const DecodedFile& decoded, const struct stat& status) {
    return decoded.device == status.st_dev && decoded.inode == status.st_ino &&
           decoded.size == status.st_size && decoded.modified.tv_sec == status.st_mtim.tv_sec &&
           decoded.modified.tv_nsec == status.st_mtim.tv_nsec;
}

// Reads the open file whole (at most kMaxReplayFileSize bytes) and decodes it.
DecodedFile decodeOpenFile(int fd, const struct stat& status) {
    DecodedFile decoded;
    decoded.device = status.st_dev;
    decoded.inode = status.st_ino;
    decoded.size = status.st_size;
    decoded.modified = status.st_mtim;
    if (status.st_size > static_cast<off_t>(kMaxReplayFileSize)) {
        return decoded;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size) + 1);
    bytes.resize(readUpTo(fd, bytes.data(), bytes.size()));
    ReplayTape tape;
    const ReplayProblem problem = decodeReplay(bytes.data(), bytes.size(), tape);
    decoded.identified = problem == ReplayProblem::None;
    decoded.fromNewerVersion = problem == ReplayProblem::NewerVersion;
    if (decoded.identified) {
        decoded.identity = {tape.gameType, tape.playerName, tape.end.score, tape.recordedAt};
    }
    return decoded;
}

// The replay files of the folder (regular files with the names replays are given, links never
// followed), each with what it holds when it decodes whole.
std::vector<ReplayEntry> listReplays(int dirFd) {
    std::vector<ReplayEntry> entries;
    std::map<std::string, DecodedFile> stillThere;
    for (const std::string& name : namesIn(dirFd)) {
        if (!isReplayFileName(name)) {
            continue;
        }
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            auto known = decodedFiles.find(name);
            const DecodedFile decoded =
                known != decodedFiles.end() && stillAsDecoded(known->second, status)
                    ? known->second
                    : decodeOpenFile(fd, status);
            stillThere[name] = decoded;
            ReplayEntry entry;
            entry.name = name;
            entry.identified = decoded.identified;
            entry.identity = decoded.identity;
            entry.fromNewerVersion = decoded.fromNewerVersion;
            entry.modified = status.st_mtime;
            entries.push_back(std::move(entry));
        }
        ::close(fd);
    }
    decodedFiles = std::move(stillThere);
    // Oldest first, so that rows alike take them in the order they were recorded.
    std::sort(entries.begin(), entries.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        if (a.identity.recordedAt != b.identity.recordedAt) {
            return a.identity.recordedAt < b.identity.recordedAt;
        }
        return a.name < b.name;
    });
    return entries;
}

bool belongsTo(const ReplayEntry& entry, int gameType, const HighScoreEntry& row) {
    return entry.identified && entry.identity.gameType == gameType &&
           entry.identity.playerName == row.name &&
           storedScore(entry.identity.score) == storedScore(row.score);
}

// For every row of both tables, the index of the replay that belongs to it, or -1.
struct Claims {
    int rowEntry[2][kHighScoreRows];
    std::vector<bool> claimed;
};

Claims claimReplays(const std::vector<ReplayEntry>& entries) {
    Claims claims;
    claims.claimed.assign(entries.size(), false);
    for (int type = 0; type < 2; ++type) {
        const HighScoreTable& table = *highScoreTableOf(type);
        for (int row = 0; row < kHighScoreRows; ++row) {
            claims.rowEntry[type][row] = -1;
            for (size_t e = 0; e < entries.size(); ++e) {
                if (!claims.claimed[e] && belongsTo(entries[e], type, table[row])) {
                    claims.claimed[e] = true;
                    claims.rowEntry[type][row] = static_cast<int>(e);
                    break;
                }
            }
        }
    }
    return claims;
}

// A name no file in the folder has: the game type, the score, the time and the process.
std::string replayName(const ReplayTape& tape, int attempt) {
    const std::string stem = std::string(kTypeNames[tape.gameType == 1 ? 1 : 0]) + "-" +
                             std::to_string(storedScore(tape.end.score)) + "-" +
                             std::to_string(std::max<int64_t>(tape.recordedAt, 0)) + "-" +
                             std::to_string(::getpid());
    return attempt == 1 ? stem + kReplayFileSuffix
                        : stem + "-" + std::to_string(attempt) + kReplayFileSuffix;
}

// Names tried for a new replay before the folder counts as refusing them.
constexpr int kReplayNameAttempts = 1000;

} // namespace

std::optional<std::string> replayFolderOf(const char* resultsPath) {
    return locateFolder(resultsPath).path;
}

bool saveReplay(const ReplayTape& tape, const char* resultsPath) {
    OpenFolder folder(resultsPath, true);
    std::string failure = folder.failure();
    if (folder.open()) {
        const std::vector<uint8_t> bytes = encodeReplay(tape);
        for (int attempt = 1; attempt <= kReplayNameAttempts; ++attempt) {
            const std::string name = replayName(tape, attempt);
            const NewFileResult result =
                writeNewFileAt(folder.fd(), name, bytes.data(), bytes.size());
            if (result.written) {
                savedThisRun.insert(name);
                ++generation;
                return true;
            }
            failure = result.failure;
            if (!result.nameTaken) {
                break;
            }
        }
    }
    std::fprintf(stderr, "brikavela: the replay of the result was not saved in %s: %s\n",
                 folder.path().empty() ? resultsPath : folder.path().c_str(), failure.c_str());
    return false;
}

void removeUnclaimedReplays(const char* resultsPath) {
    OpenFolder folder(resultsPath, false);
    if (!folder.open()) {
        return;
    }
    // The temporaries killed saves of replays left, each swept by the rules of its file's saves.
    removeStaleSaveFilesAt(folder.fd(), isReplayFileName, kMaxReplayFileSize);
    const std::vector<ReplayEntry> entries = listReplays(folder.fd());
    const Claims claims = claimReplays(entries);
    const time_t now = std::time(nullptr);
    for (size_t e = 0; e < entries.size(); ++e) {
        const ReplayEntry& entry = entries[e];
        if (claims.claimed[e]) {
            continue;
        }
        const bool ours = savedThisRun.count(entry.name) != 0;
        const bool settled = now - entry.modified >= kUnclaimedReplayGraceSeconds;
        if ((ours || settled) && !entry.fromNewerVersion) {
            ::unlinkat(folder.fd(), entry.name.c_str(), 0);
            savedThisRun.erase(entry.name);
            ++generation;
        }
    }
}

int replayFilesGeneration() {
    return generation;
}

namespace {

// The folder's replays as last listed, for as long as the folder stays as it was then: any file
// made, renamed or removed in it changes its modification time.
struct Listing {
    std::string folder;
    struct timespec modified {};
    int generation = -1;
    std::vector<ReplayEntry> entries;
};

const std::vector<ReplayEntry>& currentReplays(const std::string& folder, const char* resultsPath) {
    static Listing listing;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        listing = Listing{};
        return listing.entries;
    }
    if (listing.folder != folder || listing.generation != generation ||
        listing.modified.tv_sec != status.st_mtim.tv_sec ||
        listing.modified.tv_nsec != status.st_mtim.tv_nsec) {
        const OpenFolder open(resultsPath, false);
        listing = {folder, status.st_mtim, generation,
                   open.open() ? listReplays(open.fd()) : std::vector<ReplayEntry>{}};
    }
    return listing.entries;
}

} // namespace

std::optional<std::string> rowReplayFile(int gameType, int row, const char* resultsPath) {
    if (highScoreTableOf(gameType) == nullptr || row < 0 || row >= kHighScoreRows) {
        return std::nullopt;
    }
    std::optional<std::string> folder = replayFolderOf(resultsPath);
    if (!folder) {
        return std::nullopt;
    }
    const std::vector<ReplayEntry>& entries = currentReplays(*folder, resultsPath);
    const int e = claimReplays(entries).rowEntry[gameType][row];
    if (e < 0) {
        return std::nullopt;
    }
    return *folder + "/" + entries[static_cast<size_t>(e)].name;
}

ReplayFileLoad loadReplayFile(const std::string& path, ReplayTape& tape) {
    ReplayFileLoad load;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        load.refusal = ReplayFileLoad::CannotOpen;
        load.error = errno;
        return load;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        const bool directory = S_ISDIR(status.st_mode);
        load.refusal = directory ? ReplayFileLoad::Directory : ReplayFileLoad::NotRegular;
        return load;
    }
    std::vector<uint8_t> bytes;
    if (status.st_size <= static_cast<off_t>(kMaxReplayFileSize)) {
        // One byte more than a replay may hold shows a file that grew past it meanwhile.
        bytes.resize(static_cast<size_t>(status.st_size) + 1);
        bytes.resize(readUpTo(fd, bytes.data(), bytes.size()));
    }
    ::close(fd);
    load.problem = bytes.empty() && status.st_size > 0
                       ? ReplayProblem::TooLarge
                       : decodeReplay(bytes.data(), bytes.size(), tape);
    load.loaded = load.problem == ReplayProblem::None;
    return load;
}
