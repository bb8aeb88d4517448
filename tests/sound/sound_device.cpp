// The device: opening, the priority gate, volumes, loops and the effect player.
#include "sound_fixture.h"

namespace {

using SoundDeviceTest = SoundTest;

// A sound of equal priority gets through only once the full duration has passed since the start:
// at 1000 and 1999 ms it is dropped, at exactly 2000 ms it plays. SoundPlay returns true for a
// dropped sound too, so the device writes are what tell the two apart.
TEST_F(SoundDeviceTest, EqualPriorityWaitsForTheWholeSecondsOfTheSoundPlaying) {
    LoadSound(0, 2000);
    LoadSound(1, 500);
    ASSERT_TRUE(SoundPlay(0, 0, 100, 0));
    ASSERT_EQ(Writes(), 1u);

    Advance(1000);
    EXPECT_TRUE(SoundPlay(1, 0, 100, 0));  // dropped, not an error
    EXPECT_EQ(Writes(), 1u);

    Advance(999);
    SoundPlay(1, 0, 100, 0);
    EXPECT_EQ(Writes(), 1u);

    Advance(1);  // two seconds after the start
    SoundPlay(1, 0, 100, 0);
    ASSERT_EQ(Writes(), 2u);
    EXPECT_EQ(host.calls.back().data.size(), SoundSlots[1].dataLength);
}

TEST_F(SoundDeviceTest, HighPriorityCutsOffAndLowPriorityNeverDoes) {
    LoadSound(0, 3000);
    LoadSound(1, 3000);
    SoundPlay(0, 0, 100, 0);
    Advance(100);
    // Low priority is dropped while a sound of normal priority is still running, here 100 ms into
    // three seconds.
    SoundPlay(1, SoundLowPriority, 100, 0);
    EXPECT_EQ(Writes(), 1u);

    // Clearing the calls lets the order be checked from index 0 and starts the write count again
    // from zero.
    host.calls.clear();
    SoundPlay(1, SoundHighPriority | SoundLowPriority, 100, 0);  // high wins
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].kind, AudioCall::Reset);  // the playing sound is silenced first
    EXPECT_EQ(host.calls[1].kind, AudioCall::Volume);
    EXPECT_EQ(host.calls[2].kind, AudioCall::Write);
    EXPECT_EQ(SoundSlots[1].priority, 10);

    // Nothing of priority 10 or less gets through now until three seconds pass.
    Advance(2999);
    // High priority does not cut off high priority: equal is not enough, so this is dropped at
    // 2999 ms. One millisecond later even a low one plays.
    SoundPlay(0, SoundHighPriority, 100, 0);
    EXPECT_EQ(Writes(), 1u);
    Advance(1);
    SoundPlay(0, SoundLowPriority, 100, 0);
    EXPECT_EQ(Writes(), 2u);
}

// The duration used by the gate is cut down to whole seconds, so 900 ms counts as 0. The wait is
// then over the moment it starts, and all three plays reach the device without the clock moving.
TEST_F(SoundDeviceTest, SoundUnderOneSecondNeverBlocks) {
    LoadSound(0, 900);
    LoadSound(1, 900);
    EXPECT_EQ(SoundSlots[0].duration, 0u);
    SoundPlay(0, SoundHighPriority, 100, 0);
    SoundPlay(1, SoundLowPriority, 100, 0);  // same millisecond, lower priority
    SoundPlay(0, 0, 100, 0);
    EXPECT_EQ(Writes(), 3u);
}

TEST_F(SoundDeviceTest, EveryOperationIgnoresSlotsOutsideTheTable) {
    // 32 is the first index past the table. Loading, volume and pan report failure, but playing
    // returns true, just as it does for a dropped sound.
    for (int slot : {32, 33, -1}) {
        const Bytes wav = PcmWav(100);
        // Counted before PoolCopy makes its block: the last argument hands that block to
        // SoundLoad, which must free it even when it refuses the slot.
        const uint32_t before = PoolBlockCount();
        EXPECT_FALSE(SoundLoad(slot, PoolCopy(wav), static_cast<uint32_t>(wav.size()), true));
        EXPECT_EQ(PoolBlockCount(), before);  // the owned image is freed anyway
        EXPECT_TRUE(SoundPlay(slot, 0, 100, 0));
        EXPECT_FALSE(SoundIsLoaded(slot));
        EXPECT_FALSE(SoundSetVolume(slot, 50));
        EXPECT_FALSE(SoundSetPan(slot, 0));
        SoundStop(slot);
        SoundRelease(slot);
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SoundDeviceTest, EffectVolumeFollowsTheSoundOption) {
    LoadSound(3, 100);
    struct Case {
        int32_t option;
        uint32_t channel;  // device volume per channel; 0: nothing played
    };
    // Options 0 to 3 step down through 100, 90, 75 and 60 percent of 65500, for example 65500 *
    // 0.9 = 58950. From 4 on the effect is not played at all, so not even a volume call is made.
    // The sound is under a second, so no play blocks the next one.
    for (const Case c : {Case{0, 65500}, Case{1, 58950}, Case{2, 49125}, Case{3, 39300}, Case{4, 0}, Case{9, 0}}) {
        host.calls.clear();
        OptionValues[OptionSound] = c.option;
        PlayEffect(3, 0);
        if (c.channel == 0) {
            EXPECT_TRUE(host.calls.empty()) << c.option;
            continue;
        }
        const auto volumes = host.Calls(AudioCall::Volume);
        ASSERT_EQ(volumes.size(), 1u) << c.option;
        // The device takes both channels in one number, one in the low 16 bits and the other in
        // the high 16.
        EXPECT_EQ(volumes[0].volume, c.channel | (c.channel << 16)) << c.option;
        EXPECT_EQ(Writes(), 1u);
    }
}

TEST_F(SoundDeviceTest, VolumeIsClampedAndNeedsVolumeControl) {
    LoadSound(0, 100);
    // The clamp ends at 0xFFFF for each channel, slightly above the 65500 that a sound at full
    // volume gets.
    EXPECT_TRUE(SoundSetVolume(0, 150));
    EXPECT_TRUE(SoundSetVolume(0, -5));
    EXPECT_TRUE(SoundSetVolume(0, 2000000000));  // far past the top: clamps, no overflow
    EXPECT_TRUE(SoundSetVolume(0, -2000000000));
    const auto volumes = host.Calls(AudioCall::Volume);
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[0].volume, 0xFFFFFFFFu);
    EXPECT_EQ(volumes[1].volume, 0u);
    EXPECT_EQ(volumes[2].volume, 0xFFFFFFFFu);
    EXPECT_EQ(volumes[3].volume, 0u);

    // Without volume control, setting a volume fails, but playing only leaves out the volume call
    // and still writes the samples.
    SoundState.volumeControl = false;
    host.calls.clear();
    EXPECT_FALSE(SoundSetVolume(0, 50));
    SoundPlay(0, 0, 50, 0);
    EXPECT_TRUE(host.Calls(AudioCall::Volume).empty());
    EXPECT_EQ(Writes(), 1u);
}

TEST_F(SoundDeviceTest, RefusedWriteKeepsTheSlotAndTheGateOpen) {
    LoadSound(0, 2000);
    host.refuseWrites = true;
    EXPECT_FALSE(SoundPlay(0, 0, 100, 0));
    EXPECT_TRUE(SoundIsLoaded(0));
    host.refuseWrites = false;
    // No time has passed and the priority is equal, so this play would be dropped for two seconds
    // if the refused one had been recorded as started.
    EXPECT_TRUE(SoundPlay(0, 0, 100, 0));
    EXPECT_EQ(Writes(), 1u);
}

// SoundUpdate does the restarting, so a loop goes on only while it is called. The restart does not
// keep the volume of 40 given to SoundPlay but goes back to full.
TEST_F(SoundDeviceTest, LoopRestartsAfterItsDurationUntilStopped) {
    LoadSound(5, 1000);
    SoundPlay(5, SoundLoop, 40, 0);
    Advance(999);
    SoundUpdate();
    EXPECT_EQ(Writes(), 1u);
    Advance(2);
    SoundUpdate();
    ASSERT_EQ(Writes(), 2u);
    EXPECT_EQ(host.Calls(AudioCall::Volume).back().volume, 65500u | (65500u << 16));  // full volume
    EXPECT_TRUE(SoundSlots[5].loop);

    SoundStop(5);
    Advance(5000);
    SoundUpdate();
    EXPECT_EQ(Writes(), 2u);

    SoundPlay(5, SoundLoop, 100, 0);
    // High priority is needed to get past the loop that has just started. SoundNoLoop clears the
    // loop flag, so the later update adds nothing: two writes from before and these two make four.
    SoundPlay(5, SoundHighPriority | SoundNoLoop, 100, 0);
    Advance(5000);
    SoundUpdate();
    EXPECT_EQ(Writes(), 4u);
}

TEST_F(SoundDeviceTest, ShutdownFreesTheSamplesAndTurnsSoundOff) {
    const uint32_t before = PoolBlockCount();
    LoadSound(0, 100);
    LoadSound(1, 100);
    // Each loaded sound holds one pool block, which shutdown must give back.
    EXPECT_EQ(PoolBlockCount(), before + 2);
    SoundShutdown();
    EXPECT_EQ(PoolBlockCount(), before);
    EXPECT_FALSE(SoundIsOn());
    EXPECT_FALSE(SoundIsLoaded(0));
    // With sound off, playing still reports success, so callers need not ask first whether there
    // is a device.
    EXPECT_TRUE(SoundPlay(0, 0, 100, 0));
    EXPECT_EQ(Writes(), 0u);
}

// Opening, without the fixture's device.
using SoundOpenTest = SoundHostTest;

TEST_F(SoundOpenTest, TriesTheDefaultDeviceThenEachInOrder) {
    host.devices = 3;
    host.openableFrom = 2;
    host.support = HostAudioLRVolume;
    SoundConfigure(2, 16, 22050);
    ASSERT_TRUE(SoundStart());
    // The mapper comes first, then the devices by index until one opens, here number 2. The 2
    // given to SoundConfigure is not a channel count: the format opened is mono, with 16 / 8 = 2
    // bytes a frame and 22050 * 2 = 44100 bytes a second.
    EXPECT_EQ(host.openAttempts, (std::vector<int>{HostAudioMapper, 0, 1, 2}));
    EXPECT_EQ(host.openedFormat.channels, 1);
    EXPECT_EQ(host.openedFormat.samplesPerSec, 22050u);
    EXPECT_EQ(host.openedFormat.bitsPerSample, 16);
    EXPECT_EQ(host.openedFormat.blockAlign, 2);
    EXPECT_EQ(host.openedFormat.avgBytesPerSec, 44100u);
    EXPECT_TRUE(SoundIsOn());
    EXPECT_TRUE(SoundState.volumeControl);
}

TEST_F(SoundOpenTest, NoDeviceThatOpensLeavesSoundOff) {
    struct Case {
        uint32_t devices;
        int openableFrom;
        size_t attempts;
    };
    // With no devices not even the mapper is tried. With two, and none that opens, the mapper and
    // both devices make three attempts.
    for (const Case c : {Case{0, HostAudioMapper, 0}, Case{2, 5, 3}}) {
        host.devices = c.devices;
        host.openableFrom = c.openableFrom;
        host.openAttempts.clear();
        SoundConfigure(2, 16, 22050);
        EXPECT_FALSE(SoundStart());
        EXPECT_FALSE(SoundIsOn());
        EXPECT_EQ(host.openAttempts.size(), c.attempts);
    }
}

// A first argument of 0 to SoundConfigure means sound is not wanted. Loads then return true
// without looking at the data, which is why ten bytes of junk pass, and an owned image is still
// freed, so the block count does not change.
TEST_F(SoundOpenTest, NoSoundSwitchNeverOpensAndLoadsSucceedWithoutDecoding) {
    SoundConfigure(0, 8, 22050);
    EXPECT_FALSE(SoundStart());
    EXPECT_TRUE(host.openAttempts.empty());

    const Bytes wav = PcmWav(4000);
    const uint32_t before = PoolBlockCount();
    EXPECT_TRUE(SoundLoad(0, wav.data(), static_cast<uint32_t>(wav.size()), false));
    EXPECT_TRUE(SoundLoad(1, PoolCopy(wav), static_cast<uint32_t>(wav.size()), true));
    const Bytes junk(10, 0xEE);
    EXPECT_TRUE(SoundLoad(2, junk.data(), static_cast<uint32_t>(junk.size()), false));
    EXPECT_EQ(PoolBlockCount(), before);
    EXPECT_FALSE(SoundIsLoaded(0));
    EXPECT_TRUE(SoundPlay(0, 0, 100, 0));
    PlayEffect(0, 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SoundOpenTest, ConfiguringSoundOffWhileOnStopsEverySlot) {
    SoundConfigure(2, 16, 22050);
    ASSERT_TRUE(SoundStart());
    const Bytes wav = PcmWav(100);
    ASSERT_TRUE(SoundLoad(0, wav.data(), static_cast<uint32_t>(wav.size()), false));
    SoundPlay(0, SoundLoop, 100, 0);
    host.calls.clear();
    // Turning sound off while a loop runs must both silence the device and clear the loop flag, or
    // a later update could start the sound again.
    SoundConfigure(0, 8, 22050);
    EXPECT_FALSE(SoundState.wanted);
    EXPECT_FALSE(SoundSlots[0].loop);
    EXPECT_FALSE(host.Calls(AudioCall::Reset).empty());
}

}  // namespace
