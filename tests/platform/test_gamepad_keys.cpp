#include "platform/gamepad_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key messages a pad sent, as "+VK" for a key down and "-VK" for a key up (hex).
struct Sent {
    std::vector<HostMessage> messages;
    static void Sink(void* self, const HostMessage& m) { static_cast<Sent*>(self)->messages.push_back(m); }
    std::string Text() const {
        std::string out;
        char word[16];
        for (const HostMessage& m : messages) {
            if (m.message == HostMsgDeviceChange) {
                out += m.wParam == HostDeviceRemoved ? "gone " : "came ";
                continue;
            }
            std::snprintf(word, sizeof word, "%c%X ", m.message == HostMsgKeyDown ? '+' : '-', m.wParam);
            out += word;
        }
        return out;
    }
    void Clear() { messages.clear(); }
};

TEST(GamepadKeys, ButtonsStandForTheGamesKeys) {
    struct Case {
        int button;
        uint32_t key;
    };
    const Case cases[] = {
        {PadButtonA, 0x0D},
        {PadButtonB, 0x1B},
        {PadButtonX, 'Z'},
        {PadButtonY, 'X'},
        {PadButtonBack, 'P'},
        {PadButtonStart, 0x70},
        {PadButtonLeftShoulder, 'Q'},
        {PadButtonRightShoulder, 'E'},
        {PadButtonGuide, 0},
        {PadButtonLeftStick, 0},
        {-1, 0},
        {PadButtonCount, 0},
        {1000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GamepadButtonKey(c.button), c.key) << c.button;

    GamepadKeys pad;
    Sent sent;
    GamepadKeysButton(&pad, PadButtonA, true, 0, Sent::Sink, &sent);
    GamepadKeysButton(&pad, PadButtonA, true, 5, Sent::Sink, &sent);  // no second press while down
    GamepadKeysButton(&pad, PadButtonA, false, 9, Sent::Sink, &sent);
    GamepadKeysButton(&pad, PadButtonGuide, true, 9, Sent::Sink, &sent);  // nothing to send
    GamepadKeysButton(&pad, 99, true, 9, Sent::Sink, &sent);
    GamepadKeysButton(&pad, -7, true, 9, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "+D -D ");
}

TEST(GamepadKeys, HeldDirectionsRepeatLikeAKeyboard) {
    GamepadKeys pad;
    Sent sent;
    GamepadKeysButton(&pad, PadButtonRight, true, 1000, Sent::Sink, &sent);
    for (uint32_t t = 1000; t <= 1700; t += 10) GamepadKeysTick(&pad, t, Sent::Sink, &sent);
    GamepadKeysButton(&pad, PadButtonRight, false, 1705, Sent::Sink, &sent);
    GamepadKeysTick(&pad, 2500, Sent::Sink, &sent);
    // The press, repeats at 1300, 1410, 1520, 1630, and the release; nothing after it.
    EXPECT_EQ(sent.Text(), "+27 +27 +27 +27 +27 -27 ");

    // A host that stalls for a second gets one repeat, not a burst.
    sent.Clear();
    GamepadKeysButton(&pad, PadButtonUp, true, 5000, Sent::Sink, &sent);
    GamepadKeysTick(&pad, 6000, Sent::Sink, &sent);
    GamepadKeysTick(&pad, 6001, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "+26 +26 ");
    // The clock wrapping round does not stop the repeats.
    GamepadKeys late;
    sent.Clear();
    GamepadKeysButton(&late, PadButtonDown, true, 0xFFFFFF00u, Sent::Sink, &sent);
    GamepadKeysTick(&late, 0x00000100u, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "+28 +28 ");
}

TEST(GamepadKeys, StickHasAThresholdWithHysteresisAndSharesTheArrowWithTheDpad) {
    GamepadKeys pad;
    Sent sent;
    const int press = PadStickPress, release = PadStickRelease;
    GamepadKeysAxis(&pad, PadAxisLeftX, press, 0, Sent::Sink, &sent);        // at the threshold: not yet
    GamepadKeysAxis(&pad, PadAxisLeftX, press + 1, 1, Sent::Sink, &sent);    // right
    GamepadKeysAxis(&pad, PadAxisLeftX, release + 1, 2, Sent::Sink, &sent);  // still held
    GamepadKeysButton(&pad, PadButtonRight, true, 3, Sent::Sink, &sent);     // the d-pad too: one arrow
    GamepadKeysAxis(&pad, PadAxisLeftX, 0, 4, Sent::Sink, &sent);            // the d-pad still holds it
    GamepadKeysButton(&pad, PadButtonRight, false, 5, Sent::Sink, &sent);
    GamepadKeysAxis(&pad, PadAxisLeftY, -32768, 100, Sent::Sink, &sent);  // up
    GamepadKeysAxis(&pad, PadAxisLeftY, 32767, 101, Sent::Sink, &sent);   // straight to down
    GamepadKeysAxis(&pad, PadAxisRightX, 32767, 102, Sent::Sink, &sent);  // other axes move nothing
    GamepadKeysAxis(&pad, PadAxisTriggerLeft, 32767, 103, Sent::Sink, &sent);
    GamepadKeysAxis(&pad, 77, 32767, 104, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "+27 -27 +26 -26 +28 ");
    // Values beyond the axis range are taken as its ends; the side let go of goes up first.
    sent.Clear();
    GamepadKeysAxis(&pad, PadAxisLeftY, -2000000000, 200, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "-28 +26 ");
}

TEST(GamepadKeys, AStormOfStickEventsCannotFloodTheKeys) {
    GamepadKeys pad;
    Sent sent;
    // Ten thousand events across the threshold, in one second.
    for (int i = 0; i < 10000; ++i) {
        const uint32_t now = static_cast<uint32_t>(i / 10);
        GamepadKeysAxis(&pad, PadAxisLeftX, i % 2 ? 32767 : -32768, now, Sent::Sink, &sent);
        if (i % 10 == 0) GamepadKeysTick(&pad, now, Sent::Sink, &sent);
    }
    int downs = 0;
    for (const HostMessage& m : sent.messages) downs += m.message == HostMsgKeyDown;
    // Each direction comes back at most once per PadStickSettleMs.
    EXPECT_LE(downs, 2 * (1000 / static_cast<int>(PadStickSettleMs) + 1));
    EXPECT_GT(downs, 0);
}

TEST(GamepadKeys, UnplugLetsGoOfEverythingThenReportsTheRemoval) {
    GamepadKeys pad;
    Sent sent;
    GamepadKeysButton(&pad, PadButtonA, true, 0, Sent::Sink, &sent);
    GamepadKeysButton(&pad, PadButtonLeft, true, 0, Sent::Sink, &sent);
    GamepadKeysAxis(&pad, PadAxisLeftY, 32767, 0, Sent::Sink, &sent);
    sent.Clear();
    GamepadKeysUnplug(&pad, Sent::Sink, &sent);
    EXPECT_EQ(sent.Text(), "-D -25 -28 gone ");
    sent.Clear();
    GamepadKeysTick(&pad, 10000, Sent::Sink, &sent);  // nothing held any more
    EXPECT_EQ(sent.Text(), "");
    // No record, no sink: nothing happens and nothing breaks.
    GamepadKeysButton(nullptr, PadButtonA, true, 0, Sent::Sink, &sent);
    GamepadKeysButton(&pad, PadButtonA, true, 0, nullptr, nullptr);
    GamepadKeysTick(&pad, 0, nullptr, nullptr);
    GamepadKeysUnplug(&pad, nullptr, nullptr);
}

TEST(GamepadKeys, NamesAreSdlsMappingNames) {
    EXPECT_EQ(GamepadButtonByName("a"), PadButtonA);
    EXPECT_EQ(GamepadButtonByName("START"), PadButtonStart);
    EXPECT_EQ(GamepadButtonByName("dpleft"), PadButtonLeft);
    EXPECT_EQ(GamepadButtonByName("rightshoulder"), PadButtonRightShoulder);
    EXPECT_EQ(GamepadButtonByName("dp"), -1);
    EXPECT_EQ(GamepadButtonByName(""), -1);
    EXPECT_EQ(GamepadButtonByName(nullptr), -1);
    EXPECT_EQ(GamepadAxisByName("LeftY"), PadAxisLeftY);
    EXPECT_EQ(GamepadAxisByName("righttrigger"), PadAxisTriggerRight);
    EXPECT_EQ(GamepadAxisByName("left"), -1);
}

}  // namespace
