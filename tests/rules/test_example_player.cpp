// The example player: its heuristic, its choice of dispenser and turn, and its pointer.
#include "rules/example_player.h"

#include "rules/game_play.h"
#include "rules/move_rules.h"
#include "game_fixture.h"

namespace {

// A thinking step when its delay has passed, as the example game takes them.
bool ExampleThinkWhenDue() {
    if (!ExampleThinkDue()) return false;
    ExampleThinkNow();
    return true;
}

class ExamplePlayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartMode(DifficultyExample);
        StartExample(1);
    }

    // Thinks and carries out what it asks for until it places a shape or
    // gives up; returns the turns it made.
    int PlayOneShape() {
        int turns = 0;
        for (int step = 0; step < 100; ++step) {
            const GameMove move = ExampleThink();
            if (move.kind == MoveTurnClockwise) ++turns;
            Advance(1000);  // no exchange is refused for being too quick
            if (move.kind != MoveNone && GamePlayMove(move) && move.kind == MovePlace) return turns;
        }
        ADD_FAILURE() << "no placement";
        return turns;
    }
};

TEST_F(ExamplePlayerTest, ScorePlacementCountsLinesAndEqualNeighbours) {
    uint8_t grid[BoardCells] = {};
    EXPECT_EQ(18 * 10 + 81 + 81, ScorePlacement(grid));  // all empty; each reading starts against 0
    for (uint8_t& c : grid) c = 1;
    EXPECT_EQ(18 * 20 + 80 + 80, ScorePlacement(grid));
    for (uint8_t& c : grid) c = 0;
    grid[BoardIndex(0, 0)] = 2;
    EXPECT_EQ(16 * 10 + 79 + 79, ScorePlacement(grid));
    grid[BoardIndex(0, 0)] = 0;
    grid[BoardIndex(8, 8)] = 2;  // the last cell of both readings breaks one pair each
    EXPECT_EQ(16 * 10 + 80 + 80, ScorePlacement(grid));
}

TEST_F(ExamplePlayerTest, ASymmetricShapeIsPlacedWithoutATurn) {
    Game.held = MakeShape(8);  // the 2 by 2 square looks the same in every turn
    int x0 = -1, y0 = -1;
    ASSERT_TRUE(FindBestPlacement(&Game.held, &x0, &y0));
    EXPECT_EQ(7, x0);  // the bottom-right corner keeps most neighbours equal
    EXPECT_EQ(7, y0);
    EXPECT_EQ("##.. ##.. .... ....", ShapePicture(Game.held));  // turned four times, back as it was
}

TEST_F(ExamplePlayerTest, AShapeWhoseBestPlacementNeedsAHalfTurnIsTurnedTwice) {
    DrawBoard(Rows({{7, "111...111"}, {8, "1111.1111"}}));
    Game.dispensers[0] = MakeShape(4);  // .#.. ###. : upside down it closes both rows
    EXPECT_EQ(2, PlayOneShape());
    EXPECT_EQ(1, Game.examplePlacements);
    for (int x = 0; x < 9; ++x) {  // both rows closed and on their way out
        EXPECT_EQ(1, BoardAt(x, 7).removedContent);
        EXPECT_EQ(1, BoardAt(x, 8).removedContent);
    }
}

TEST_F(ExamplePlayerTest, ItChoosesTheOnlyFilledDispenserWithinTenSteps) {
    for (int round = 0; round < 50; ++round) {
        Game.thinkState = 0;
        for (Shape& d : Game.dispensers) d.present = 0;
        Game.dispensers[3] = MakeShape(2);
        int steps = 1;
        for (ExampleThink(); Game.thinkState == 0 && steps < 20; ExampleThink()) ++steps;
        EXPECT_LE(steps, 10);
        EXPECT_EQ(3, Game.chosenDispenser);
    }
    // A shape that fits nowhere is never chosen.
    DrawBoard(std::vector<std::string>(9, "123412341"));
    Game.thinkState = 0;
    for (int i = 0; i < 30; ++i) ExampleThink();
    EXPECT_EQ(0, Game.thinkState);
}

TEST_F(ExamplePlayerTest, AHeldShapeThatFitsNowhereKeepsBeingTurned) {
    // The board filled up while the pointer travelled: the example can only turn.
    DrawBoard(std::vector<std::string>(9, "123412341"));
    Game.held = MakeShape(2);
    Game.thinkState = 2;
    for (int step = 0; step < 6; ++step) {
        const GameMove move = ExampleThink();
        EXPECT_EQ(MoveTurnClockwise, move.kind);
        EXPECT_EQ(2, Game.thinkState);
        GamePlayMove(move);
    }
}

TEST_F(ExamplePlayerTest, ThinkingSpeedsUpBy8MillisecondsDownTo20) {
    Advance(1100);
    EXPECT_FALSE(ExampleThinkWhenDue());
    Advance(1);
    EXPECT_TRUE(ExampleThinkWhenDue());
    EXPECT_EQ(1092u, Game.thinkDelay);
    int steps = 1;
    while (Game.thinkDelay > 20) {
        Advance(Game.thinkDelay + 1);
        ASSERT_TRUE(ExampleThinkWhenDue());
        ++steps;
    }
    EXPECT_EQ(135, steps);
    Advance(21);
    EXPECT_TRUE(ExampleThinkWhenDue());
    EXPECT_EQ(20u, Game.thinkDelay);
}

TEST_F(ExamplePlayerTest, ThePointerGlidesInRestsFourFramesAndActsOnTheFifth) {
    ExamplePointer p{0, 300, 0};
    std::vector<int> xs;
    int frames = 0;
    while (!MovePointerTowards(&p, 100, 200) && frames < 100) {
        xs.push_back(p.x);
        ++frames;
    }
    EXPECT_EQ(16, xs[0]);  // a sixth of the way
    EXPECT_LT(std::abs(p.x - 100), 8);
    EXPECT_LT(std::abs(p.y - 200), 8);
    // The last five calls: four rests and the arrival.
    const int resting = 4;
    for (int i = 0; i < resting; ++i) EXPECT_EQ(xs[xs.size() - 1 - i], p.x);

    // At least 7 pixels a frame, and no travel within 8.
    p = ExamplePointer{10, 0, 0};
    MovePointerTowards(&p, 0, 0);
    EXPECT_EQ(3, p.x);
    p.wait = 0;
    EXPECT_TRUE(MovePointerTowards(&p, 0, 0));
}

TEST_F(ExamplePlayerTest, ThePointerTargetsWhereTheStylusWouldTouch) {
    const ExamplePointer p{50, 290, 0};
    Game.held = MakeShape(1);  // pivot (0, 1)
    struct Case {
        GameMove move;
        int tx, ty;
    } cases[] = {
        {{MoveTurnClockwise, 0, 0}, 50, 228},
        {{MoveDispenser, 2, 0}, 123, 296},
        {{MovePlace, 3, 5}, 24 * 4, 24 * 6 + 63},
        {{MoveTurnCounterClockwise, 0, 0}, 50, 290},
    };
    for (const Case& c : cases) {
        int tx = 0, ty = 0;
        ExampleMoveTarget(c.move, p, &tx, &ty);
        EXPECT_EQ(c.tx, tx) << int(c.move.kind);
        EXPECT_EQ(c.ty, ty) << int(c.move.kind);
    }
}

}  // namespace
