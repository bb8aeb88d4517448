// Replays: recorded games played again from their seeds, the file format and its reader.
#include "rules/replay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rules/example_player.h"
#include "rules/fits.h"
#include "rules/game_play.h"
#include "rules/game_resume.h"
#include "rules/saved_game.h"
#include "core/game_files.h"
#include "support/whole_file.h"
#include "rules/move_rules.h"
#include "game_fixture.h"

namespace {

class ReplayTest : public GameTest {
protected:
    static GameRecording& Copy() {
        static GameRecording* copy = new GameRecording;
        return *copy;
    }

    // The player's game with random legal (and some refused) moves at random times.
    void PlayRandomGame(uint32_t seed, GameMode mode, Rng* chooser) {
        Game = GameSession{};
        GameBegin(mode, seed);
        PlayRandomMoves(chooser, 4000);
        FinishGame();
    }

    // Quits the game unless it has ended, and reads its final score as the game-over screen does.
    void FinishGame() {
        if (!Game.ended) GamePlayMove(GameMove{MoveQuit, 0, 0});
        Advance(2100);
        GameAdvance(NowMs());
        RecordFinish();
    }

    // Up to `count` random moves of the player's game at random times, fewer when it ends.
    void PlayRandomMoves(Rng* chooser, int count) {
        for (int i = 0; i < count && !Game.ended; ++i) {
            Advance(static_cast<uint32_t>(RngRange(chooser, 5, 900)));
            GameAdvance(NowMs());
            if (Game.ended) break;
            const uint32_t r = RngBelow(chooser, 100);
            const int8_t k = static_cast<int8_t>(RngBelow(chooser, DispenserCount));
            if (r < 45) {
                if (!Game.held.present) {
                    GamePlayMove(GameMove{MoveDispenser, k, 0});
                    continue;
                }
                std::vector<std::pair<int, int>> fits;
                for (int y = -3; y < 9; ++y)
                    for (int x = -3; x < 9; ++x)
                        if (ShapeFitsAt(Game.held, x, y)) fits.emplace_back(x, y);
                if (fits.empty()) {
                    GamePlayMove(GameMove{MoveTurnClockwise, 0, 0});
                    continue;
                }
                const auto [x, y] = fits[RngBelow(chooser, static_cast<uint32_t>(fits.size()))];
                GamePlayMove(GameMove{MovePlace, static_cast<int8_t>(x), static_cast<int8_t>(y)});
            } else if (r < 60) {
                GamePlayMove(GameMove{r < 52 ? MoveTurnClockwise : MoveTurnCounterClockwise, 0, 0});
            } else if (r < 72) {
                GamePlayMove(GameMove{MoveDispenser, k, 0});
            } else if (r < 78) {
                GamePlayMove(GameMove{MoveAskShape, k, 0});
            } else if (r < 83) {
                GamePlayMove(GameMove{MoveUndo, 0, 0});
            } else if (r < 86) {
                GamePlayMove(GameMove{MovePause, static_cast<int8_t>(RngBelow(chooser, 3)), 0});
                Advance(static_cast<uint32_t>(RngRange(chooser, 1, 3000)));
                GamePlayMove(GameMove{MoveResume, 0, 0});
            } else if (r < 88) {
                GamePlayMove(GameMove{MovePlace, 8, 8});  // mostly refused, and then not recorded
            } else if (r < 90) {
                SaveGame();  // kept for later, as a hidden page does: the game goes on
            }
        }
    }

    void PlayExampleGame(uint32_t seed) {
        Game = GameSession{};
        ExampleHand hand;
        StartExample(0);
        GameBegin(GameModeExample, seed);
        for (int frame = 0; frame < 200000 && ExamplePlayFrame(&hand) == ExampleFramePlaying; ++frame) Advance(23);
        Advance(2100);
        GameAdvance(NowMs());
        RecordFinish();
    }

    // The recording just finished, written and read back, checks out to the same end.
    void ExpectVerifies(const std::string& what) {
        ASSERT_TRUE(Recording.complete) << what;
        const int32_t score = Game.score;
        const uint32_t check = GameCheckValue();
        std::vector<uint8_t> bytes(ReplayEncodedCapacity);
        const uint32_t length = ReplayEncode(Recording, bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_GT(length, 0u) << what;
        const char* reason = nullptr;
        ASSERT_TRUE(ReplayDecode(bytes.data(), length, &Copy(), &reason)) << what << ": " << reason;
        const ReplayCheck result = ReplayVerify(Copy());
        EXPECT_TRUE(result.ok) << what << ": out of step at move " << result.badMove << " of " << Copy().moveCount;
        EXPECT_EQ(score, result.finalScore) << what;
        EXPECT_EQ(score, Game.score) << what << ": the game played before is as it was";
        EXPECT_EQ(check, GameCheckValue()) << what;
    }
};

TEST_F(ReplayTest, TwoHundredSeededGamesPlayAgainToTheSameEnd) {
    Rng chooser = RngSeededPair(12, 34);
    const GameMode modes[] = {GameModeEasy, GameModeMedium, GameModeHard, GameModeRelaxing};
    int placed = 0, undone = 0;
    for (uint32_t game = 0; game < 200; ++game) {
        const uint32_t seed = 7919u * game + 13u;
        if (game % 2 == 0) {
            PlayExampleGame(seed);
        } else {
            PlayRandomGame(seed, modes[game / 2 % 4], &chooser);
            for (uint32_t i = 0; i < Recording.moveCount; ++i) undone += Recording.moves[i].kind == MoveUndo;
        }
        placed += Game.shapesPlaced;
        ExpectVerifies("game " + std::to_string(game) + " seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
    EXPECT_GT(placed, 2000);
    EXPECT_GT(undone, 50);
}

// Replays recorded by an earlier build of these rules verify to the scores they
// had: the same moves still give the same boards, deals and points.
TEST_F(ReplayTest, ReplaysRecordedEarlierStillVerify) {
    const std::string folder = std::string(ZK_SOURCE_DIR) + "/tests/rules/replays/";
    std::ifstream list(folder + "scores.txt");
    ASSERT_TRUE(list) << folder;
    int replays = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int32_t score = -1;
        ASSERT_TRUE(fields >> name >> score) << line;
        std::ifstream file(folder + name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const char* reason = nullptr;
        ASSERT_TRUE(ReplayDecode(bytes.data(), static_cast<uint32_t>(bytes.size()), &Copy(), &reason))
            << name << ": " << reason;
        const ReplayCheck result = ReplayVerify(Copy());
        EXPECT_TRUE(result.ok) << name << ": out of step at move " << result.badMove << " of " << Copy().moveCount;
        EXPECT_EQ(score, result.finalScore) << name;
        ++replays;
    }
    EXPECT_GE(replays, 13);
}

// The same games played again today (the same seeds, the same chooser of
// random legal moves, the same example player) record the very bytes they
// recorded before: every move is taken or refused as it was, at its time.
TEST_F(ReplayTest, GamesPlayedAgainRecordTheSameReplaysAsBefore) {
    struct Case {
        const char* name;
        GameMode mode;
        uint32_t seed;
    } cases[] = {{"easy", GameModeEasy, 1234567},      {"medium", GameModeMedium, 42},
                 {"hard", GameModeHard, 900001},       {"relaxing", GameModeRelaxing, 31337},
                 {"example", GameModeExample, 2027},   {"example-long", GameModeExample, 777777}};
    for (const Case& c : cases) {
        Rng chooser = RngSeededPair(static_cast<int>(c.seed % 31000), 17);
        if (c.mode == GameModeExample)
            PlayExampleGame(c.seed);
        else
            PlayRandomGame(c.seed, c.mode, &chooser);
        std::vector<uint8_t> bytes(ReplayEncodedCapacity);
        bytes.resize(ReplayEncode(Recording, bytes.data(), static_cast<uint32_t>(bytes.size())));
        std::ifstream file(std::string(ZK_SOURCE_DIR) + "/tests/rules/replays/" + c.name + ".rpl", std::ios::binary);
        const std::vector<uint8_t> before((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(before, bytes) << c.name;
    }
}

TEST_F(ReplayTest, ASavedAndContinuedGamePlaysAgainFromItsVeryStart) {
    // Saved from the menu or kept for later, continued hours on after an example
    // game, some saved and continued twice: each replay starts with the game's
    // first move and checks out to its end.
    Rng chooser = RngSeededPair(71, 17);
    const GameMode modes[] = {GameModeEasy, GameModeMedium, GameModeHard, GameModeRelaxing};
    int continues = 0;
    for (uint32_t game = 0; game < 24; ++game) {
        const std::string what = "game " + std::to_string(game);
        Game = GameSession{};
        GameBegin(modes[game % 4], 1000 + game);
        PlayRandomMoves(&chooser, static_cast<int>(RngRange(&chooser, 5, 120)));
        const RecordedMove first = Recording.moves[0];
        for (uint32_t round = 0; round <= game % 2 && !Game.ended; ++round) {
            ASSERT_TRUE(SaveGame()) << what;
            if (game % 3 == 0) {
                GamePlayMove(GameMove{MoveSave, 1, 0});  // the menu's Save ends the game
                FinishGame();
            } else {
                PlayRandomMoves(&chooser, 3);  // played on until the program was ended
                if (Game.ended) break;         // ran out of time: the saved game went with it
            }
            if (!SavedGameAvailable()) break;  // brought back (undone) as often as a game may be
            Game = GameSession{};
            StartExample(0);
            GameBegin(GameModeExample, 77 + game);
            ExampleHand hand;
            for (int frame = 0; frame < 300; ++frame, Advance(23)) ExamplePlayFrame(&hand);
            Game.playerControlled = true;
            Advance(5 * 3600 * 1000);
            GameSeed(99);
            ASSERT_TRUE(GameResume()) << what;
            ASSERT_TRUE(Recording.active) << what << ": the continued game is recorded";
            ++continues;
            PlayRandomMoves(&chooser, static_cast<int>(RngRange(&chooser, 5, 120)));
        }
        FinishGame();
        ExpectVerifies(what);
        EXPECT_EQ(first.time, Copy().moves[0].time) << what;
        EXPECT_EQ(first.kind, Copy().moves[0].kind) << what;
        if (HasFailure()) return;
    }
    EXPECT_GT(continues, 16);
}

TEST_F(ReplayTest, ASavedGameWithoutItsOwnRecordingContinuesUnrecorded) {
    // A saved game and, later in the same game, a second one.
    Rng chooser = RngSeededPair(3, 4);
    Game = GameSession{};
    GameBegin(GameModeMedium, 555);
    PlayRandomMoves(&chooser, 40);
    ASSERT_TRUE(SaveGame());
    const std::string file = UserFile(GameFileName(GameFileSavedGame));
    const std::vector<uint8_t> saved = ReadWholeFile(file);
    const int32_t score = Game.score;
    PlayRandomMoves(&chooser, 20);
    ASSERT_TRUE(SaveGame());
    const std::vector<uint8_t> later = ReadWholeFile(file);
    const int32_t laterScore = Game.score;
    Game = GameSession{};
    GameBegin(GameModeMedium, 556);
    PlayRandomMoves(&chooser, 40);
    ASSERT_TRUE(SaveGame());
    const std::vector<uint8_t> other = ReadWholeFile(file);
    ASSERT_GT(saved.size(), 1000u);

    // The bytes before the seal: the image, then the recording.
    auto body = [](const std::vector<uint8_t>& f) { return std::vector<uint8_t>(f.begin(), f.end() - 32); };
    auto image = [&](const std::vector<uint8_t>& f) {
        return std::vector<uint8_t>(f.begin(), f.begin() + SnapshotSize);
    };
    auto recording = [&](const std::vector<uint8_t>& f) {
        return std::vector<uint8_t>(f.begin() + SnapshotSize, f.end() - 32);
    };
    auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<uint8_t> flipped = body(saved), cut = body(saved);
    flipped[SnapshotSize + (flipped.size() - SnapshotSize) / 2] ^= 0x08;
    cut.resize(cut.size() - 9);
    const struct {
        const char* name;
        std::vector<uint8_t> body;
        bool recorded;
        int32_t score;
    } cases[] = {
        {"its own recording", body(saved), true, score},
        {"an older version's save", image(saved), false, score},
        {"another game's recording", join(image(saved), recording(other)), false, score},
        {"the recording of a later moment", join(image(saved), recording(later)), false, score},
        {"the recording of an earlier moment", join(image(later), recording(saved)), false, laterScore},
        {"a flipped byte in the recording", flipped, false, score},
        {"a cut recording", cut, false, score},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(file, c.body.data(), c.body.size()));
        ASSERT_TRUE(FileAppendDigest(GameFileName(GameFileSavedGame)));
        Game = GameSession{};
        GameSeed(99);
        Recording.active = false;
        ASSERT_TRUE(GameResume()) << c.name;
        EXPECT_EQ(c.recorded, Recording.active) << c.name;
        EXPECT_EQ(c.score, Game.score) << c.name << ": the game in the file goes on";
    }
}

TEST_F(ReplayTest, AReplayThatGoesOutOfStepSaysWhere) {
    Rng chooser = RngSeededPair(5, 6);
    PlayRandomGame(4242, GameModeMedium, &chooser);
    ASSERT_GT(Recording.moveCount, 3u * RecordCheckEvery);
    Copy() = Recording;
    ASSERT_TRUE(ReplayVerify(Copy()).ok);

    // A placement moved one cell: refused there or checked a few moves on.
    uint32_t place = RecordCheckEvery + 1;
    while (Copy().moves[place].kind != MovePlace) ++place;
    Copy().moves[place].a = static_cast<int8_t>(Copy().moves[place].a == 8 ? 7 : Copy().moves[place].a + 1);
    ReplayCheck result = ReplayVerify(Copy());
    EXPECT_FALSE(result.ok);
    EXPECT_GE(result.badMove, place + 1);
    EXPECT_LE(result.badMove, (place / RecordCheckEvery + 1) * RecordCheckEvery);

    // Another seed goes out of step at once; a wrong final score at the end.
    Copy() = Recording;
    Copy().seed = 4243;
    EXPECT_LE(ReplayVerify(Copy()).badMove, uint32_t{RecordCheckEvery});
    Copy() = Recording;
    Copy().finalScore += 1;
    result = ReplayVerify(Copy());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Copy().moveCount + 1, result.badMove);
}

TEST_F(ReplayTest, TheReaderRefusesAnythingButAWholeReplayOfThisVersion) {
    Rng chooser = RngSeededPair(9, 9);
    PlayRandomGame(77, GameModeHard, &chooser);
    std::vector<uint8_t> good(ReplayEncodedCapacity);
    good.resize(ReplayEncode(Recording, good.data(), static_cast<uint32_t>(good.size())));
    ASSERT_GT(good.size(), 40u);
    const char* reason = nullptr;
    ASSERT_TRUE(ReplayDecode(good.data(), static_cast<uint32_t>(good.size()), &Copy(), &reason));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"not a replay", {'P', 'K', 0x03, 0x04, 1, 1, 0, 0, 0, 0, 0, 0, 0}, "not a replay"},
        {"the magic alone", {'Z', 'K', 'R', 'P'}, "cut short"},
        {"cut", std::vector<uint8_t>(good.begin(), good.end() - 7), "damaged or cut short"},
        {"another format", good, "made by another version of the game"},
        {"other rules", good, "made by another version of the game"},
        {"huge", std::vector<uint8_t>(ReplayFileLimit + 1, 0), "far larger than a replay"},
    };
    cases[4].bytes[4] = static_cast<uint8_t>(ReplayFormatContinued + 1);
    cases[5].bytes[5] = static_cast<uint8_t>(GameRulesVersion + 1);
    for (const Case& c : cases) {
        reason = nullptr;
        EXPECT_FALSE(ReplayDecode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &Copy(), &reason)) << c.name;
        EXPECT_STREQ(c.reason, reason) << c.name;
    }
    // Every flipped bit of a real replay is refused.
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> bad = good;
        bad[i] ^= static_cast<uint8_t>(1u << (i % 8));
        ASSERT_FALSE(ReplayDecode(bad.data(), static_cast<uint32_t>(bad.size()), &Copy(), &reason)) << i;
    }
}

TEST_F(ReplayTest, AnOlderReplayGoesOutOfStepUnderChangedRules) {
    // An example game clears lines; the other rules give each cleared cell a
    // point more, so the replay goes out of step at the first check after
    // the move that first cleared a line.
    PlayExampleGame(2027);
    Copy() = Recording;
    ReplayRun run;
    ReplayRunBegin(&run, &Copy());
    uint32_t firstClear = 0;
    while (run.next < Copy().moveCount && !firstClear) {
        ReplayRunTo(&run, Copy().moves[run.next].time);
        if (Game.lineClearedOnce) firstClear = run.next;
    }
    ReplayRunEnd(&run);
    ASSERT_GT(firstClear, 0u) << "the example cleared no line";
    const uint32_t expected = (firstClear + RecordCheckEvery - 1) / RecordCheckEvery * RecordCheckEvery;
    ASSERT_LE(expected, Copy().moveCount);

    std::vector<uint8_t> bytes(ReplayEncodedCapacity);
    bytes.resize(ReplayEncode(Copy(), bytes.data(), static_cast<uint32_t>(bytes.size())));
    const std::string file = folder + "/older.rpl", out = folder + "/other.txt";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string command = std::string(ZK_OTHER_RULES) + " " + file + " > " + out + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream said;
    said << std::ifstream(out).rdbuf();
    EXPECT_EQ(1, WEXITSTATUS(status)) << said.str();
    EXPECT_EQ("zentile: " + file + ": out of step at move " + std::to_string(expected) + " of " +
                  std::to_string(Copy().moveCount) + "\n",
              said.str());
    // The same file under the rules it was made with checks out.
    EXPECT_TRUE(ReplayVerify(Copy()).ok);
}

}  // namespace
