// The file layer: full paths, the open-file table, reads and writes, whole files, and the digest trailer.
#include "core/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "core_temp_dir.h"

namespace {

using FilesTest = TempProgramDir;

// Drives the file layer against real files in a temporary program folder, from path building and
// the open-file table up to whole-file loads, digest trailers and player files. The tests share
// process-wide state with the layer: the program folder, the two prefixes, the table of open files
// and the installed platform. A test that installs its own platform therefore has to take it out
// again before that object dies. The later tests build on the earlier layers: a replace goes
// through a temporary file, a sealed load checks the trailer that a sealed replace wrote, and a
// player-file load adds the choice between moving a file aside and holding it back.
TEST_F(FilesTest, FullPathsPutPrefixAndProgramFolderInFront) {
    char path[FilePathCapacity];
    ASSERT_TRUE(FileFullPath("config.xml", FileWriteUser, path));
    EXPECT_EQ(std::string(path), root + "/data/config.xml");
    // Update, append and read flags resolve to the same user prefix as the write flag above. The
    // cast to int below matters for the failure message, because a uint8_t would be printed as a
    // character.
    for (uint8_t flags : {FileFlagUpdate, FileFlagAppend, FileReadUser}) {
        ASSERT_TRUE(FileFullPath("x", flags, path));
        EXPECT_EQ(std::string(path), root + "/data/x") << int(flags);
    }
    // The "data" part of the result comes from the name itself; the prefix for shipped files adds
    // nothing here, as the "/opt/zentile/a" result below also shows. The backslash in the name
    // becomes a slash.
    ASSERT_TRUE(FileFullPath("data\\sounds.kar", FileReadData, path));
    EXPECT_EQ(std::string(path), root + "/data/sounds.kar");
    // The program folder is the platform's own and keeps its separators.
    ASSERT_TRUE(ModuleDirectorySet("C:\\Games\\ZeNtIlE\\"));
    // Only the name is converted, so "sub\\x.dat" turns into "sub/x.dat" while the folder keeps
    // its backslashes. Its trailing backslash already counts as a separator, so no slash is put
    // before "data/".
    ASSERT_TRUE(FileFullPath("sub\\x.dat", FileReadUser, path));
    EXPECT_STREQ(path, "C:\\Games\\ZeNtIlE\\data/sub/x.dat");
    ASSERT_TRUE(ModuleDirectorySet("/opt/zentile"));  // a separator is added
    ASSERT_TRUE(FileFullPath("a", FileReadData, path));
    EXPECT_STREQ(path, "/opt/zentile/a");
}

TEST_F(FilesTest, LongPathsWorkAndOverlongOnesFailCleanly) {
    namespace fs = std::filesystem;
    // A program folder far past 255 characters still reaches its files.
    const std::string deep = root + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    // The length comes from two nested names of 200 characters, because common file systems limit
    // a single name to 255 bytes.
    fs::create_directories(deep + "/data");
    ASSERT_TRUE(ModuleDirectorySet(deep.c_str()));
    ASSERT_TRUE(FileReplace("config.xml", FileWriteUser, "abc", 3, false).ok);
    EXPECT_EQ(ReadWholeText(deep + "/data/config.xml"), "abc");
    FileHandle file = FileOpen("config.xml", FileReadUser);
    ASSERT_NE(file, nullptr);
    FileClose(file);

    char path[FilePathCapacity];
    // Slash, FilePathCapacity - 20 letters and slash make FilePathCapacity - 18 characters. A name
    // of 17 brings that to FilePathCapacity - 1, which leaves exactly the terminator's byte; a
    // name of 18 leaves none.
    const std::string dir = "/" + std::string(FilePathCapacity - 20, 'd') + "/";
    ASSERT_TRUE(ModuleDirectorySet(dir.c_str()));
    EXPECT_TRUE(FileFullPath(std::string(17, 'n').c_str(), FileReadData, path));  // FilePathCapacity - 1 in all
    EXPECT_EQ(StrLength(path), size_t(FilePathCapacity - 1));
    EXPECT_FALSE(FileFullPath(std::string(18, 'n').c_str(), FileReadData, path));
    // A refused path leaves an empty string in the buffer, not a shortened path that could name
    // some other file.
    EXPECT_STREQ(path, "");
    // Too long is said as such, not as a missing file.
    errno = 0;
    // The long program folder set above is still in force, so 300 more characters cannot fit.
    // errno is cleared first so that the value checked next must come from this call.
    EXPECT_EQ(FileOpen(std::string(300, 'n').c_str(), FileWriteUser), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
    uint32_t length = 0;
    FileResult result{};
    EXPECT_EQ(FileLoadLimited(std::string(300, 'n').c_str(), FileReadUser, 16, &length, &result), nullptr);
    // The missing flag has to stay false here, since a player-file load takes a missing file for a
    // first start and says nothing about it.
    EXPECT_FALSE(result.missing);
    EXPECT_FALSE(FileExists(std::string(300, 'n').c_str(), FileReadUser));
    EXPECT_EQ(FileOpenCount(), 0);
    // A prefix of FilePathCapacity characters has no room for its terminator, and one character
    // less just fits. The program folder below is refused at that same length because it also
    // needs a separator added.
    EXPECT_FALSE(FileSetUserFolder(std::string(FilePathCapacity, 'p').c_str()));
    EXPECT_TRUE(FileSetUserFolder(std::string(FilePathCapacity - 1, 'p').c_str()));
    EXPECT_FALSE(ModuleDirectorySet(std::string(FilePathCapacity - 1, 'm').c_str()));  // one more with the '/'
}

TEST_F(FilesTest, FailedOpensLeaveNoTrace) {
    // The count matches the capacity of the open-file table, so a failed open that kept its record
    // would fill the table by the end of the loop.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(FileOpen("missing.bin", FileReadUser), nullptr);
    EXPECT_EQ(FileOpenCount(), 0);
    EXPECT_FALSE(FileExists("missing.bin", FileReadUser));
    WriteUserFile("present.bin", "abc");
    EXPECT_TRUE(FileExists("present.bin", FileReadUser));
    // The write flag only picks the folder here. Really opening the file for writing would empty
    // it, which the content check on the next line would show.
    EXPECT_TRUE(FileExists("present.bin", FileWriteUser));  // only ever opened for reading
    EXPECT_EQ(ReadUserFile("present.bin"), "abc");
    EXPECT_EQ(FileOpenCount(), 0);
    FileHandle handle = FileOpen("present.bin", FileReadUser);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(FileSize(handle), 3);
    FileClose(handle);
    FileClose(handle);  // already closed: ignored
    FileClose(nullptr);
    EXPECT_EQ(FileOpenCount(), 0);
}

// Opens succeed with made-up handles, so the table can be filled without
// using a thousand real files.
class CountingPlatform : public PlatformServices {
public:
    // The counter goes up before the handle is made, so the first handle is 16 and none is null,
    // which would read as a failed open. The values are all different, so each record can be found
    // by its handle.
    FileHandle Open(const char*, uint8_t) override {
        ++opens;
        return reinterpret_cast<FileHandle>(static_cast<uintptr_t>(opens) * 16);
    }
    void Close(FileHandle) override { ++closes; }
    // Answers without looking at the handle, which points at no real object.
    int32_t Size(FileHandle) override { return 0; }
    int opens = 0;
    int closes = 0;
};

TEST_F(FilesTest, TableHoldsAThousandFiles) {
    CountingPlatform platform;
    // The layer now holds the address of a local object, so PlatformInstall(nullptr) at the end
    // must be reached. The checks in between are EXPECT, which carry on after a failure; an ASSERT
    // would return early and leave a dangling pointer installed.
    PlatformInstall(&platform);
    std::vector<FileHandle> handles;
    for (int i = 0; i < FileTableCapacity; ++i) handles.push_back(FileOpen("f", FileReadData));
    EXPECT_EQ(FileOpenCount(), 1000);
    EXPECT_EQ(FileOpen("f", FileReadData), nullptr);
    EXPECT_EQ(platform.opens, 1000);  // the refused open never reached the platform
    FileClose(handles[500]);
    // Closing one handle in the middle of a full table makes room for exactly one more open, which
    // brings the table back to 1000.
    EXPECT_NE(FileOpen("f", FileReadData), nullptr);
    FileCloseAll();
    EXPECT_EQ(FileOpenCount(), 0);
    // One close came from FileClose on handle 500, and 1000 came from FileCloseAll: the 999 files
    // left plus the one opened in the freed place.
    EXPECT_EQ(platform.closes, 1001);
    PlatformInstall(nullptr);
}

TEST_F(FilesTest, ClosingSwapsTheLastRecordIntoTheGap) {
    WriteUserFile("one", "1111");
    WriteUserFile("two", "22");
    WriteUserFile("three", "333333");
    FileHandle one = FileOpen("one", FileReadUser);
    FileHandle two = FileOpen("two", FileReadUser);
    FileHandle three = FileOpen("three", FileReadUser);
    ASSERT_TRUE(one && two && three);
    char buffer[8] = {};
    // Leaves the third file at position 2, a state that its record has to carry along when closing
    // the first file moves it.
    EXPECT_EQ(FileRead(three, buffer, 2), 2);
    FileClose(one);
    EXPECT_EQ(FileOpenCount(), 2);
    EXPECT_EQ(FileSize(three), 6);
    EXPECT_EQ(FilePosition(three), 2);
    // Six bytes less the two already read leaves 4, although 8 are asked for. A record moved
    // without its position would give 6.
    EXPECT_EQ(FileRead(three, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "3333");
    EXPECT_EQ(FileRead(two, buffer, 8), 2);
    // A closed handle is no longer in the table, so reads and size queries on it answer 0.
    EXPECT_EQ(FileRead(one, buffer, 8), 0);  // closed
    EXPECT_EQ(FileSize(one), 0);
}

TEST_F(FilesTest, ReadsStopAtTheEnd) {
    WriteUserFile("four", std::string("\x01\x02\x03\x04", 4));
    FileHandle handle = FileOpen("four", FileReadUser);
    uint8_t buffer[10];
    EXPECT_EQ(FileRead(handle, buffer, 10), 4);
    EXPECT_EQ(FileRead(handle, buffer, 10), 0);
    EXPECT_EQ(FileRead(handle, nullptr, 10), 0);
    // At the end of the file a byte read gives 0, the same as a real zero byte, so a caller has to
    // compare position and size to tell them apart.
    EXPECT_EQ(FileReadByte(handle), 0);
    ASSERT_TRUE(FileSeek(handle, 1));
    // From position 1 the bytes 02 03 make 0x0203 with the high byte first, and the position moves
    // to 3. The next read finds only 04 and fills the three missing low bytes with 0.
    EXPECT_EQ(FileReadNumber(handle, 2, FileBigEndian), 0x0203);
    EXPECT_EQ(FileReadNumber(handle, 4, FileBigEndian), 0x04000000u);  // missing bytes read as 0
    EXPECT_FALSE(FileSeek(handle, 5));
    EXPECT_FALSE(FileSeek(handle, -1));
    ASSERT_TRUE(FileSeek(handle, 0));
    // The same four bytes 01 02 03 04 with the low byte first give 0x04030201.
    EXPECT_EQ(FileReadNumber(handle, 4, FileLittleEndian), 0x04030201u);
    FileClose(handle);
}

TEST_F(FilesTest, ReadStringDropsTheByteThatDoesNotFit) {
    // The explicit length of 9 keeps the zero byte and the "gh" behind it; building the string
    // from the literal alone would stop at "abcdef".
    WriteUserFile("strings", std::string("abcdef\0gh", 9));
    FileHandle handle = FileOpen("strings", FileReadUser);
    char buffer[4];
    // A buffer of 4 takes "abc" and a terminator. The "d" has been read from the file by then and
    // is lost, so the next call starts at "e" and stops at the zero byte with "ef".
    ASSERT_TRUE(FileReadString(handle, buffer, 4));
    EXPECT_STREQ(buffer, "abc");
    ASSERT_TRUE(FileReadString(handle, buffer, 4));
    EXPECT_STREQ(buffer, "ef");
    ASSERT_TRUE(FileReadString(handle, buffer, 4));  // the end of the file ends it
    EXPECT_STREQ(buffer, "gh");
    // At the end of the file the call still succeeds, with an empty string, so a loop cannot use
    // the result to find the end. The result is false for the closed handle below, and the buffer
    // is emptied there too.
    ASSERT_TRUE(FileReadString(handle, buffer, 4));
    EXPECT_STREQ(buffer, "");
    FileClose(handle);
    EXPECT_FALSE(FileReadString(handle, buffer, 4));
    EXPECT_STREQ(buffer, "");
}

TEST_F(FilesTest, WritesNeedAWritableFile) {
    WriteUserFile("shipped", "data");
    // The file was written to the user folder. Pointing the shipped-data prefix at the same folder
    // lets it be opened with the read-only data flag.
    FileSetDataFolder("data/");
    FileHandle shipped = FileOpen("shipped", FileReadData);
    ASSERT_NE(shipped, nullptr);
    // A handle opened for reading takes no bytes and its position does not move.
    EXPECT_EQ(FileWrite(shipped, "x", 1), 0);
    EXPECT_EQ(FilePosition(shipped), 0);
    FileClose(shipped);

    FileHandle out = FileOpen("out.bin", FileWriteUser);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(FileWrite(out, "ab", 2), 2);
    EXPECT_EQ(FileWrite(out, "ab", 0), 0);
    EXPECT_EQ(FileWrite(out, nullptr, 2), 0);
    // A one-byte write keeps the low 8 bits: 0x143 becomes 0x43, the "C" after "ab" in the
    // expected contents.
    EXPECT_TRUE(FileWriteNumber(out, 0x143, 1, FileLittleEndian));
    // The next three values are chosen with their byte orders so that the file reads 01 to 0A in
    // sequence: 0x04030201 low byte first, 0x05060708 high byte first, and 0x0A09 low byte first.
    EXPECT_TRUE(FileWriteNumber(out, 0x04030201u, 4, FileLittleEndian));
    EXPECT_TRUE(FileWriteNumber(out, 0x05060708u, 4, FileBigEndian));
    EXPECT_TRUE(FileWriteNumber(out, 0x0A09, 2, FileLittleEndian));
    // The result is 1 for success and not a character count; the text itself is the 6 characters
    // added in the position check below.
    EXPECT_EQ(FilePrintf(out, "<%s=%d>", "k", -5), 1);
    EXPECT_EQ(FilePosition(out), 2 + 1 + 4 + 4 + 2 + 6);
    FileClose(out);
    EXPECT_EQ(ReadUserFile("out.bin"), std::string("abC\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A<k=-5>", 19));

    FileHandle append = FileOpen("out.bin", FileAppendUser);
    EXPECT_EQ(FileWrite(append, "!", 1), 1);
    FileClose(append);
    EXPECT_EQ(ReadUserFile("out.bin").size(), 20u);

    FileHandle longLine = FileOpen("long.txt", FileWriteUser);
    // Formatted text is cut at 4999 characters and the call still returns 1, so the caller is not
    // told that the rest was dropped.
    EXPECT_EQ(FilePrintf(longLine, "%s", std::string(6000, 'x').c_str()), 1);
    FileClose(longLine);
    EXPECT_EQ(ReadUserFile("long.txt").size(), 4999u);

    // A device standing in a file's place is refused at once, and a save
    // replaces the link itself instead of writing through it.
    std::filesystem::create_symlink("/dev/full", UserPath("full"));
    errno = 0;
    EXPECT_EQ(FileOpen("full", FileWriteUser), nullptr);
    EXPECT_EQ(errno, PlatformErrorNotRegular);
    auto* block = static_cast<char*>(PoolAlloc(8, PoolZeroFill));
    // Length 0 stands for the block's whole size, here 8 bytes. Writes to /dev/full fail for lack
    // of space, so a save that went through the link could not succeed.
    EXPECT_TRUE(FileSave("full", block, 0, FileWriteUser));
    EXPECT_FALSE(std::filesystem::is_symlink(UserPath("full")));
    EXPECT_EQ(ReadUserFile("full").size(), 8u);
    PoolFree(block);
}

TEST_F(FilesTest, LoadAndSaveWholeFiles) {
    WriteUserFile("empty", "");
    // An empty file and a missing one both give null here. FileLoadLimited is the call that tells
    // the two apart.
    EXPECT_EQ(FileLoad("empty", nullptr, FileReadUser), nullptr);
    EXPECT_EQ(FileLoad("missing", nullptr, FileReadUser), nullptr);

    WriteUserFile("ten", "0123456789");
    // With no buffer given, the layer takes a pool block of exactly the file's size. The caller
    // owns it and has to free it with PoolFree.
    auto* loaded = static_cast<char*>(FileLoad("ten", nullptr, FileReadUser));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(PoolBlockSize(loaded), 10u);
    EXPECT_EQ(std::string(loaded, 10), "0123456789");

    // A pool block that is too small gets only what fits, and the load fails.
    auto* small = static_cast<char*>(PoolAlloc(4, PoolZeroFill));
    EXPECT_EQ(FileLoad("ten", small, FileReadUser), nullptr);
    EXPECT_EQ(std::string(small, 4), "0123");
    auto* big = static_cast<char*>(PoolAlloc(16, PoolZeroFill));
    // When the given block is large enough, the same pointer comes back, so there is still one
    // block to free and not two.
    EXPECT_EQ(FileLoad("ten", big, FileReadUser), big);
    // A buffer the pool does not know cannot be sized, so it is refused.
    char stack[4] = {};
    EXPECT_EQ(FileLoad("ten", stack, FileReadUser), nullptr);
    EXPECT_EQ(stack[0], 0);

    EXPECT_TRUE(FileSave("copy", loaded, 0, FileWriteUser));  // the block's whole size
    EXPECT_EQ(ReadUserFile("copy"), "0123456789");
    EXPECT_TRUE(FileSave("part", loaded, 3, FileWriteUser));
    EXPECT_EQ(ReadUserFile("part"), "012");
    EXPECT_FALSE(FileSave("none", nullptr, 3, FileWriteUser));
    // Length 0 asks the pool for the block's size, and the pool does not know a stack array, so
    // nothing can be saved.
    EXPECT_FALSE(FileSave("unsized", stack, 0, FileWriteUser));
    // A save does not create the folders in its path.
    EXPECT_FALSE(FileSave("no/such/folder/x", loaded, 0, FileWriteUser));
    EXPECT_EQ(FileOpenCount(), 0);
    PoolFree(loaded);
    PoolFree(small);
    PoolFree(big);
}

TEST_F(FilesTest, DeleteRemovesAUserFile) {
    WriteUserFile("gone", "x");
    EXPECT_TRUE(FileDelete("gone", FileReadUser));
    EXPECT_FALSE(FileExists("gone", FileReadUser));
    // Deleting a file that is not there is a failure here, whereas FileRemove reports success for
    // it.
    EXPECT_FALSE(FileDelete("gone", FileReadUser));
}

TEST_F(FilesTest, DigestTrailerIsTheReversedInvertedHexDigest) {
    WriteUserFile("abc", "abc");
    ASSERT_TRUE(FileAppendDigest("abc"));
    std::string sealed = ReadUserFile("abc");
    ASSERT_EQ(sealed.size(), 35u);
    std::string hex = "900150983cd24fb0d6963f7d28e17f72";  // MD5 of "abc"
    for (int i = 0; i < 32; ++i) {
        // Trailer byte i is 255 less the hex digit at 31 - i. The first one comes from the last
        // digit, "2" (50), and is 205. The casts to uint8_t are needed because such values would
        // turn negative where char is signed.
        EXPECT_EQ(static_cast<uint8_t>(sealed[3 + i]), 255 - static_cast<uint8_t>(hex[31 - i])) << i;
    }
    EXPECT_TRUE(FileCheckDigest("abc"));
    EXPECT_FALSE(FileAppendDigest("missing"));
    WriteUserFile("empty", "");
    // An empty file is refused and left at zero length, not given a trailer with no body in front
    // of it.
    EXPECT_FALSE(FileAppendDigest("empty"));
    EXPECT_EQ(ReadUserFile("empty"), "");
}

TEST_F(FilesTest, DigestCheckRejectsChangedShortenedAndTinyFiles) {
    std::string body = "saved game bytes \x01\x02\xFF";
    WriteUserFile("save.dat", body);
    ASSERT_TRUE(FileAppendDigest("save.dat"));
    const std::string sealed = ReadUserFile("save.dat");
    ASSERT_TRUE(FileCheckDigest("save.dat"));
    // Flips the lowest bit of one byte at a time, through the body and the 32 trailer bytes alike,
    // so a change in either part has to be noticed.
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string changed = sealed;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        WriteUserFile("save.dat", changed);
        ASSERT_FALSE(FileCheckDigest("save.dat")) << "byte " << i;
    }
    // Dropping or adding a byte at the end shifts which 32 bytes are taken as the trailer, so the
    // body and the digest no longer belong together.
    WriteUserFile("save.dat", sealed.substr(0, sealed.size() - 1));
    EXPECT_FALSE(FileCheckDigest("save.dat"));
    WriteUserFile("save.dat", sealed + "x");
    EXPECT_FALSE(FileCheckDigest("save.dat"));
    WriteUserFile("save.dat", sealed);
    EXPECT_TRUE(FileCheckDigest("save.dat"));

    // The trailer alone (an empty body) is never accepted, nor anything shorter.
    WriteUserFile("tiny", sealed.substr(sealed.size() - 32));
    EXPECT_FALSE(FileCheckDigest("tiny"));
    WriteUserFile("tiny", "");
    EXPECT_FALSE(FileCheckDigest("tiny"));
    EXPECT_FALSE(FileCheckDigest("missing"));
    EXPECT_EQ(FileOpenCount(), 0);
    EXPECT_EQ(PoolBlockCount(), 0u);
}

// Every kind of outside file a loader can meet, refused or loaded before a
// byte more than the limit is read.
TEST_F(FilesTest, LimitedLoadsSayWhyTheyRefuse) {
    namespace fs = std::filesystem;
    WriteUserFile("good", "0123456789");
    WriteUserFile("empty", "");
    fs::create_directory(UserPath("folder"));
    // Opening a pipe for reading normally waits until someone opens it for writing, so a loader
    // that did not refuse it could hang. The link to /dev/zero below is a similar trap, since its
    // data never ends.
    ASSERT_EQ(mkfifo(UserPath("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", UserPath("zero"));
    fs::create_symlink(UserPath("good"), UserPath("link"));  // reading through a link is fine
    WriteUserFile("huge", "");
    // 3 << 30 is 3221225472, more than the int32_t that the platform's Size returns can hold, so
    // the file must be refused without trusting a wrapped size.
    fs::resize_file(UserPath("huge"), 3ull << 30);  // sparse: costs nothing on disk
    struct Case {
        const char* name;
        bool ok, missing;
        const char* reason;
    };
    const Case cases[] = {
        {"good", true, false, nullptr},
        {"link", true, false, nullptr},
        {"missing", false, true, "No such file or directory"},
        {"empty", false, false, "empty"},
        {"folder", false, false, "a folder, not a file"},
        {"fifo", false, false, "not a regular file"},
        {"zero", false, false, "not a regular file"},
        {"huge", false, false, "far larger than the game ever writes it"},
    };
    for (const Case& c : cases) {
        // Starts at 99 so that the 0 expected after a refusal shows that the call cleared it.
        uint32_t length = 99;
        FileResult result{};
        void* block = FileLoadLimited(c.name, FileReadUser, 16, &length, &result);
        EXPECT_EQ(result.ok, c.ok) << c.name;
        EXPECT_EQ(block != nullptr, c.ok) << c.name;
        EXPECT_EQ(result.missing, c.missing) << c.name;
        EXPECT_EQ(length, c.ok ? 10u : 0u) << c.name;
        if (c.reason) {
            EXPECT_STREQ(result.reason, c.reason) << c.name;
        }
        // For the refused cases the block is null, and PoolFree is called with it all the same.
        PoolFree(block);
    }
    uint32_t length = 0;
    FileResult result{};
    EXPECT_EQ(FileLoadLimited("good", FileReadUser, 9, &length, &result), nullptr) << "one byte over the limit";
    EXPECT_EQ(FileOpenCount(), 0);
    EXPECT_EQ(PoolBlockCount(), 0u);
}

TEST_F(FilesTest, SealedLoadsCheckTheTrailerInMemory) {
    const std::string body = "the body";
    // The last argument adds the digest trailer, so 8 bytes of body become 40 in the file.
    // FileCheckDigest accepts the result, so both ways of sealing share one format.
    ASSERT_TRUE(FileReplace("sealed", FileWriteUser, body.data(), uint32_t(body.size()), true).ok);
    const std::string sealed = ReadUserFile("sealed");
    ASSERT_EQ(sealed.size(), body.size() + FileDigestLength);
    EXPECT_TRUE(FileCheckDigest("sealed"));
    uint32_t bodyLength = 0;
    FileResult result{};
    // The length handed back counts the body without its trailer, so a caller must go by it and
    // not by the file's size.
    void* image = FileLoadSealed("sealed", 1000, &bodyLength, &result);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(image), bodyLength), body);
    PoolFree(image);

    // Trailer bytes are inverted hex digits and all lie above 127, so an "x" always differs from
    // the byte it replaces.
    WriteUserFile("sealed", sealed.substr(0, sealed.size() - 1) + "x");
    EXPECT_EQ(FileLoadSealed("sealed", 1000, &bodyLength, &result), nullptr);
    EXPECT_STREQ(result.reason, "digest does not match");
    // Skipping the body leaves only the 32 trailer bytes, which are refused for their length
    // before any digest matters.
    WriteUserFile("sealed", sealed.substr(body.size()));
    EXPECT_EQ(FileLoadSealed("sealed", 1000, &bodyLength, &result), nullptr);
    EXPECT_STREQ(result.reason, "too short to be sealed");
    EXPECT_EQ(PoolBlockCount(), 0u);
}

TEST_F(FilesTest, ReplaceIsWholeOrNothing) {
    namespace fs = std::filesystem;
    WriteUserFile("player", "old");
    // A temporary file left by a killed save is never read, and the next save removes it.
    WriteUserFile(std::string("player") + PlatformTempSuffix, "stale half");
    ASSERT_TRUE(FileReplace("player", FileWriteUser, "new", 3, false).ok);
    EXPECT_EQ(ReadUserFile("player"), "new");
    EXPECT_FALSE(fs::exists(UserPath(std::string("player") + PlatformTempSuffix)));

    // A link standing in a player file's place is replaced, never written through.
    WriteUserFile("elsewhere", "not the game's");
    fs::create_symlink(UserPath("elsewhere"), UserPath("linked"));
    ASSERT_TRUE(FileReplace("linked", FileWriteUser, "mine", 4, false).ok);
    EXPECT_FALSE(fs::is_symlink(UserPath("linked")));
    EXPECT_EQ(ReadUserFile("linked"), "mine");
    EXPECT_EQ(ReadUserFile("elsewhere"), "not the game's");

    // A replace that cannot finish leaves the old file whole and says why.
    fs::create_directory(UserPath(std::string("blocked") + PlatformTempSuffix));
    // A folder with something in it cannot be cleared away like a stale temporary file, so the
    // temporary name stays taken and the replace fails before it reaches the old file.
    fs::create_directory(UserPath(std::string("blocked") + PlatformTempSuffix) + "/inside");
    WriteUserFile("blocked", "old");
    FileResult blocked = FileReplace("blocked", FileWriteUser, "new", 3, false);
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.reason, nullptr);
    EXPECT_EQ(ReadUserFile("blocked"), "old");
    FileResult gone = FileReplace("no/such/folder/x", FileWriteUser, "x", 1, false);
    EXPECT_FALSE(gone.ok);
    EXPECT_STREQ(gone.reason, "No such file or directory");

    EXPECT_TRUE(FileRemove("player").ok);
    EXPECT_TRUE(FileRemove("player").ok) << "a file that is not there is removed already";
}

TEST_F(FilesTest, KeptAsideCopiesAreNeverOverwritten) {
    namespace fs = std::filesystem;
    char kept[FilePathCapacity];
    // Each damaged copy gets a name of its own, oldest first.
    for (int i = 1; i <= FileDamagedKeep; ++i) {
        WriteUserFile("scores", "v" + std::to_string(i));
        ASSERT_TRUE(FileMoveAside("scores", kept, sizeof kept).ok) << i;
        // The first copy has no number and the second is ".damaged.2"; there is no ".damaged.1".
        // The name comes back without its folder.
        EXPECT_EQ(std::string(kept), i == 1 ? "scores.damaged" : "scores.damaged." + std::to_string(i));
        EXPECT_FALSE(fs::exists(UserPath("scores")));
    }
    // One more than are kept: only the oldest goes, the others move down one.
    WriteUserFile("scores", "v6");
    ASSERT_TRUE(FileMoveAside("scores", kept, sizeof kept).ok);
    EXPECT_EQ(std::string(kept), "scores.damaged.5");
    EXPECT_EQ(ReadUserFile("scores.damaged"), "v2");
    for (int i = 2; i <= FileDamagedKeep; ++i)
        EXPECT_EQ(ReadUserFile("scores.damaged." + std::to_string(i)), "v" + std::to_string(i + 1));
    // A gap the player made is not refilled out of order: a newer copy always goes last.
    fs::remove(UserPath("scores.damaged.3"));
    // The copies now hold v2, v3, v5 and v6, with v6 still at number 5. As the last number is
    // taken, v2 is dropped and the others close up, so v7 lands at number 4.
    WriteUserFile("scores", "v7");
    ASSERT_TRUE(FileMoveAside("scores", kept, sizeof kept).ok);
    EXPECT_EQ(ReadUserFile("scores.damaged"), "v3") << "v2 was the oldest";
    EXPECT_EQ(ReadUserFile("scores.damaged.4"), "v7");
    EXPECT_FALSE(fs::exists(UserPath("scores.damaged.5")));
    EXPECT_FALSE(FileMoveAside("scores").ok) << "nothing to move";
}

// A platform whose opens, reads or folder flushes of chosen files fail, as a
// busy or failing machine's do.
struct FailingPlatform : DesktopPlatformServices {
    std::string failOpen;  // a path ending in this fails to open with openError
    // The default means too many open files, an error that says nothing about whether the file
    // exists, so it must not be taken for a missing file.
    int openError = EMFILE;
    std::string failRead;  // reads of a file opened from such a path fail with EIO
    bool failFolderSync = false;
    FileHandle readFailing = nullptr;
    // An empty tail matches no path, so a fault without a name stays switched off. The length test
    // keeps the pointer arithmetic from starting before the path when the path is shorter than the
    // tail.
    static bool EndsWith(const char* path, const std::string& tail) {
        const size_t n = std::strlen(path);
        return !tail.empty() && n >= tail.size() && tail == path + n - tail.size();
    }
    FileHandle Open(const char* path, uint8_t flags) override {
        if (EndsWith(path, failOpen)) {
            // The layer takes the cause it reports from errno, so it has to be set before the null
            // handle goes back.
            errno = openError;
            return nullptr;
        }
        FileHandle handle = DesktopPlatformServices::Open(path, flags);
        if (EndsWith(path, failRead)) readFailing = handle;
        return handle;
    }
    void Close(FileHandle handle) override {
        // Forgets the handle on close, since a later open may be given the same value and would
        // then fail its reads for no reason.
        if (handle == readFailing) readFailing = nullptr;
        DesktopPlatformServices::Close(handle);
    }
    int32_t Read(FileHandle handle, void* buffer, int32_t length) override {
        // Without the null test, a null handle would match readFailing while no failing file is
        // open.
        if (handle && handle == readFailing) {
            errno = EIO;
            // Zero bytes is also what the end of a file looks like; the EIO in errno is what marks
            // this as an error.
            return 0;
        }
        return DesktopPlatformServices::Read(handle, buffer, length);
    }
    int FolderSync(const char* path) override {
        // The error code is the return value here and does not travel through errno as it does for
        // opens and reads.
        return failFolderSync ? EIO : DesktopPlatformServices::FolderSync(path);
    }
};

class PlayerFilesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        PlatformInstall(&platform);
    }
    // Undoes SetUp in reverse order. The platform is a member of the fixture, so the layer must
    // let go of it before the fixture is destroyed.
    void TearDown() override {
        PlatformInstall(nullptr);
        FilesTest::TearDown();
    }
    // Loads "table" as a player file whose check refuses the bytes "bad".
    FileResult Load(bool sealed = false) {
        return PlayerFileLoad(
            "table", 100, sealed, [](const uint8_t* d, uint32_t n, void*) -> const char* {
                // Null accepts the bytes; any other text becomes the reason in the result. It is a
                // literal, so the pointer stays valid after the check returns.
                return std::string(reinterpret_cast<const char*>(d), n) == "bad" ? "not a table" : nullptr;
            },
            nullptr, "using the defaults");
    }
    FailingPlatform platform;
};

TEST_F(PlayerFilesTest, AFileThatCannotBeReadIsLeftAsItIsAndNeverWritten) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::string failOpen, failRead;
        const char* reason;
    };
    const Case cases[] = {
        {"too many open files", "table", "", "cannot be opened: Too many open files"},
        {"an I/O error", "", "table", "cannot be read: Input/output error"},
    };
    for (const Case& c : cases) {
        // The hold placed on "table" by one case would last into the next, so each round resets
        // the prefixes and sets the user folder afresh, as a new start does.
        FileResetPrefixes();
        ASSERT_TRUE(FileSetUserFolder("data/"));
        WriteUserFile("table", "good");
        platform.failOpen = c.failOpen;
        platform.failRead = c.failRead;
        testing::internal::CaptureStderr();
        const FileResult loaded = Load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_TRUE(loaded.unreadable) << c.what;
        EXPECT_STREQ(loaded.reason, c.reason) << c.what;
        EXPECT_EQ(said, std::string("zentile: table: ") + c.reason +
                            ", using the defaults; it is left as it is and not written in this run\n");
        // With the faults switched off, the platform would now allow each of these calls, so the
        // refusals below come from the remembered hold alone.
        platform.failOpen = platform.failRead = "";
        // Nothing the rest of the run does touches it, and each attempt says why.
        const char* why = nullptr;
        EXPECT_TRUE(FileHeldBack("table", &why));
        const FileResult saved = FileReplace("table", FileWriteUser, "invented", 8, true);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(std::string(saved.reason), std::string("not written, since it could not be read (") + c.reason + ")");
        EXPECT_FALSE(FileRemove("table").ok);
        EXPECT_FALSE(FileMoveAside("table").ok);
        EXPECT_EQ(ReadUserFile("table"), "good") << c.what;
        EXPECT_FALSE(fs::exists(UserPath("table.damaged"))) << c.what;
        // Other files are written as ever.
        EXPECT_TRUE(FileReplace("other", FileWriteUser, "x", 1, false).ok);
    }
    // A new start (a new user folder) reads it again.
    FileResetPrefixes();
    ASSERT_TRUE(FileSetUserFolder("data/"));
    EXPECT_FALSE(FileHeldBack("table"));
    EXPECT_TRUE(Load().ok);
}

TEST_F(PlayerFilesTest, AFileReadAndFoundWrongIsKeptAsideAndReplaceable) {
    namespace fs = std::filesystem;
    // The sizes decide which refusal is met: 101 bytes is one over the limit of 100 in Load, and
    // 40 bytes is longer than a 32-byte trailer, so the sealed load gets as far as comparing
    // digests.
    struct Case {
        const char* what;
        std::string bytes;
        bool sealed;
        const char* reason;
    } cases[] = {
        {"refused by its check", "bad", false, "not a table"},
        {"empty", "", false, "empty"},
        {"larger than the limit", std::string(101, 'x'), false, "far larger than the game ever writes it"},
        {"a broken seal", std::string(40, 'x'), true, "digest does not match"},
    };
    // Counts across the cases because earlier copies stay in the folder. Four cases stay below the
    // five copies that are kept, so none is dropped.
    int copies = 0;
    for (const Case& c : cases) {
        WriteUserFile("table", c.bytes);
        testing::internal::CaptureStderr();
        const FileResult loaded = Load(c.sealed);
        const std::string said = testing::internal::GetCapturedStderr();
        // All three flags false is the outcome of its own for a file that was read and found
        // wrong; unlike an unreadable one, it is moved aside and not held back.
        EXPECT_FALSE(loaded.ok || loaded.missing || loaded.unreadable) << c.what;
        EXPECT_STREQ(loaded.reason, c.reason) << c.what;
        const std::string kept = ++copies == 1 ? "table.damaged" : "table.damaged." + std::to_string(copies);
        EXPECT_EQ(said, std::string("zentile: table: ") + c.reason + ", kept as " + kept + ", using the defaults\n");
        EXPECT_EQ(ReadUserFile(kept), c.bytes) << c.what;
        EXPECT_FALSE(fs::exists(UserPath("table")));
        EXPECT_FALSE(FileHeldBack("table"));
        EXPECT_TRUE(FileReplace("table", FileWriteUser, "new", 3, false).ok) << "the defaults may take its place";
    }
    // Missing is a first start: nothing said, nothing moved.
    fs::remove(UserPath("table"));
    testing::internal::CaptureStderr();
    const FileResult missing = Load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(missing.missing);
    WriteUserFile("table", "fine");
    EXPECT_TRUE(Load().ok);
}

TEST_F(PlayerFilesTest, AFileWrittenWhoseFolderCannotBeFlushedCountsAsSaved) {
    WriteUserFile("table", "old");
    platform.failFolderSync = true;
    testing::internal::CaptureStderr();
    // The new bytes are already in place when the folder flush fails, so the result is ok and the
    // last argument, the text for a failed save, does not appear in the message.
    const FileResult saved = PlayerFileSave("table", "new", 3, false, "the table was not saved");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentile: table: written, but the folder could not be flushed to the disk (Input/output error), so it "
              "may not survive a power loss\n");
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(ReadUserFile("table"), "new");
    platform.failFolderSync = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PlayerFileSave("table", "newer", 5, false, "the table was not saved").ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a save that went well says nothing";
}

}  // namespace
