// What a storm of game-pad input costs: stick events through the pad keys, and the key
// messages they make through the shell's input queue and a play frame's key handling.
#include <benchmark/benchmark.h>

#include "platform/gamepad_keys.h"
#include "rules/board.h"
#include "scene/in_game_screens.h"
#include "scene/keyboard_play.h"
#include "shell/input.h"
#include "scene/screen_ids.h"
#include "ui/screen_manager.h"

namespace {

void CountSink(void* count, const HostMessage&) { ++*static_cast<int64_t*>(count); }

// Stick events swinging across the threshold every event, a thousand to the millisecond:
// far more than any controller sends. Reports the messages made per event.
void BM_StickStorm(benchmark::State& state) {
    GamepadKeys pad;
    int64_t messages = 0, events = 0;
    uint32_t now = 0;
    for (auto _ : state) {
        GamepadKeysAxis(&pad, PadAxisLeftX, (events & 1) ? 32767 : -32768, now, CountSink, &messages);
        if ((++events & 1023) == 0) {
            ++now;
            GamepadKeysTick(&pad, now, CountSink, &messages);
        }
    }
    state.SetItemsProcessed(events);
    state.counters["messages_per_event"] = benchmark::Counter(double(messages) / double(events ? events : 1));
}
BENCHMARK(BM_StickStorm);

// A frame's worth of arrow presses (the queue's ten) through the play screen's key handling,
// with the keyboard carrying a shape.
void BM_PlayFrameKeys(benchmark::State& state) {
    Screens.currentScreen = ScreenInGame;
    Game = GameSession{};
    Game.playerControlled = true;
    Game.held.present = 1;
    Game.held.cells[0] = 1;
    KeyboardPlayReset();
    Cursor.inControl = true;
    Cursor.onGrid = true;
    for (auto _ : state) {
        for (int i = 0; i < EventQueueSlots; ++i) OnKeyDown(i & 1 ? 0x25 : 0x27);
        HandleGameKeys();
        KeyboardPlayFrame();
    }
    state.SetItemsProcessed(state.iterations() * EventQueueSlots);
}
BENCHMARK(BM_PlayFrameKeys);

}  // namespace
