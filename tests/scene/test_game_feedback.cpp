// Game feedback: the rules' events as the sounds, buzzes and fade a player notices.
#include "scene/game_feedback.h"

#include <vector>

#include "support/quiet_host.h"
#include "scene_fixture.h"

namespace {

// Hear is a free function with no fixture to write to, so the slots it receives collect here in
// call order. The list outlives each test, hence the clearing in SetUp.
std::vector<int> Heard;
void Hear(int slot, int) { Heard.push_back(slot); }

struct FeelingHost : QuietHost {
    std::vector<int> felt;
    void Feedback(int kind) override { felt.push_back(kind); }
};

class GameFeedbackTest : public SceneTest {
protected:
    FeelingHost host;
    // The base SetUp routes sounds to nullptr, so Hear has to be installed after it or nothing
    // would be recorded.
    void SetUp() override {
        SceneTest::SetUp();
        SceneSoundsRoute(Hear);
        Heard.clear();
        HostSetCurrent(&host);
        Screens.fadeRequest = false;
    }
    // The host is a member of the fixture and dies with it, so it is unhooked first.
    void TearDown() override {
        HostSetCurrent(nullptr);
        SceneTest::TearDown();
    }
    // What size means depends on the kind: the steps of a turn, the kind of move refused or the
    // reason a game ended. It is narrowed to int8_t, so it must lie within -128 to 127.
    static GameEventList One(GameEventKind kind, int size = 0) {
        GameEventList list;
        list.events[0].kind = kind;
        list.events[0].size = static_cast<int8_t>(size);
        list.count = 1;
        return list;
    }
};

TEST_F(GameFeedbackTest, EveryEventHasItsSoundAndTheRightOnesAreFelt) {
    struct Case {
        GameEventKind kind;
        int size;
        bool relaxing;
        int sound;  // GameSoundNone: silent
        int felt;   // 0: not felt
    };
    const Case cases[] = {
        {GameEventTaken, 0, false, GameSoundPick, 0},
        {GameEventExchanged, 0, false, GameSoundSwap, 0},
        {GameEventPutBack, 0, false, GameSoundDrop, 0},
        {GameEventTurned, 1, false, GameSoundRotate, 0},
        {GameEventPlaced, 1, false, GameSoundPlace, HostFeedbackPlaced},
        {GameEventSquareCleared, 4, false, GameSoundBlockClear, HostFeedbackCleared},
        {GameEventLinesCleared, 2, false, GameSoundRemove, HostFeedbackCleared},
        {GameEventBombBlasted, 0, false, GameSoundExplode, HostFeedbackCleared},
        {GameEventShapeDealt, 0, false, GameSoundAppear, 0},
        {GameEventShapeDealt, 0, true, GameSoundNone, 0},  // Relaxing deals quietly
        {GameEventBlockerDropped, 0, false, GameSoundBad, 0},
        {GameEventUndone, 0, false, GameSoundOops, 0},
        {GameEventRefused, MovePlace, false, GameSoundNone, HostFeedbackRefused},
        {GameEventRefused, MoveTurnClockwise, false, GameSoundNone, 0},
        {GameEventGameOver, GameOverNoRoom, false, GameSoundBad, 0},
        {GameEventGameOver, GameOverExampleEnded, false, GameSoundBlockClear, 0},
        {GameEventGameOver, GameOverQuit, false, GameSoundNone, 0},  // the menu makes its own sound
        {GameEventLevelUp, 3, false, GameSoundNone, 0},
    };
    for (const Case& c : cases) {
        Game.relaxing = c.relaxing;
        // Each row runs twice, because felt set to false must stop the buzz and leave the sound as
        // it was. Whole lists are compared, so a second sound or buzz fails too: a placement gives
        // one of each when felt, and the sound with an empty felt list when not.
        for (bool felt : {true, false}) {
            Heard.clear();
            host.felt.clear();
            SceneShowGameEvents(One(c.kind, c.size), felt);
            EXPECT_EQ(c.sound == GameSoundNone ? std::vector<int>{} : std::vector<int>{c.sound}, Heard)
                << int(c.kind) << " " << c.size;
            EXPECT_EQ(felt && c.felt ? std::vector<int>{c.felt} : std::vector<int>{}, host.felt)
                << int(c.kind) << " " << c.size << " felt " << felt;
        }
    }
    EXPECT_TRUE(Screens.fadeRequest);  // the level's new tiles come in behind the fade
}

TEST_F(GameFeedbackTest, ATurnEasesInFromItsStartAndAShapeTakenIsAtRest) {
    SceneShowGameEvents(One(GameEventTurned, 3), true);
    EXPECT_EQ(0, CarriedTurn.progress);
    EXPECT_EQ(3, CarriedTurn.steps);
    for (GameEventKind kind :
         {GameEventTaken, GameEventExchanged, GameEventPutBack, GameEventPlaced, GameEventUndone}) {
        // An unfinished turn is set up again for each kind, so a progress of 100 can only come
        // from the event just shown.
        CarriedTurn = SceneTurn{0, 1};
        SceneShowGameEvents(One(kind), true);
        EXPECT_EQ(100, CarriedTurn.progress) << int(kind);
    }
    // 40 is neither the start nor the end of a turn, so a deal that restarted or finished it would
    // show.
    CarriedTurn = SceneTurn{40, 1};
    SceneShowGameEvents(One(GameEventShapeDealt), true);
    EXPECT_EQ(40, CarriedTurn.progress) << "a deal leaves the hand alone";
}

TEST_F(GameFeedbackTest, AMoveOfTheSceneIsHeardInTheOrderItsEventsCame) {
    Game.difficulty = DifficultyEasy;
    GameBegin(GameModeEasy, 5);
    for (Shape& d : Game.dispensers) ShapeClear(&d);
    Shape box;
    box.present = 1;
    box.cells[0] = 1;
    box.fade = 100;
    ShapeUpdateExtents(&box);
    ShapeFindPivot(&box);
    Game.held = box;
    // Columns 0 to 7 are filled, so the held box placed at column 8 completes the row, and one
    // move yields both a clearing and a placement.
    for (int x = 0; x < 8; ++x) BoardAt(x, 0).content = 1;
    // Drops whatever the set-up made audible. The felt list is not cleared, so the exact
    // comparison below also requires that the set-up buzzed nothing.
    Heard.clear();
    ASSERT_TRUE(ScenePlayMove(GameMove{MovePlace, 8, 0}));
    EXPECT_EQ((std::vector<int>{GameSoundRemove, GameSoundPlace}), Heard);
    EXPECT_EQ((std::vector<int>{HostFeedbackCleared, HostFeedbackPlaced}), host.felt);
}

}  // namespace
