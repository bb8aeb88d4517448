// Replacing a player file whole, watched at the system calls: the new bytes go to the temporary
// file, which is flushed to the disk before it is renamed over the old one, and the folder is
// flushed after the rename; a step that fails keeps the old file, removes the temporary one and
// is reported as a failure. The calls are caught by defining fsync, rename and write in this
// program, in front of the C library's, so the real file layer runs unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform_services.h"
#include "core_temp_dir.h"

namespace {

struct Watch {
    bool on = false;
    std::vector<std::string> calls;  // "write tmp", "fsync tmp", "rename", "fsync folder", ...
    std::string failCall;            // the first call of this name fails with failErrno
    int failErrno = 0;
};
Watch Watched;

// What an open descriptor names: "tmp" for a player file's temporary file, "folder" for a folder.
std::string KindOf(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return "?";
    target[n] = '\0';
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return "folder";
    const size_t length = std::strlen(target);
    const size_t suffix = std::strlen(PlatformTempSuffix);
    if (length > suffix && std::strcmp(target + length - suffix, PlatformTempSuffix) == 0) return "tmp";
    return "file";
}

bool Fails(const char* call) {
    if (!Watched.on || Watched.failCall != call) return false;
    Watched.failCall.clear();
    errno = Watched.failErrno;
    return true;
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (Watched.on) Watched.calls.push_back("fsync " + KindOf(fd));
    if (Fails("fsync")) return -1;
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    if (Watched.on) Watched.calls.push_back("rename");
    if (Fails("rename")) return -1;
    return real(from, to);
}

extern "C" ssize_t write(int fd, const void* data, size_t length) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (Watched.on && fd > 2) {
        const std::string call = "write " + KindOf(fd);
        if (Watched.calls.empty() || Watched.calls.back() != call) Watched.calls.push_back(call);
    }
    if (fd > 2 && Fails("write")) return -1;
    return real(fd, data, length);
}

namespace {

class ReplaceOrderTest : public TempProgramDir {
protected:
    void TearDown() override {
        Watched = Watch{};
        TempProgramDir::TearDown();
    }
    // Replaces data/NAME with text through the file layer, watching the calls.
    FileResult Replace(const std::string& text) {
        Watched.calls.clear();
        Watched.on = true;
        const FileResult result =
            FileReplace("scores.khs", FileWriteUser, text.data(), static_cast<uint32_t>(text.size()), false);
        Watched.on = false;
        return result;
    }
    bool TempLeft() const {
        struct stat st {};
        return stat((UserPath("scores.khs") + PlatformTempSuffix).c_str(), &st) == 0;
    }
};

TEST_F(ReplaceOrderTest, WriteThenFlushThenRenameThenFlushTheFolder) {
    WriteUserFile("scores.khs", "old");
    ASSERT_TRUE(Replace("new table").ok);
    const std::vector<std::string> wanted = {"write tmp", "fsync tmp", "rename", "fsync folder"};
    EXPECT_EQ(Watched.calls, wanted);
    EXPECT_EQ(ReadUserFile("scores.khs"), "new table");
    EXPECT_FALSE(TempLeft());
}

// Each step that fails before the new file is in place: the save says so with the reason,
// the old file is whole and no temporary file is left behind.
TEST_F(ReplaceOrderTest, AFailedStepKeepsTheOldFileAndSaysSo) {
    struct Case {
        const char* call;
        int error;
    };
    for (const Case& c : {Case{"write", ENOSPC}, Case{"fsync", EIO}, Case{"rename", EIO}, Case{"rename", EXDEV}}) {
        SCOPED_TRACE(std::string(c.call) + " fails with " + std::strerror(c.error));
        WriteUserFile("scores.khs", "old");
        Watched.failCall = c.call;
        Watched.failErrno = c.error;
        const FileResult result = Replace("new table");
        EXPECT_FALSE(result.ok) << "a failed " << c.call << " reported as saved";
        ASSERT_NE(result.reason, nullptr);
        EXPECT_STRNE(result.reason, "");
        EXPECT_EQ(ReadUserFile("scores.khs"), "old");
        EXPECT_FALSE(TempLeft());
        if (std::string(c.call) != "rename") {
            for (const std::string& call : Watched.calls) EXPECT_NE(call, "rename") << "renamed after a failed step";
        }
    }
}

}  // namespace
