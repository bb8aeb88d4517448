/*
 * Checks how the program finds its data, chooses where the player's files go, and keeps a second
 * copy out of that folder. The choice is made from a folder given by the caller, the program's own
 * folder and the home settings, all passed in as arguments, so these cases never touch the real
 * environment. Creating and locking work on real folders in a temporary tree made for each test.
 * The lock is state of the whole process: it is taken, checked again as the folder changes
 * underneath it, and released at the end.
 */
#include "platform/program_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder per test, removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("zk_folders_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Removing entries needs the owner's write and search rights on the folder, so they are
        // added back first.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // An empty file, with its folders.
    static void Touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        // Puts one byte in the file, so its size is 1.
        std::ofstream(path).put('x');
    }
    // The permission bits with setuid, setgid and sticky. A path that cannot be read gives 0,
    // which matches none of the modes expected below.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    fs::path root;
};

FolderEnvironment Environment(const char* xdg, const char* home, const char* account = "") {
    FolderEnvironment e;
    e.xdgDataHome = xdg;
    e.home = home;
    e.accountHome = account;
    return e;
}

}  // namespace

TEST(PlayerFolder, FollowsTheXdgRulesAndNeverTheCurrentFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* account;
        const char* folder;  // null: no folder, a reason instead
    };
    // Trailing slashes are dropped before the name is added, but the root keeps its own: "/" gives
    // "/zentile", not "//zentile". In the last case even the account's home is relative, so
    // nothing is left to use.
    const Case cases[] = {
        {"/x/data", "/home/kim", "", "/x/data/zentile"},
        {"/x/data//", "/home/kim", "", "/x/data/zentile"},
        {"/", "/home/kim", "", "/zentile"},
        {"/x/data", nullptr, "", "/x/data/zentile"},  // HOME is not needed then
        // Unset, empty or relative XDG_DATA_HOME: ignored.
        {nullptr, "/home/kim", "", "/home/kim/.local/share/zentile"},
        {"", "/home/kim/", "", "/home/kim/.local/share/zentile"},
        {"data", "/home/kim", "", "/home/kim/.local/share/zentile"},
        {"./x", "/home/kim", "", "/home/kim/.local/share/zentile"},
        // No usable HOME: the account's home, else a reason.
        {nullptr, nullptr, "/var/acct", "/var/acct/.local/share/zentile"},
        {nullptr, "", "/var/acct", "/var/acct/.local/share/zentile"},
        {nullptr, "kim", "/var/acct", "/var/acct/.local/share/zentile"},
        {nullptr, nullptr, "", nullptr},
        {"rel", "rel", "rel", nullptr},
    };
    for (const Case& c : cases) {
        std::string folder = "unchanged", reason;
        const bool found = PlayerFolderFind(Environment(c.xdg, c.home, c.account), &folder, &reason);
        // A null pointer must not be made into a std::string, so unset values are spelled out.
        const std::string where = std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                                  " HOME=" + (c.home ? c.home : "(unset)") + " account=" + c.account;
        if (c.folder) {
            EXPECT_TRUE(found) << where << ": " << reason;
            EXPECT_EQ(folder, c.folder) << where;
        } else {
            EXPECT_FALSE(found) << where << " gave " << folder;
            EXPECT_NE(reason.find("HOME"), std::string::npos) << reason;
        }
    }
}

TEST_F(FolderTest, ProgramDirAndAFilledDataFolderBesideTheProgramArePortable) {
    const FolderEnvironment env = Environment("/xdg", "/home/kim");
    ProgramFolders f;
    std::string reason;

    fs::create_directories(root / "given/data");
    // A folder given outright needs only a data folder inside, with no package file in it. The
    // trailing slash passed here is gone from programFolder below.
    ASSERT_TRUE(ProgramFoldersChoose((root / "given").string() + "/", "/nowhere", env, &f, &reason)) << reason;
    EXPECT_EQ(f.layout, FolderLayoutPortable);
    EXPECT_EQ(f.programFolder, (root / "given").string());
    EXPECT_EQ(f.dataPrefix, "");
    // The portable prefixes are relative to the program folder, and the XDG folder in env plays no
    // part.
    EXPECT_EQ(f.userPrefix, "data/");
    EXPECT_EQ(f.playerFolder, (root / "given/data").string());

    // A given folder without data is refused; no other place is tried instead.
    EXPECT_FALSE(ProgramFoldersChoose((root / "missing").string(), "/nowhere", env, &f, &reason));
    EXPECT_NE(reason.find("no data folder"), std::string::npos) << reason;

    // With no folder given, it is the package file inside data/ that makes the copy portable.
    Touch(root / "build/data/zentile-pda.kvp");
    ASSERT_TRUE(ProgramFoldersChoose("", (root / "build").string(), env, &f, &reason)) << reason;
    EXPECT_EQ(f.layout, FolderLayoutPortable);
    EXPECT_EQ(f.programFolder, (root / "build").string());
    EXPECT_EQ(f.userPrefix, "data/");
}

TEST_F(FolderTest, InstalledDataIsFoundFromTheProgramWhereverThePrefixIs) {
    // Two prefixes with the same layout: a moved install works the same.
    for (const char* prefix : {"usr", "opt/moved"}) {
        const fs::path bin = root / prefix / "bin";
        fs::create_directories(bin / "data");  // a data/ without the packages is not a portable copy
        Touch(bin / InstalledDataFromProgram() / "data/zentile-pda.kvp");
        // fs::canonical throws for a path that does not exist, so the file is made first. It also
        // resolves the symlinks and ".." steps that the expected text must not contain.
        const fs::path share = fs::canonical(bin / InstalledDataFromProgram());

        ProgramFolders f;
        std::string reason;
        ASSERT_TRUE(ProgramFoldersChoose("", bin.string(), Environment("/xdg/home", "/home/kim"), &f, &reason))
            << reason;
        EXPECT_EQ(f.layout, FolderLayoutInstalled);
        EXPECT_EQ(f.dataPrefix, share.string() + "/");
        EXPECT_EQ(f.dataFolder, share.string() + "/data");
        EXPECT_EQ(f.playerFolder, "/xdg/home/zentile");
        EXPECT_EQ(f.userPrefix, "/xdg/home/zentile/");
        EXPECT_EQ(f.programFolder, bin.string());
    }
}

TEST_F(FolderTest, InstalledStartRefusesMissingDataNoHomeAndOverlongPaths) {
    ProgramFolders f;
    std::string reason;
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    // The bin folder exists but no data does, so the reason must name the place searched and what
    // was missing there.
    EXPECT_FALSE(ProgramFoldersChoose("", bin.string(), Environment(nullptr, "/home/kim"), &f, &reason));
    EXPECT_NE(reason.find(bin.string() + "/data"), std::string::npos) << reason;
    EXPECT_NE(reason.find("picture packages"), std::string::npos) << reason;

    // With the data in place, only the missing home can cause the next refusal.
    Touch(bin / InstalledDataFromProgram() / "data/zentile-pda.kvp");
    EXPECT_FALSE(ProgramFoldersChoose("", bin.string(), Environment(nullptr, nullptr, ""), &f, &reason));
    EXPECT_NE(reason.find("HOME"), std::string::npos) << reason;

    // 231 characters, and "/zentile" makes 239. The XDG path is absolute, so the null HOME does
    // not matter and only the length is left to refuse.
    const std::string deep = "/" + std::string(230, 'd');
    EXPECT_FALSE(ProgramFoldersChoose("", bin.string(), Environment(deep.c_str(), nullptr), &f, &reason));
    EXPECT_NE(reason.find("too long"), std::string::npos) << reason;
    EXPECT_EQ(f.layout, FolderLayoutPortable) << "a refused choice leaves the record alone";
}

TEST_F(FolderTest, PlayerFolderIsMadeWithItsParentsPrivate) {
    std::string reason;
    const fs::path folder = root / "xdg/data/zentile";
    ASSERT_TRUE(PlayerFolderCreate(folder.string(), &reason)) << reason;
    EXPECT_EQ(Mode(root / "xdg"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_TRUE(PlayerFolderCreate(folder.string(), &reason)) << "an existing folder is fine";

    // A folder the player made keeps its own mode.
    fs::create_directories(root / "own/zentile");
    // Set outright, since the mode create_directories gives depends on the umask.
    fs::permissions(root / "own/zentile", fs::perms(0750));
    ASSERT_TRUE(PlayerFolderCreate((root / "own/zentile").string(), &reason)) << reason;
    EXPECT_EQ(Mode(root / "own/zentile"), 0750u);

    // A plain file is tried first as the parent of the wanted folder, then as the folder itself.
    Touch(root / "file");
    EXPECT_FALSE(PlayerFolderCreate((root / "file/zentile").string(), &reason));
    EXPECT_NE(reason.find("not a folder"), std::string::npos) << reason;
    EXPECT_FALSE(PlayerFolderCreate((root / "file").string(), &reason));
    EXPECT_FALSE(PlayerFolderCreate("relative/zentile", &reason));
    EXPECT_FALSE(fs::exists("relative")) << "nothing is made in the current folder";
}

TEST_F(FolderTest, LockNeedsTheFolderAndKeepsOutASecondTaker) {
    // Locking does not make the folder: a missing one is reported.
    EXPECT_EQ(PlayerFolderLock((root / "data").string()), ProgramLockNoDataFolder);
    fs::create_directories(root / "data");
    EXPECT_EQ(PlayerFolderLock((root / "data").string()), ProgramLockTaken);
    EXPECT_TRUE(fs::is_regular_file(root / "data/.zentile.lock"));
    // A lock is held per open file, so even this process cannot take it twice.
    EXPECT_EQ(PlayerFolderLock((root / "data").string()), ProgramLockHeldElsewhere);
    const char* reason = nullptr;
    // The refused second attempt must not have dropped the lock already held.
    EXPECT_TRUE(PlayerFolderLockCheck(&reason)) << "the folder's lock is still this one";

    // The folder removed and made again: nobody else holds the new one, so it is taken again.
    fs::remove_all(root / "data");
    fs::create_directories(root / "data");
    EXPECT_TRUE(PlayerFolderLockCheck(&reason));
    EXPECT_TRUE(fs::is_regular_file(root / "data/.zentile.lock"));
    EXPECT_EQ(PlayerFolderLock((root / "data").string()), ProgramLockHeldElsewhere) << "and held";

    // Made again and locked by another copy first: nothing may be written there.
    fs::remove_all(root / "data");
    fs::create_directories(root / "data");
    // flock belongs to the open file, so a separate open in this same process stands in for
    // another copy of the program.
    const int other = open((root / "data/.zentile.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(PlayerFolderLockCheck(&reason));
    EXPECT_NE(std::string(reason).find("another copy"), std::string::npos) << reason;
    close(other);
    // With the folder missing altogether, the check fails with a different reason from that of a
    // lock held by another.
    fs::remove_all(root / "data");
    EXPECT_FALSE(PlayerFolderLockCheck(&reason));
    EXPECT_NE(std::string(reason).find("is gone"), std::string::npos) << reason;
    // Forgets the lock, so the next check passes although the folder is still missing.
    PlayerFolderUnlock();
    EXPECT_TRUE(PlayerFolderLockCheck(&reason)) << "no lock, nothing to check";
}

TEST(ProgramFolder, ExecutableFolderIsTheFolderThisTestWasBuiltIn) {
    const std::string folder = ProgramFolderOfExecutable();
    ASSERT_FALSE(folder.empty());
    // Without a trailing slash, callers can append "/data" and the like directly.
    EXPECT_NE(folder.back(), '/');
    // The build puts the test programs in the tests/ folder of the build tree.
    std::error_code error;
    // Both sides are resolved, so a symlink in either path makes no difference.
    EXPECT_EQ(std::filesystem::canonical(folder, error), std::filesystem::canonical(ZK_TEST_BINARY_DIR)) << folder;
}
