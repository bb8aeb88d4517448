// Keyboard play: the cursor's keys, its hand-over with the pointer, and its frames over the scene.
#include "scene/keyboard_play.h"

#include "scene/game_scene.h"
#include "scene/game_feedback.h"
#include "scene/scene_links.h"

KeyboardCursor Cursor;

namespace {

enum : int32_t {
    KeyPadDigit0 = 66,  // numeric pad 0..9
    KeyLetterE = KeyLetterA + ('E' - 'A'),
    KeyLetterQ = KeyLetterA + ('Q' - 'A'),
    KeyLetterX = KeyLetterA + ('X' - 'A'),
    KeyLetterZ = KeyLetterA + ('Z' - 'A'),
};

constexpr uint32_t CursorSwapPauseMs = 700;  // the rules refuse a second take or exchange this soon
constexpr int DispenserStripTop = 276;       // the dispensers' touch regions: 35 square, 41 apart
constexpr int DispenserStripLeft = 21;
constexpr int DispenserStripPitch = 41;
constexpr int DispenserStripSize = 35;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// The dispenser a digit key names (1..5 on the main keys or the numeric pad), or -1.
int DispenserOfKey(int key) {
    if (InRange(key, KeyDigit0 + 1, KeyDigit0 + 5)) return key - KeyDigit0 - 1;
    if (InRange(key, KeyPadDigit0 + 1, KeyPadDigit0 + 5)) return key - KeyPadDigit0 - 1;
    return -1;
}

bool Playing() {
    const GameSession& g = Game;
    return g.playerControlled && !g.ended && SceneCurrentScreen() == ScreenInGame;
}

// The filled part of the held shape, in its own cells.
void HeldExtent(int* left, int* top, int* right, int* bottom) {
    const Shape& s = Game.held;
    *left = *top = 3;
    *right = *bottom = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (s.cells[4 * x + y] == 0) continue;
            if (x < *left) *left = x;
            if (x > *right) *right = x;
            if (y < *top) *top = y;
            if (y > *bottom) *bottom = y;
        }
    if (*left > *right) *left = *right = *top = *bottom = 0;
}

// Keeps the pivot cell where the whole held shape lies on the board.
void ClampCursor() {
    KeyboardCursor& c = Cursor;
    int cx = c.cellX < 0 ? 0 : c.cellX > 8 ? 8 : c.cellX;
    int cy = c.cellY < 0 ? 0 : c.cellY > 8 ? 8 : c.cellY;
    const Shape& s = Game.held;
    if (s.present) {
        int left, top, right, bottom;
        HeldExtent(&left, &top, &right, &bottom);
        const int lowX = s.pivotX - left, highX = BoardSize - 1 - right + s.pivotX;
        const int lowY = s.pivotY - top, highY = BoardSize - 1 - bottom + s.pivotY;
        if (cx < lowX) cx = lowX;
        if (cx > highX) cx = highX;
        if (cy < lowY) cy = lowY;
        if (cy > highY) cy = highY;
    }
    // The pivot box itself never leaves the board, whatever the shape record holds.
    cx = cx < 0 ? 0 : cx > 8 ? 8 : cx;
    cy = cy < 0 ? 0 : cy > 8 ? 8 : cy;
    c.cellX = static_cast<int8_t>(cx);
    c.cellY = static_cast<int8_t>(cy);
}

// The keyboard takes over: the cursor starts where the pointer carried the shape.
void TakeControl() {
    KeyboardCursor& c = Cursor;
    if (c.inControl) return;
    c.inControl = true;
    if (!Game.held.present) {
        c.onGrid = false;
        return;
    }
    c.onGrid = true;
    const int px = PointerX(), py = PointerY();
    for (int x = 0; x < 9; ++x)
        if (px >= SceneCellLeft(x) && px < SceneCellLeft(x) + 24) c.cellX = static_cast<int8_t>(x);
    for (int y = 0; y < 9; ++y)
        if (py >= SceneCellTop(y) && py < SceneCellTop(y) + 24) c.cellY = static_cast<int8_t>(y);
    ClampCursor();
}

// Takes, exchanges or puts back with dispenser k, through the same pending action a
// touch of the dispenser makes. Within the rules' pause after a take it waits.
void AskDispenser(int k) {
    GameSession& g = Game;
    if (g.held.present && NowMs() - g.lastSwapTime < CursorSwapPauseMs) {
        Cursor.waitingSwap = static_cast<int8_t>(k);
        return;
    }
    if (PendingMove.kind != MoveNone) return;
    if (!g.held.present && !g.dispensers[k].present) {
        // An empty dispenser asks for a shape, as a tap on it does.
        ScenePlayMove(GameMove{MoveAskShape, static_cast<int8_t>(k), 0});
        return;
    }
    PendingMove = GameMove{MoveDispenser, static_cast<int8_t>(k), 0};
    Cursor.waitingSwap = -1;
    // What the exchange leaves in the hand came from k; a put back leaves nothing.
    Cursor.takenFrom = static_cast<int8_t>(g.dispensers[k].present ? k : -1);
    Cursor.dispenser = static_cast<int8_t>(k);
    Cursor.onGrid = g.dispensers[k].present;
    ClampCursor();
}

// Back where it came from when that dispenser is free, else into the first free one.
// False when every dispenser is full: the shape stays in the hand.
bool PutBack() {
    const int k = PutBackDispenser(Cursor.takenFrom);
    if (k < 0) return false;
    AskDispenser(k);
    return true;
}

void AskTurn(GameMoveKind turn) {
    if (Game.held.present && PendingMove.kind == MoveNone) PendingMove = GameMove{turn, 0, 0};
}

// Sets the held shape at the cursor, or refuses with the "bad" sound where it does not fit.
void AskPlace() {
    GameSession& g = Game;
    if (!g.held.present || PendingMove.kind != MoveNone) return;
    const GameMove place = ScenePlaceAt(Cursor.cellX, Cursor.cellY);
    if (!ShapeFitsAt(g.held, place.a, place.b)) {
        ScenePlaySound(GameSoundBad, GameSoundNormal);
        return;
    }
    PendingMove = place;
}

// Moves the cursor one step. Only a fresh press crosses between the grid and the
// strip: a held arrow stops at the grid's edge.
void MoveCursor(int dx, int dy, bool repeat) {
    KeyboardCursor& c = Cursor;
    if (!c.onGrid) {
        if (dy < 0 && Game.held.present && !repeat) {
            c.onGrid = true;
            c.cellY = 8;
            ClampCursor();
            return;
        }
        const int k = c.dispenser + dx;
        c.dispenser = static_cast<int8_t>(k < 0 ? 0 : k >= DispenserCount ? DispenserCount - 1 : k);
        return;
    }
    if (dy > 0 && c.cellY >= 8 && !repeat) {
        // Below the grid lies the strip: the held shape can go back or be exchanged there.
        c.onGrid = false;
        c.dispenser = static_cast<int8_t>(c.cellX * DispenserCount / BoardSize);
        return;
    }
    const int8_t oldX = c.cellX, oldY = c.cellY;
    c.cellX = static_cast<int8_t>(c.cellX + dx);
    c.cellY = static_cast<int8_t>(c.cellY + dy);
    ClampCursor();
    if (dy > 0 && c.cellX == oldX && c.cellY == oldY && !repeat) {
        // The shape already touches the bottom edge: the next step down is the strip.
        c.onGrid = false;
        c.dispenser = static_cast<int8_t>(c.cellX * DispenserCount / BoardSize);
    }
}

// The presses the other in-game screens take: the menu's buttons walked and pressed,
// Return or Space going on from the pause, and ending the example game as a tap does.
bool OtherScreenKey(const InputEvent& event) {
    if (event.type != InputPress) return false;
    const int screen = SceneCurrentScreen();
    const int key = event.code;
    const bool go = key == KeyReturn || key == KeyReturnAlt || key == KeySelect;
    if (screen == ScreenInGameMenu) {
        OfferButtonKey(event);    // the menu's run takes the press
        return key != KeyEscape;  // Escape's release closes the menu, as it always did
    }
    if (screen == ScreenPaused && go) {
        SwitchScreen(ScreenPaused, 0, true);
        return true;
    }
    const GameSession& g = Game;
    if (screen == ScreenInGame && go && !g.playerControlled && !g.ended) {
        Cursor.exampleEndAsked = true;
        return true;
    }
    return false;
}

}  // namespace

void KeyboardPlayReset() {
    Cursor = KeyboardCursor{};
    Cursor.padsRemovedSeen = Shell.padsRemoved;
    Cursor.lastPointerX = PointerX();
    Cursor.lastPointerY = PointerY();
}

bool KeyboardPlayKey(const InputEvent& event) {
    KeyboardCursor& c = Cursor;
    const int key = event.code;
    if (key < 0 || key >= KeyCount) return false;
    if (event.type == InputRelease) {
        // Kept on every in-game screen, so that a key let go in the pause is not taken
        // for an auto-repeat when it is pressed again in play.
        c.keyHeld[key] = false;
        const bool swallowed = c.keySwallowed[key];
        c.keySwallowed[key] = false;
        return swallowed;
    }
    if (!Playing()) return OtherScreenKey(event);
    if (event.type != InputPress) return false;
    // Auto-repeat moves the cursor on, but never takes, places or turns twice.
    const bool repeat = c.keyHeld[key] && Input.keyDown[key];
    c.keyHeld[key] = true;
    const GameSession& g = Game;
    const bool arrow = key == KeyLeft || key == KeyRight || key == KeyUp || key == KeyDown;
    // A shape the pointer carries keeps turning with the arrows, on their release.
    if (arrow && g.held.present && !c.inControl) return false;

    bool taken = true;
    const int k = DispenserOfKey(key);
    if (k >= 0) {
        TakeControl();
        if (!repeat) AskDispenser(k);
    } else if (arrow) {
        TakeControl();
        MoveCursor(key == KeyLeft ? -1 : key == KeyRight ? 1 : 0, key == KeyUp ? -1 : key == KeyDown ? 1 : 0, repeat);
    } else if (key == KeyLetterZ || key == KeyLetterQ || key == KeyLetterX || key == KeyLetterE) {
        if (!repeat) AskTurn(key == KeyLetterZ || key == KeyLetterQ ? MoveTurnCounterClockwise : MoveTurnClockwise);
    } else if (key == KeyReturn || key == KeyReturnAlt || key == KeySelect) {
        const bool shown = c.inControl;
        TakeControl();
        if (shown && !repeat) {
            if (c.onGrid && g.held.present)
                AskPlace();
            else
                AskDispenser(c.dispenser);
        }
    } else if (key == KeyEscape && c.inControl && g.held.present && PutBackDispenser(c.takenFrom) >= 0) {
        // With every dispenser full the shape cannot go back: Escape opens the menu then.
        if (!repeat) PutBack();
    } else {
        taken = false;
    }
    if (taken) c.keySwallowed[key] = true;
    return taken;
}

bool KeyboardPlayTakeExampleEnd() {
    const bool asked = Cursor.exampleEndAsked;
    Cursor.exampleEndAsked = false;
    return asked;
}

bool KeyboardPlayChar(uint8_t code) {
    if (code != 8 || !Playing() || !Cursor.inControl || !Game.held.present) return false;
    if (!PutBack()) ScenePlaySound(GameSoundBad, GameSoundNormal);
    return true;
}

int PutBackDispenser(int from) {
    const GameSession& g = Game;
    if (from >= 0 && from < DispenserCount && !g.dispensers[from].present) return from;
    for (int i = 0; i < DispenserCount; ++i)
        if (!g.dispensers[i].present) return i;
    return -1;
}

void KeyboardPlayFrame() {
    KeyboardCursor& c = Cursor;
    const GameSession& g = Game;
    const int px = PointerX(), py = PointerY();
    if (px != c.lastPointerX || py != c.lastPointerY || Input.buttonDown[0] || Input.buttonDown[2]) {
        c.inControl = false;
        c.waitingSwap = -1;
    }
    c.lastPointerX = static_cast<int16_t>(px);
    c.lastPointerY = static_cast<int16_t>(py);
    if (!c.inControl) return;
    if (!g.held.present) c.onGrid = false;
    ClampCursor();
    if (c.waitingSwap >= 0 && PendingMove.kind == MoveNone && NowMs() - g.lastSwapTime >= CursorSwapPauseMs)
        AskDispenser(c.waitingSwap);
}

bool KeyboardPlayPadRemoved() {
    if (Shell.padsRemoved == Cursor.padsRemovedSeen) return false;
    Cursor.padsRemovedSeen = Shell.padsRemoved;
    return true;
}

void KeyboardPlayCarryPoint(int* x, int* y) {
    const KeyboardCursor& c = Cursor;
    if (!c.inControl || !Game.held.present) return;
    if (c.onGrid) {
        *x = SceneCellLeft(c.cellX) + 12;
        *y = SceneCellTop(c.cellY) + 12;
    } else {
        *x = DispenserStripLeft + DispenserStripPitch * c.dispenser + DispenserStripSize / 2;
        *y = DispenserStripTop + DispenserStripSize / 2;
    }
}

bool CarryInUpperHalf() {
    int x = PointerX(), y = PointerY();
    KeyboardPlayCarryPoint(&x, &y);
    return y < SceneCellTop(4) + 12;
}

void KeyboardPlayDrawCursor() {
    const KeyboardCursor& c = Cursor;
    if (!c.inControl || !Playing()) return;
    const Colour fitColour = ColourWhite;
    const Colour refuseColour = ColourFromRGB(255, 70, 60);
    const Shape& s = Game.held;
    if (!c.onGrid || !s.present) {
        const int left = DispenserStripLeft + DispenserStripPitch * c.dispenser - 2;
        FrameRect(left, DispenserStripTop - 2, left + DispenserStripSize + 4,
                  DispenserStripTop + DispenserStripSize + 2, 2, fitColour, DrawSolid, -1);
        return;
    }
    const int x0 = c.cellX - s.pivotX, y0 = c.cellY - s.pivotY;
    const Colour colour = ShapeFitsAt(s, x0, y0) ? fitColour : refuseColour;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (s.cells[4 * x + y] == 0) continue;
            const int bx = x0 + x, by = y0 + y;
            if (bx < 0 || bx >= BoardSize || by < 0 || by >= BoardSize) continue;
            const int left = SceneCellLeft(bx), top = SceneCellTop(by);
            FrameRect(left + 1, top + 1, left + 22, top + 22, 2, colour, DrawSolid, -1);
        }
}
