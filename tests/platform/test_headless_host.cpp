/*
 * Drives the headless host directly and reads back what it recorded. Time moves by calls to Sleep,
 * and a test then looks at the messages, frames or audio events the host holds for that moment.
 * The PNG writer needs no host: its output is read back from disk and unpacked. The wall clock
 * test works through environment variables, which belong to the whole process, so it has to
 * restore the time zone it found.
 */
#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/whole_file.h"

TEST(HeadlessHost, ClockMovesOnlyWhenTheProgramSleeps) {
    HeadlessHost host;
    EXPECT_EQ(host.TickCount(), HeadlessClockStart);
    EXPECT_EQ(host.TickCount(), HeadlessClockStart);
    host.Sleep(23);
    host.Sleep(1);
    EXPECT_EQ(host.TickCount(), HeadlessClockStart + 24);
    EXPECT_EQ(host.Elapsed(), 24u);
}

TEST(HeadlessHost, ScheduledItemsArriveInTimeAndInOrder) {
    HeadlessHost host;
    int shots = 0;
    // Three items share time 10, so only the order of scheduling can separate them: key down,
    // action, key up.
    host.ScheduleMessage(10, {HostMsgKeyDown, 0x0D, 0});
    host.ScheduleAction(10, [&] { ++shots; });
    host.ScheduleMessage(10, {HostMsgKeyUp, 0x0D, 0});
    // Scheduled last but due first, which shows that the due time outranks the order of the calls.
    host.ScheduleMessage(5, {HostMsgMouseMove, 0, HostPackPoint(3, 4)});
    HostMessage m;
    EXPECT_FALSE(host.MessagePeek(&m));
    host.Sleep(5);
    ASSERT_TRUE(host.MessagePeek(&m));
    EXPECT_EQ(m.message, HostMsgMouseMove);
    EXPECT_FALSE(host.MessagePeek(&m));
    // The clock is now 5 + 7 = 12, past the due time 10. Overdue items wait until a peek collects
    // them.
    host.Sleep(7);
    host.MessagePost({HostMsgClose, 0, 0});  // posted messages go first
    ASSERT_TRUE(host.MessagePeek(&m));
    EXPECT_EQ(m.message, HostMsgClose);
    ASSERT_TRUE(host.MessagePeek(&m));
    EXPECT_EQ(m.message, HostMsgKeyDown);
    // The action has been due since time 10, yet neither Sleep nor the peek that returned the key
    // down ran it.
    EXPECT_EQ(shots, 0);
    ASSERT_TRUE(host.MessagePeek(&m));  // the action between them runs on the way
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(m.message, HostMsgKeyUp);
    EXPECT_FALSE(host.MessagePeek(&m));
    EXPECT_EQ(host.ScheduledCount(), 0u);
}

TEST(HeadlessHost, WindowDestroyPostsDestroy) {
    HeadlessHost host;
    ASSERT_TRUE(host.WindowCreate("t", 240, 320));
    host.WindowDestroy();
    HostMessage m;
    ASSERT_TRUE(host.MessagePeek(&m));
    EXPECT_EQ(m.message, HostMsgDestroy);
    EXPECT_FALSE(host.WindowExists());
}

TEST(HeadlessHost, CaptureReadsThroughNegativePitch) {
    HeadlessDisplayLayout layout;
    // Three rows of 8 bytes make 24 bytes, and each step down the picture goes back 8.
    layout.properties = {4, 3, 2, -8, 16, HostFormat565};  // bottom-up rows
    HeadlessHost host(layout);
    ASSERT_TRUE(host.DisplayOpen());
    uint8_t* first = host.DisplayBeginDraw();
    ASSERT_NE(first, nullptr);
    // Pixel (0, 0) is the lowest row in memory's last 8 bytes.
    EXPECT_EQ(first, host.FrameMemory() + 16);
    const uint16_t v = 0xF800;
    // From byte 16, one row down is byte 8 and one column right adds 2, so the value lands at byte
    // 10.
    std::memcpy(first - 8 + 2, &v, 2);  // pixel (1, 1)
    host.DisplayEndDraw();
    // The presented frame is packed from the top row down, whatever the pitch: row 1, column 1 is
    // index 5.
    EXPECT_EQ(host.PresentedFrame()[1 * 4 + 1], 0xF800);
    EXPECT_EQ(host.PresentCount(), 1u);
    EXPECT_TRUE(host.PresentTimes().empty()) << "times are kept only when asked for";
}

TEST(HeadlessHost, AudioRecordsEveryCallWithItsTime) {
    HeadlessHost host;
    EXPECT_FALSE(host.AudioWrite("ab", 2));  // not open
    HostAudioFormat format;
    ASSERT_TRUE(host.AudioOpen(HostAudioMapper, format));
    host.Sleep(30);
    host.AudioReset();
    host.AudioSetVolume(0xE290E290);
    host.AudioWrite("ab", 2);
    const auto& ev = host.AudioEvents();
    // Open, reset, volume and write. The write refused before the device was open left no event.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, HeadlessAudioEvent::Open);
    EXPECT_EQ(ev[0].format.samplesPerSec, 22050u);
    EXPECT_EQ(ev[1].kind, HeadlessAudioEvent::Reset);
    EXPECT_EQ(ev[1].time, 30u);
    EXPECT_EQ(ev[2].volume, 0xE290E290u);
    EXPECT_EQ(ev[3].length, 2u);
    host.audioDevices = 0;
    EXPECT_FALSE(host.AudioOpen(0, format));
}

TEST(HeadlessHost, ShotIsAReadablePng) {
    const uint16_t pixels[2 * 2] = {0xFFFF, 0x0000, 0xF800, 0x001F};
    const std::string path = (std::filesystem::temp_directory_path() / "zk_headless_shot.png").string();
    ASSERT_TRUE(HeadlessWritePng565(path.c_str(), pixels, 2, 2));
    const std::vector<uint8_t> file = ReadWholeFile(path);
    std::remove(path.c_str());
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4).
    // Another 12 frame the next chunk, so the fixed offsets below stay inside the file.
    ASSERT_GT(file.size(), 33u + 12u);
    EXPECT_EQ(std::memcmp(file.data() + 1, "PNG", 3), 0);
    EXPECT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
    // Unpack the IDAT chunk and look at the pixels.
    const size_t idat = 8 + 25;
    // PNG stores chunk lengths with the high byte first.
    const uint32_t len = (uint32_t(file[idat]) << 24) | (file[idat + 1] << 16) | (file[idat + 2] << 8) | file[idat + 3];
    ASSERT_EQ(std::memcmp(file.data() + idat + 4, "IDAT", 4), 0);
    // Each row is one filter byte and two pixels of 3 bytes, 7 in all.
    uint8_t raw[2 * 7];
    uLongf rawSize = sizeof raw;
    ASSERT_EQ(uncompress(raw, &rawSize, file.data() + idat + 8, len), Z_OK);
    // Filter 0, white, black; then filter 0, red, blue.
    const uint8_t expected[] = {0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(raw, expected, sizeof expected), 0);
}

// The wall clock is UTC whatever the local time zone: the test date as given, the
// system's clock as time() counts it; and a test date that is not one is not taken.
TEST(HeadlessHost, WallClockIsUtcInEveryTimeZone) {
    const char* const zones[] = {"UTC", "Pacific/Kiritimati", "America/Los_Angeles", "Asia/Kolkata", "Europe/Berlin"};
    const char* const saved = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the text getenv returned. Afterwards
    // the pointer only tells whether TZ was set.
    const std::string savedZone = saved ? saved : "";
    struct Case {
        const char* date;
        int64_t seconds;  // at the host's clock start
    };
    const Case cases[] = {
        {"2027-01-15T23:59", 1800057540},
        {"2027-01-16T00:00", 1800057600},
        {"2027-01-15", 1800014400},  // noon
    };
    for (const char* zone : zones) {
        setenv("TZ", zone, 1);
        tzset();
        HeadlessHost host;
        for (const Case& c : cases) {
            setenv("ZENTILE_TEST_DATE", c.date, 1);
            // One host serves all the dates, so the variable has to be read again at each call.
            EXPECT_EQ(host.UtcSeconds(), c.seconds) << zone << " " << c.date;
        }
        for (const char* bad : {"2027-01-15x", "2027-13-01", "2027-01-15T24:00", "tomorrow"}) {
            setenv("ZENTILE_TEST_DATE", bad, 1);
            const int64_t now = static_cast<int64_t>(std::time(nullptr));
            // The second may turn between the two clock readings, hence the tolerance of 1.
            EXPECT_LE(std::llabs(host.UtcSeconds() - now), 1) << zone << " " << bad;
        }
        unsetenv("ZENTILE_TEST_DATE");
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
