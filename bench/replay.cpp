// Replay benchmarks: checking a ten-minute game's replay from its seed, the size of its file, and
// saving such a game with its recording and continuing it.
//
// The game is a brisk player's: every 0.7 to 2.3 s it takes a shape, turns it
// as the example player would and sets it where the example player would, now
// and then undoing or pausing, for ten minutes of Relaxing play (the mode that
// lasts; the others end sooner). Goals: checking under 50 ms, the file under 2 KB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "platform/headless/headless_host.h"
#include "rules/example_player.h"
#include "rules/game_play.h"
#include "rules/game_resume.h"
#include "rules/replay.h"
#include "rules/saved_game.h"
#include "support/temp_program_folder.h"

namespace {

HeadlessHost host;

// Plays the ten minutes (or `minutes`) and, with finish, quits and finishes the recording;
// returns the minutes played.
// A continued game has been brought back once more: with `restores` the player stops undoing
// once the game has been brought back that often.
double PlayTenMinutes(bool finish = true, uint32_t minutes = 10, int restores = 1000) {
    HostSetCurrent(&host);
    ClockTakeTickBase();
    static const std::string folder = TempProgramFolderMake("zk_bench_replay");
    ModuleDirectorySet(folder.c_str());
    FileSetUserFolder("data/");
    Game = GameSession{};
    GameBegin(GameModeRelaxing, 31337);
    Rng pace = RngSeededPair(3, 4);
    const uint32_t start = NowMs();
    while (!Game.ended && NowMs() - start < minutes * 60 * 1000) {
        SleepMs(static_cast<uint32_t>(RngRange(&pace, 700, 2300)));
        GameAdvance(NowMs());
        if (Game.ended) break;
        const uint32_t r = RngBelow(&pace, 100);
        if (r < 3) {
            if (Game.restoreCount < restores) GamePlayMove(GameMove{MoveUndo, 0, 0});
            continue;
        }
        if (r < 5) {
            GamePlayMove(GameMove{MovePause, 1, 0});
            SleepMs(3000);
            GamePlayMove(GameMove{MoveResume, 1, 0});
            continue;
        }
        if (!Game.held.present) {
            for (int k = 0; k < DispenserCount && !Game.held.present; ++k)
                if (Game.dispensers[k].present && Game.dispensers[k].fits == 1)
                    GamePlayMove(GameMove{MoveDispenser, static_cast<int8_t>(k), 0});
            continue;
        }
        int x0 = 0, y0 = 0;
        for (int turn = 0; turn < 4; ++turn) {
            if (FindBestPlacement(&Game.held, &x0, &y0)) {
                SleepMs(300);
                GamePlayMove(GameMove{MovePlace, static_cast<int8_t>(x0), static_cast<int8_t>(y0)});
                break;
            }
            SleepMs(150);
            GamePlayMove(GameMove{MoveTurnClockwise, 0, 0});
        }
    }
    if (!finish) return (NowMs() - start) / 60000.0;
    if (!Game.ended) GamePlayMove(GameMove{MoveQuit, 0, 0});
    SleepMs(2100);
    GameAdvance(NowMs());
    RecordFinish();
    return (NowMs() - start) / 60000.0;
}

void BM_VerifyTenMinuteReplay(benchmark::State& state) {
    const double minutes = PlayTenMinutes();
    static GameRecording* replay = new GameRecording;
    *replay = Recording;
    std::vector<uint8_t> bytes(ReplayEncodedCapacity);
    const uint32_t length = ReplayEncode(*replay, bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = true;
    for (auto _ : state) {
        const ReplayCheck check = ReplayVerify(*replay);
        ok = ok && check.ok;
        benchmark::DoNotOptimize(check.finalScore);
    }
    if (!ok) state.SkipWithError("the replay did not check out");
    state.counters["minutes"] = minutes;
    state.counters["moves"] = replay->moveCount;
    state.counters["file_bytes"] = length;
    state.counters["score"] = replay->finalScore;
}
BENCHMARK(BM_VerifyTenMinuteReplay)->Unit(benchmark::kMillisecond);

// Saving a four-minute game with its recording and continuing it: the continue plays the
// recording again to check it is the saved game's, so it costs about one check of the replay.
void BM_SaveAndContinueFourMinuteGame(benchmark::State& state) {
    // Undone twice at most (a game brought back three times may not be continued), which
    // runs out of room at five minutes: saved at four.
    const double minutes = PlayTenMinutes(false, 4, RestoreLimit - 1);
    static GameSession* game = new GameSession;
    static GameRecording* recording = new GameRecording;
    *game = Game;
    *recording = Recording;
    bool ok = true;
    uint32_t fileBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game = *game;
        Recording = *recording;
        state.ResumeTiming();
        ok = ok && SaveGame();
        state.PauseTiming();
        uint32_t length = 0;
        SavedGameAvailable();
        SavedGameRecording(&length);
        fileBytes = SnapshotSize + length + FileDigestLength;
        state.ResumeTiming();
        ok = ok && GameResume() && Recording.active;
    }
    if (!ok) state.SkipWithError("the game was not continued recorded");
    state.counters["minutes"] = minutes;
    state.counters["moves"] = recording->moveCount;
    state.counters["saved_file_bytes"] = fileBytes;
}
BENCHMARK(BM_SaveAndContinueFourMinuteGame)->Unit(benchmark::kMillisecond);

}  // namespace
