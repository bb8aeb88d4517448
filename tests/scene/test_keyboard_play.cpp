// Keyboard play: the cursor keeps a carried shape on the board, puts it back where there is
// room, never acts twice for one press, and hands over to the pointer without losing the shape.
#include <vector>

#include "rules/game_play.h"
#include "rules/move_rules.h"
#include "scene/keyboard_play.h"
#include "scene_fixture.h"

namespace {

std::vector<int> Sounds;
void RecordSound(int slot, int) { Sounds.push_back(slot); }

class KeyboardPlayTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneSoundsRoute(RecordSound);
        Sounds.clear();
        Screens.currentScreen = ScreenInGame;
        Game.playerControlled = true;
        RegisterInGameTouchRegions();
        InputReset();
        KeyboardPlayReset();
        Advance(5000);  // well clear of the rules' pause after a take
    }
    // A press of a virtual key as the window delivers it (a second one is an auto-repeat).
    static void Press(uint32_t vk) {
        OnKeyDown(vk);
        HandleGameKeys();
    }
    static void Release(uint32_t vk) {
        OnKeyUp(vk);
        HandleGameKeys();
    }
    static void Tap(uint32_t vk) {
        Press(vk);
        Release(vk);
        ScenePlayPending();
        KeyboardPlayFrame();
    }
    // A straight line of four boxes down the shape's first column.
    static void MakeLine(Shape& s) {
        MakeSingleBox(s);
        for (int y = 1; y < 4; ++y) s.cells[ShapeIndex(0, y)] = 1;
        s.height = 4;
        ShapeFindPivot(&s);
    }
    // Every box of the held shape at the cursor lies on the board.
    static bool HeldOnBoard() {
        const Shape& s = Game.held;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                if (!s.cells[ShapeIndex(x, y)]) continue;
                const int bx = Cursor.cellX - s.pivotX + x, by = Cursor.cellY - s.pivotY + y;
                if (bx < 0 || bx > 8 || by < 0 || by > 8) return false;
            }
        return true;
    }
    static void PutInDispenser(int k) { MakeSingleBox(Game.dispensers[k]); }
    static int Count(int slot) {
        int n = 0;
        for (int s : Sounds) n += s == slot;
        return n;
    }
};

TEST_F(KeyboardPlayTest, TheCarriedShapeStaysOnTheBoardAtEveryEdgeAndThroughTurns) {
    MakeLine(Game.dispensers[1]);
    Tap('2');
    ASSERT_TRUE(Game.held.present);
    ASSERT_TRUE(Cursor.inControl && Cursor.onGrid);
    struct Walk {
        uint32_t vk;
        int times;
    };
    const Walk walks[] = {{0x26, 12}, {0x25, 12}, {0x27, 12}, {0x28, 3}};
    for (const Walk& w : walks)
        for (int i = 0; i < w.times; ++i) {
            Press(w.vk);  // held down: auto-repeats
            ASSERT_TRUE(HeldOnBoard()) << "key " << w.vk << " step " << i;
        }
    for (const Walk& w : walks) Release(w.vk);
    EXPECT_TRUE(Cursor.onGrid) << "a held arrow stops at the grid's edge";
    // Turned flat at the right edge, then upright again: the cursor moves in to keep it on.
    for (uint32_t vk : {'X', 'Z', 'E', 'Q'}) {
        Tap(vk);
        EXPECT_TRUE(HeldOnBoard()) << "after turning with " << char(vk);
    }
    EXPECT_TRUE(Game.turnedOnce);
    // A fresh Down at the bottom edge steps onto the strip, Up back onto the grid.
    Tap(0x28);
    for (int i = 0; i < 9 && Cursor.onGrid; ++i) Tap(0x28);
    EXPECT_FALSE(Cursor.onGrid);
    Tap(0x26);
    EXPECT_TRUE(Cursor.onGrid);
    EXPECT_TRUE(Game.held.present);
}

// Each of the keys 1 to 5, on the main keys and on the numeric pad, takes the shape of its
// own dispenser and no other, with every dispenser full.
TEST_F(KeyboardPlayTest, EachDigitKeyTakesItsOwnDispenser) {
    for (uint32_t firstKey : {uint32_t('1'), uint32_t(0x61)}) {  // '1' and the pad's 1
        for (int k = 0; k < 5; ++k) {
            for (int d = 0; d < 5; ++d) {
                PutInDispenser(d);
                Game.dispensers[d].colour = static_cast<int8_t>(d);
            }
            Advance(1000);
            Tap(firstKey + static_cast<uint32_t>(k));
            ASSERT_TRUE(Game.held.present) << "key " << k + 1 << " of " << firstKey;
            EXPECT_EQ(Game.held.colour, k) << "key " << k + 1 << " took the wrong shape";
            for (int d = 0; d < 5; ++d)
                EXPECT_EQ(Game.dispensers[d].present, d != k) << "key " << k + 1 << ", dispenser " << d + 1;
            Game.held.present = false;
        }
    }
    // Walking the strip (the arrows, as the pad's d-pad sends them) and Return (the pad's A)
    // takes the dispenser the cursor stands on.
    for (int k = 0; k < 5; ++k) {
        KeyboardPlayReset();
        for (int d = 0; d < 5; ++d) {
            PutInDispenser(d);
            Game.dispensers[d].colour = static_cast<int8_t>(d);
        }
        Advance(1000);
        Tap(0x0D);  // the first Return shows the cursor on the strip
        for (int i = 0; i < 5; ++i) Tap(0x25);
        for (int i = 0; i < (k == 4 ? 7 : k); ++i) Tap(0x27);  // past the last one stays on it
        Tap(0x0D);
        ASSERT_TRUE(Game.held.present) << "strip place " << k + 1;
        EXPECT_EQ(Game.held.colour, k) << "strip place " << k + 1 << " took the wrong shape";
        Game.held.present = false;
    }
}

TEST_F(KeyboardPlayTest, PutBackFindsRoomOrRefuses) {
    PutInDispenser(3);
    Tap('4');
    ASSERT_TRUE(Game.held.present);
    PutInDispenser(3);  // a new shape was dealt where it came from
    Advance(1000);
    Tap(0x1B);  // Escape
    EXPECT_FALSE(Game.held.present);
    EXPECT_TRUE(Game.dispensers[0].present) << "into the first free dispenser";
    // With every dispenser full it stays in the hand, with the refusal sound.
    for (int k = 0; k < 5; ++k) PutInDispenser(k);
    HoldSingleBox();
    Cursor.takenFrom = 2;
    Sounds.clear();
    OnChar(8);  // Backspace puts back too (and does not undo)
    HandleGameKeys();
    ScenePlayPending();
    EXPECT_TRUE(Game.held.present);
    EXPECT_EQ(Count(GameSoundBad), 1);
    EXPECT_EQ(Screens.currentScreen, ScreenInGame) << "Escape while carrying never opens the menu";
}

TEST_F(KeyboardPlayTest, AnAutoRepeatStormActsOnce) {
    PutInDispenser(2);
    Press(0x0D);  // the first Return shows the cursor on the strip
    for (int i = 0; i < 30; ++i) Press(0x0D);
    ScenePlayPending();
    KeyboardPlayFrame();
    ASSERT_FALSE(Game.held.present) << "Return held down never takes";
    Release(0x0D);
    Tap(0x0D);
    ASSERT_TRUE(Game.held.present);
    const int placed = Game.shapesPlaced;
    for (int i = 0; i < 40; ++i) {
        Press(0x29);  // Space held down
        ScenePlayPending();
        KeyboardPlayFrame();
    }
    EXPECT_EQ(Game.shapesPlaced, placed + 1);
    EXPECT_FALSE(Game.held.present) << "and the repeats did not take the next shape";
    Release(0x29);
}

TEST_F(KeyboardPlayTest, RefusedWhereItDoesNotFitAndHandedToThePointerWhole) {
    PutInDispenser(0);
    Tap('1');
    Game.board.cells[BoardIndex(Cursor.cellX, Cursor.cellY)].content = 3;
    Tap(0x29);
    EXPECT_TRUE(Game.held.present);
    EXPECT_EQ(Count(GameSoundBad), 1);
    // The mouse moves: the pointer carries the same shape, and the arrows turn it again.
    OnPointerMove(100, 100, false, false);
    KeyboardPlayFrame();
    EXPECT_FALSE(Cursor.inControl);
    int x = 100, y = 100;
    KeyboardPlayCarryPoint(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    Game.held.turnSteps = 3;
    Press(0x27);
    Release(0x27);
    EXPECT_EQ(Game.held.turnSteps, 1) << "Right turns a pointer-carried shape on its release";
    // Return takes it back for the keyboard, at the cell under the pointer.
    Tap(0x0D);
    EXPECT_TRUE(Cursor.inControl);
    EXPECT_EQ(Cursor.cellX, 3);
    EXPECT_EQ(Cursor.cellY, 2);
    EXPECT_TRUE(Game.held.present);
}

}  // namespace
