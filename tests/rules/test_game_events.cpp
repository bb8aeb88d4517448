// Game events: each operation reports what it did, in order, and only that.
#include "rules/game_events.h"

#include <vector>

#include "rules/game_play.h"
#include "game_fixture.h"

namespace {

class GameEventsTest : public GameTest {
protected:
    // An Easy game with a single box held and nothing on offer or due soon.
    void StartHoldingABox() {
        GameBegin(GameModeEasy, 5);
        for (Shape& d : Game.dispensers) ShapeClear(&d);
        Game.held = MakeShape(0, 2);
        Game.dispensers[4] = MakeShape(0, 1);
    }

    static const GameEvent& Last() { return GameEventsLast().events[GameEventsLast().count - 1]; }
};

TEST_F(GameEventsTest, APlacementReportsItsClearsThenItselfWithTheirPoints) {
    StartHoldingABox();
    DrawBoard(Rows({{0, "11111111."}}));
    ASSERT_TRUE(GamePlayMove(GameMove{MovePlace, 8, 0}));
    ASSERT_EQ((std::vector<int>{GameEventLinesCleared, GameEventPlaced}), EventKinds());
    const GameEvent& lines = GameEventsLast().events[0];
    EXPECT_EQ(1, lines.size);
    EXPECT_EQ(9, lines.points);  // one line of two colours: one point a cell
    const GameEvent& placed = GameEventsLast().events[1];
    EXPECT_EQ(8, placed.x);
    EXPECT_EQ(0, placed.y);
    EXPECT_EQ(1, placed.size);
    EXPECT_EQ(1, placed.points);  // Easy: a point a box
    EXPECT_EQ(10, Game.pendingPoints + Game.score);

    // The next operation reports only its own: the take, not the placement before it.
    ASSERT_TRUE(GamePlayMove(GameMove{MoveDispenser, 4, 0}));
    ASSERT_EQ(std::vector<int>{GameEventTaken}, EventKinds());
    EXPECT_EQ(4, Last().x);
}

TEST_F(GameEventsTest, EachMoveReportsWhatItDidOrThatItWasRefused) {
    struct Case {
        const char* name;
        GameMove move;
        std::vector<int> kinds;
        int size;  // of the last event
    };
    const Case cases[] = {
        {"turn", {MoveTurnCounterClockwise, 0, 0}, {GameEventTurned}, 3},
        {"put back", {MoveDispenser, 0, 0}, {GameEventPutBack}, 0},
        {"exchange", {MoveDispenser, 4, 0}, {GameEventExchanged}, 0},
        {"no room", {MovePlace, 0, 0}, {GameEventRefused}, MovePlace},
        {"off the board", {MovePlace, 9, 0}, {GameEventRefused}, MovePlace},
        {"quit", {MoveQuit, 0, 0}, {GameEventGameOver}, GameOverQuit},
        {"save", {MoveSave, 1, 0}, {GameEventGameOver}, GameOverSaved},
        {"example end", {MoveEndExample, 0, 0}, {GameEventRefused}, MoveEndExample},  // not an example game
    };
    for (const Case& c : cases) {
        StartHoldingABox();
        DrawBoard(Rows({{0, "X........"}}));
        Advance(1000);
        GamePlayMove(c.move);
        EXPECT_EQ(c.kinds, EventKinds()) << c.name;
        if (GameEventsLast().count > 0) {
            EXPECT_EQ(c.size, Last().size) << c.name;
        }
    }
}

TEST_F(GameEventsTest, TheTimeReportsDealsBlockersAndTheEnd) {
    GameBegin(GameModeEasy, 99);
    // The first shape was dealt by the start; the next comes with the time limit.
    Advance(6000);
    GameAdvance(NowMs());
    ASSERT_FALSE(EventKinds().empty());
    EXPECT_EQ(GameEventShapeDealt, GameEventsLast().events[0].kind);
    const int dealt = GameEventsLast().events[0].x;
    ASSERT_GE(dealt, 0);
    EXPECT_EQ(1, Game.dispensers[dealt].present);

    // Every dispenser full: the limit drops a blocker where the event says, and takes 30 points.
    for (Shape& d : Game.dispensers) d = MakeShape(0);
    Advance(10000);
    GameAdvance(NowMs());
    ASSERT_EQ(GameEventBlockerDropped, GameEventsLast().events[0].kind);
    const GameEvent blocker = GameEventsLast().events[0];
    EXPECT_EQ(CellBlocker, BoardAt(blocker.x, blocker.y).content);
    EXPECT_EQ(-30, blocker.points);

    // No room left for anything: the game is over.
    DrawBoard({"123412341", "234123412", "341234123", "412341234", "123412341", "234123412", "341234123", "412341234",
               "12341234X"});
    Advance(10000);
    GameAdvance(NowMs());
    EXPECT_TRUE(Game.ended);
    ASSERT_GT(GameEventsLast().count, 0);
    EXPECT_EQ(GameEventGameOver, Last().kind);
    EXPECT_EQ(GameOverNoRoom, Last().size);
}

TEST_F(GameEventsTest, AnUndoReportsItsCost) {
    StartHoldingABox();
    ASSERT_TRUE(GamePlayMove(GameMove{MovePlace, 4, 4}));
    Advance(1000);
    ASSERT_TRUE(GamePlayMove(GameMove{MoveUndo, 0, 0}));
    ASSERT_EQ(std::vector<int>{GameEventUndone}, EventKinds());
    EXPECT_EQ(-30, Last().points);
}

TEST_F(GameEventsTest, AFullListCountsWhatItCouldNotKeep) {
    GameEventsClear();
    for (int i = 0; i < GameEventCapacity + 3; ++i) GameEventNote(GameEventBombBlasted, i % 9, 0, 0, 10);
    EXPECT_EQ(GameEventCapacity, GameEventsLast().count);
    EXPECT_EQ(3, GameEventsLast().lost);
    {
        GameEventScope outer;
        EXPECT_EQ(0, GameEventsLast().count);  // the outermost operation starts afresh
        GameEventNote(GameEventTurned);
        {
            GameEventScope inner;  // an operation inside another keeps what the outer one noted
            GameEventNote(GameEventPlaced);
        }
        EXPECT_EQ((std::vector<int>{GameEventTurned, GameEventPlaced}), EventKinds());
    }
    // Values beyond a small field's range are held at its ends.
    GameEventsClear();
    GameEventNote(GameEventLevelUp, 300, -300, 20);
    EXPECT_EQ(127, Last().x);
    EXPECT_EQ(-128, Last().y);
}

}  // namespace
