#include "scores/replay_files.h"

#include "scores/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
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

// The replay files of the folder (regular files with the names replays are given), each with
// what its first bytes say it is.
std::vector<ReplayEntry> listReplays(const std::string& folder) {
    std::vector<ReplayEntry> entries;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return entries;
    }
    const int dirFd = ::dirfd(listing);
    while (const dirent* found = ::readdir(listing)) {
        ReplayEntry entry;
        entry.name = found->d_name;
        if (!isReplayFileName(entry.name)) {
            continue;
        }
        const int fd =
            ::openat(dirFd, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            uint8_t head[kReplayIdentityBytes];
            const size_t got = readUpTo(fd, head, sizeof head);
            entry.identified = replayIdentity(head, got, entry.identity);
            if (!entry.identified) {
                ReplayTape ignored;
                entry.fromNewerVersion =
                    decodeReplay(head, got, ignored) == ReplayProblem::NewerVersion;
            }
            entry.modified = status.st_mtime;
            entries.push_back(std::move(entry));
        }
        ::close(fd);
    }
    ::closedir(listing);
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

// The temporaries killed saves of replays left: each is swept by the rules of its file's saves.
void sweepSaveLeftovers(const std::string& folder) {
    std::set<std::string> saved;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* found = ::readdir(listing)) {
        const std::string name = found->d_name;
        const size_t marker = name.find(kSaveFileMarker);
        if (marker != std::string::npos && isReplayFileName(name.substr(0, marker))) {
            saved.insert(name.substr(0, marker));
        }
    }
    ::closedir(listing);
    for (const std::string& name : saved) {
        removeStaleSaveFiles((folder + "/" + name).c_str(), kMaxReplayFileSize);
    }
}

// Makes the folder when it is missing; true when there is a directory there now.
bool ensureFolder(const std::string& folder, std::string& failure) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        failure = std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        failure = "it is not a directory";
        return false;
    }
    return true;
}

// A name no file in the folder has: the game type, the score, the time and the process.
std::string newReplayName(const std::string& folder, const ReplayTape& tape) {
    const std::string stem = std::string(kTypeNames[tape.gameType == 1 ? 1 : 0]) + "-" +
                             std::to_string(storedScore(tape.end.score)) + "-" +
                             std::to_string(std::max<int64_t>(tape.recordedAt, 0)) + "-" +
                             std::to_string(::getpid());
    std::string name = stem + kReplayFileSuffix;
    struct stat status {};
    for (int n = 2; ::lstat((folder + "/" + name).c_str(), &status) == 0; ++n) {
        name = stem + "-" + std::to_string(n) + kReplayFileSuffix;
    }
    return name;
}

} // namespace

std::optional<std::string> replayFolderOf(const char* resultsPath) {
    std::optional<std::string> real = realFilePath(resultsPath);
    if (!real) {
        return std::nullopt;
    }
    // The folder may be a link of the player's, followed by the same rules.
    return realFilePath((*real + kReplayFolderSuffix).c_str());
}

bool saveReplay(const ReplayTape& tape, const char* resultsPath) {
    std::optional<std::string> folder = replayFolderOf(resultsPath);
    std::string failure = "the results file cannot be found";
    if (folder && ensureFolder(*folder, failure)) {
        const std::string name = newReplayName(*folder, tape);
        const std::vector<uint8_t> bytes = encodeReplay(tape);
        const SafeWriteResult result =
            writeFileSafely((*folder + "/" + name).c_str(), bytes.data(), bytes.size());
        if (result.written) {
            savedThisRun.insert(name);
            ++generation;
            return true;
        }
        failure = result.failure;
    }
    std::fprintf(stderr, "brikavela: the replay of the result was not saved in %s: %s\n",
                 folder ? folder->c_str() : resultsPath, failure.c_str());
    return false;
}

void removeUnclaimedReplays(const char* resultsPath) {
    std::optional<std::string> folder = replayFolderOf(resultsPath);
    if (!folder) {
        return;
    }
    sweepSaveLeftovers(*folder);
    const std::vector<ReplayEntry> entries = listReplays(*folder);
    const Claims claims = claimReplays(entries);
    DIR* listing = ::opendir(folder->c_str());
    if (listing == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(listing);
    const time_t now = std::time(nullptr);
    for (size_t e = 0; e < entries.size(); ++e) {
        const ReplayEntry& entry = entries[e];
        if (claims.claimed[e]) {
            continue;
        }
        const bool ours = savedThisRun.count(entry.name) != 0;
        const bool settled = now - entry.modified >= kUnclaimedReplayGraceSeconds;
        if ((ours || settled) && !entry.fromNewerVersion) {
            ::unlinkat(dirFd, entry.name.c_str(), 0);
            savedThisRun.erase(entry.name);
            ++generation;
        }
    }
    ::closedir(listing);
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

const std::vector<ReplayEntry>& currentReplays(const std::string& folder) {
    static Listing listing;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        listing = Listing{};
        return listing.entries;
    }
    if (listing.folder != folder || listing.generation != generation ||
        listing.modified.tv_sec != status.st_mtim.tv_sec ||
        listing.modified.tv_nsec != status.st_mtim.tv_nsec) {
        listing = {folder, status.st_mtim, generation, listReplays(folder)};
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
    const std::vector<ReplayEntry>& entries = currentReplays(*folder);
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
        load.failure = std::string("cannot be read: ") + std::strerror(errno);
        return load;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        const bool directory = S_ISDIR(status.st_mode);
        load.refusal = directory ? ReplayFileLoad::Directory : ReplayFileLoad::NotRegular;
        load.failure = directory ? "cannot be read: it is a directory"
                                 : "cannot be read: it is not a regular file";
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
    if (!load.loaded) {
        load.failure = replayProblemText(load.problem);
    }
    return load;
}
