// What a saved file keeps besides its bytes (its ACL and attributes, its other names, its
// special bits, its owner), the saves that must go in place (a refused rename, a name too long
// for a temporary), what is refused (another user's link in a shared directory, a file without
// write bits) and the one line a save that writes nothing prints.
#include "scores/high_scores.h"

#include "scores/safe_write.h"

#include "tests/scores/results_file_fixture.h"
#include "tests/scores/results_save_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace results_save;

// Another user, besides "nobody", for files and directories of a third party.
constexpr uid_t kThirdUser = 4242;

// Everything a command prints on standard output.
std::string outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

bool haveAclTools() {
    return std::system(
               "command -v setfacl >/dev/null 2>&1 && command -v getfacl >/dev/null 2>&1") == 0;
}

// The file's ACL as getfacl prints it, without the header.
std::string aclOf(const std::string& path) {
    return outputOf("getfacl --omit-header --absolute-names '" + path + "' 2>&1");
}

class FileKeepingTest : public ResultsSaveTest {
  protected:
    // Saves with standard error captured; what it printed goes to printed.
    bool saveCapturing(const std::string& path, std::string& printed) const {
        ::testing::internal::CaptureStderr();
        bool saved = saveHighScores(path.c_str());
        printed = ::testing::internal::GetCapturedStderr();
        return saved;
    }
};

TEST_F(FileKeepingTest, TheFileKeepsItsAclAndExtendedAttributes) {
    if (!haveAclTools()) {
        GTEST_SKIP() << "setfacl and getfacl (the acl package, scripts/install-deps --test) are "
                        "not installed";
    }
    writeFile(Bytes(10320, 0x24));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(std::system(("setfacl -m u:nobody:rw,g:4343:r '" + file + "'").c_str()), 0);
    const bool userAttributes = ::setxattr(file.c_str(), "user.brikavela", "kept", 4, 0) == 0;
    const Bytes expected = distinctTables(41);
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFile(), expected);
    EXPECT_EQ(aclOf(file), "user::rw-\n"
                           "user:nobody:rw-\n"
                           "group::r--\n"
                           "group:4343:r--\n"
                           "mask::rw-\n"
                           "other::---\n"
                           "\n");
    if (userAttributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.brikavela", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
}

// A temporary made in a directory with a default ACL takes that ACL; the file it replaces had
// none, and still has none afterwards.
TEST_F(FileKeepingTest, AFileWithoutAnAclGetsNoneFromItsDirectory) {
    if (!haveAclTools()) {
        GTEST_SKIP() << "setfacl and getfacl (the acl package, scripts/install-deps --test) are "
                        "not installed";
    }
    const std::string shared = dir + "/shared";
    fs::create_directory(shared);
    ASSERT_EQ(std::system(("setfacl -d -m u:nobody:rwx '" + shared + "'").c_str()), 0);
    const std::string path = shared + "/results.dat";
    writeFileBytes(path, Bytes(10320, 0x25));
    ASSERT_EQ(std::system(("setfacl -b '" + path + "'").c_str()), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const Bytes expected = distinctTables(42);
    ASSERT_TRUE(saveHighScores(path.c_str()));
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(aclOf(path), "user::rw-\ngroup::r--\nother::r--\n\n");
    EXPECT_EQ(modeOf(path), 0644u);
}

// Other names of the file see the new bytes, and bits a new file could lose stay: the file keeps
// its inode.
TEST_F(FileKeepingTest, HardLinksAndSpecialBitsKeepTheFilesInode) {
    struct Case {
        const char* what;
        mode_t mode;
        bool secondName;
    };
    const Case cases[] = {
        {"a second name", 0644, true},
        {"set-user-id", 04644, false},
        {"set-group-id", 02664, false},
        {"sticky", 01644, false},
        {"every bit and a second name", 07664, true},
    };
    const std::string second = dir + "/second-name.dat";
    int seed = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        fs::remove(second);
        writeFile(Bytes(10320, 0x26));
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
        }
        const ino_t inode = inodeOf(file);
        const Bytes expected = distinctTables(++seed);
        ASSERT_TRUE(saveHighScores(file.c_str()));
        EXPECT_EQ(readFile(), expected);
        EXPECT_EQ(inodeOf(file), inode);
        EXPECT_EQ(modeOf(file), c.mode);
        if (c.secondName) {
            EXPECT_EQ(readFileBytes(second), expected);
        }
    }
}

// A write by a user without the privilege to keep them clears set-id bits; the owner's save puts
// them back.
TEST_F(FileKeepingTest, SetIdBitsSurviveAnOrdinaryUsersSave) {
    const std::string home = ordinaryUsersDirectory("home", 0755);
    const std::string path = home + "/results.dat";
    writeFileBytes(path, Bytes(10320, 0x27));
    giveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), 06764), 0);
    const ino_t inode = inodeOf(path);
    const Bytes expected = distinctTables(60);
    int result = 0;
    if (!saveUnprivileged(path, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(modeOf(path), 06764u);
}

// A user may write another user's file without being able to give a new file that owner: the
// file is written where it is and stays the other user's.
TEST_F(FileKeepingTest, AnotherOwnersFileKeepsItsOwnerAndInode) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "making another user's file needs root";
    }
    const std::string home = ordinaryUsersDirectory("home", 0755);
    const std::string path = home + "/results.dat";
    writeFileBytes(path, Bytes(10320, 0x28));
    ASSERT_EQ(::chown(path.c_str(), kThirdUser, kThirdUser), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ino_t inode = inodeOf(path);
    const Bytes expected = distinctTables(61);
    int result = 0;
    if (!saveUnprivileged(path, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(inodeOf(path), inode);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kThirdUser);
    EXPECT_EQ(status.st_gid, kThirdUser);
    EXPECT_EQ(directoryNames(home), std::vector<std::string>{"results.dat"});
}

// No write permission bit at all: nobody is meant to write the file, root included.
TEST_F(FileKeepingTest, AFileWithoutWriteBitsIsLeftAloneAlsoForRoot) {
    for (mode_t mode : {0444u, 0400u, 0555u, 0000u}) {
        SCOPED_TRACE(mode);
        const Bytes before(10320, 0x29);
        writeFile(before);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const ino_t inode = inodeOf(file);
        distinctTables(62);
        std::string printed;
        EXPECT_FALSE(saveCapturing(file, printed));
        EXPECT_EQ(printed, "brikavela: " + file + " was not saved: the file is read-only\n");
        EXPECT_EQ(readFile(), before);
        EXPECT_EQ(inodeOf(file), inode);
        EXPECT_EQ(modeOf(file), mode);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
}

// The name with a temporary's ending would pass the 255 bytes a name may have: a file not made
// yet is made whole under its name, an existing one written in place.
TEST_F(FileKeepingTest, ANameTooLongForATemporaryStillSaves) {
    const std::string longName(250, 'n');
    const std::string real = dir + "/" + longName;
    fs::create_symlink(longName, file);
    mode_t mask = ::umask(022);
    const Bytes first = distinctTables(63);
    bool made = saveHighScores(file.c_str());
    ::umask(mask);
    ASSERT_TRUE(made);
    EXPECT_EQ(readFileBytes(real), first);
    EXPECT_EQ(modeOf(real), 0644u);
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{longName, "results.dat"}));

    const ino_t inode = inodeOf(real);
    const Bytes second = distinctTables(64);
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFileBytes(real), second);
    EXPECT_EQ(inodeOf(real), inode);
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{longName, "results.dat"}));
}

// A single file bind-mounted over the name cannot be renamed over (EBUSY): it is written in place.
// The mount lives in a mount namespace of a child process, so nothing outside sees it.
TEST_F(FileKeepingTest, AFileMountedOverTheNameIsWrittenInPlace) {
    const std::string mounted = dir + "/mounted.dat";
    writeFileBytes(mounted, Bytes(10320, 0x2A));
    writeFile(Bytes(100, 0x2B));
    const Bytes expected = distinctTables(65);
    pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(mounted.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(kCannotDropPrivileges);
        }
        bool saved = saveHighScores(file.c_str());
        ::_exit(!saved ? 1 : readFileBytes(file) != expected ? 2 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDropPrivileges) {
        GTEST_SKIP() << "no bind mount here (it needs CAP_SYS_ADMIN); the injected rename "
                        "errors cover the same path";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not saved, 2: the mounted file lacks the tables";
    EXPECT_EQ(readFileBytes(mounted), expected);
    EXPECT_EQ(readFile(), Bytes(100, 0x2B)) << "the name under the mount was written";
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"mounted.dat", "results.dat"}));
}

int renameRefusal = 0;
int refuseRename(const char*, const char*) {
    errno = renameRefusal;
    return -1;
}

// Stands in a rename that fails with an error for the life of the object.
class RefusedRenames {
  public:
    explicit RefusedRenames(int error) {
        renameRefusal = error;
        setRenameCallForTests(refuseRename);
    }
    ~RefusedRenames() { setRenameCallForTests(nullptr); }
};

// Whatever the reason a rename is refused (a mount, another file system, a sticky directory, an
// odd file system), a file the player may write is written in place.
TEST_F(FileKeepingTest, EveryRefusedRenameOfAWritableFileWritesItInPlace) {
    for (int error : {EBUSY, EXDEV, EPERM, EACCES, ENAMETOOLONG, EROFS, EIO, EMLINK, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        writeFile(Bytes(12000, 0x2C));
        const ino_t inode = inodeOf(file);
        const Bytes expected = distinctTables(error);
        bool saved = false;
        {
            RefusedRenames refused(error);
            saved = saveHighScores(file.c_str());
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(readFile(), expected);
        EXPECT_EQ(inodeOf(file), inode);
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
    }
}

// A new file has no old one to write in place: the refusal is reported and nothing stays behind.
TEST_F(FileKeepingTest, ARefusedRenameOfANewFileSavesNothingAndSaysSo) {
    distinctTables(70);
    std::string printed;
    bool saved = false;
    {
        RefusedRenames refused(EXDEV);
        saved = saveCapturing(file, printed);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(printed, "brikavela: " + file + " was not saved: Invalid cross-device link\n");
    EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(FileKeepingTest, ASaveThatWritesNothingSaysWhyInOneLine) {
    struct Case {
        const char* what;
        std::string path;
        std::string why;
    };
    fs::create_directory(dir + "/a-directory");
    fs::create_symlink("loop-b", dir + "/loop-a");
    fs::create_symlink("loop-a", dir + "/loop-b");
    const Case cases[] = {
        {"a directory", dir + "/a-directory", "it is not a regular file"},
        {"a missing directory", dir + "/missing/results.dat", "No such file or directory"},
        {"links round in a loop", dir + "/loop-a", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string printed;
        EXPECT_FALSE(saveCapturing(c.path, printed));
        EXPECT_EQ(printed, "brikavela: " + c.path + " was not saved: " + c.why + "\n");
    }
}

// The kernel's rule for links in sticky directories that everyone may write (protected_symlinks),
// kept whatever the kernel is set to: such a link is followed only when it belongs to the user
// who saves or to the directory's owner; a refused link is neither read nor written through.
TEST_F(FileKeepingTest, LinksInSharedStickyDirectoriesAreFollowedOnlyWhereTheKernelWould) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "links and directories of other users need root to be made";
    }
    struct Case {
        const char* what;
        uid_t directoryOwner;
        mode_t directoryMode;
        uid_t linkOwner;
        bool savedByNobody;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link, root saving", 0, 01777, kNobody, false, false},
        {"another user's link in a third user's directory", kThirdUser, 01777, kNobody, false,
         false},
        {"another user's link, nobody saving", 0, 01777, kThirdUser, true, false},
        {"the saving user's own link", kThirdUser, 01777, 0, false, true},
        {"nobody's own link, nobody saving", 0, 01777, kNobody, true, true},
        {"the directory owner's link, nobody saving", 0, 01777, 0, true, true},
        {"a sticky directory only its group may write", 0, 01775, kNobody, false, true},
        {"a directory everyone may write, not sticky", 0, 0777, kNobody, false, true},
    };
    const std::string victim = dir + "/victim.dat";
    const std::string shared = dir + "/shared";
    const Bytes untouched(10320, 0x2D);
    int seed = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(shared);
        ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.directoryOwner, c.directoryOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.directoryMode), 0);
        writeFileBytes(victim, untouched);
        ASSERT_EQ(::chmod(victim.c_str(), 0666), 0);
        const std::string link = shared + "/results.dat";
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const Bytes expected = distinctTables(++seed);
        // Bit 1: the save reported success; bit 2: the load read through the link.
        auto saveAndLoad = [&] {
            bool saved = saveHighScores(link.c_str());
            bool loaded = loadHighScores(link.c_str());
            return (saved ? 1 : 0) | (loaded ? 2 : 0);
        };
        ::testing::internal::CaptureStderr();
        int result = inChildProcess(saveAndLoad, c.savedByNobody);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        if (result == kCannotDropPrivileges) {
            GTEST_SKIP() << "cannot change to an unprivileged user";
        }
        EXPECT_EQ(result, c.followed ? 3 : 0);
        EXPECT_EQ(readFileBytes(victim), c.followed ? expected : untouched);
        EXPECT_EQ(fs::read_symlink(link).string(), victim);
        EXPECT_EQ(printed, c.followed ? ""
                                      : "brikavela: " + link +
                                            " was not saved: it is a link another user left "
                                            "in a shared directory\n");
    }
}

// A file with another name in a shared sticky directory may have had that name made by another
// user: the save replaces the name there rather than writing through to the other names.
TEST_F(FileKeepingTest, AHardLinkInASharedStickyDirectoryIsReplacedNotWrittenThrough) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "a directory of another user needs root to be made";
    }
    const std::string shared = dir + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chown(shared.c_str(), kThirdUser, kThirdUser), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir + "/victim.dat";
    const Bytes untouched(10320, 0x2E);
    writeFileBytes(victim, untouched);
    const std::string path = shared + "/results.dat";
    ASSERT_EQ(::link(victim.c_str(), path.c_str()), 0);
    const Bytes expected = distinctTables(90);
    ASSERT_TRUE(saveHighScores(path.c_str()));
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(readFileBytes(victim), untouched);
}

} // namespace
