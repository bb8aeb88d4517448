// Input: three ten-slot event queues fed by window messages, key and pointer state, touch regions and a line editor.
#pragma once

#include <cstdint>

// Event types.
enum : int16_t {
    InputNone = 0,  // an empty slot, or what an empty queue pops
    InputPress = 1,
    InputRelease = 2,
};

// Modifier bits of an event.
enum : int16_t {
    ModifierShift = 1,
    ModifierControl = 4,
    ModifierMouse = 0x100,  // pointer events only: the press or release came from a mouse
};

enum : int32_t {
    KeyCount = 126,      // KeyIndex 0..125
    KeyUnmapped = 127,   // a virtual-key code that is not in the key map
    PointerButtons = 7,  // pointer buttons 0..6 (0 the stylus)
    EventQueueSlots = 10,
};

// Well-known KeyIndex values. The Return key always arrives as KeyReturn (78);
// KeyReturnAlt (7) holds the same code at a lower index, so test both.
enum : int32_t {
    KeyTab = 5,
    KeyReturnAlt = 7,
    KeyShift = 8,
    KeyControl = 9,
    KeyEscape = 13,
    KeyLeft = 19,
    KeyUp = 20,
    KeyRight = 21,
    KeyDown = 22,
    KeySelect = 23,   // the handheld's action key; the desktop hosts send Space as this key
    KeyDigit0 = 27,   // 27..36 digits 0..9
    KeyLetterA = 37,  // 37..62 letters A..Z
    KeyReturn = 78,
    KeyF1 = 82,  // 82..105 F1..F24
};

// One event (16 bytes).
struct InputEvent {
    int32_t code = 0;      // KeyIndex, pointer button, or character code
    int32_t duration = 0;  // ms held, on releases
    int16_t type = InputNone;
    int16_t modifiers = 0;  // at the time of the event; 0 on characters
    int16_t x = 0;          // pointer position on pointer events
    int16_t y = 0;
};
static_assert(sizeof(InputEvent) == 16, "InputEvent is a 16-byte record");

// A ring of ten events; a slot of type 0 is free, so a full ring drops new events.
struct EventQueue {
    int32_t write = 0;
    int32_t read = 0;
    InputEvent slots[EventQueueSlots];
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct TouchRegion {
    Rect rect;
    bool active = false;
};

// The input layer's process-wide state.
// The kind of device the player used last.
enum InputDevice : uint8_t {
    InputDeviceMouse = 0,
    InputDeviceKeyboard = 1,
    InputDevicePad = 2,
    InputDeviceTouch = 3,  // a finger, a pen or the handheld's stylus
};

struct InputState {
    EventQueue keys;
    EventQueue pointer;
    EventQueue chars;
    int16_t pointerX = 0;  // in back-buffer pixels, always inside it
    int16_t pointerY = 0;
    int16_t pointerDx = 0;  // the last movement
    int16_t pointerDy = 0;
    bool buttonDown[PointerButtons] = {};
    uint32_t buttonDownTime[PointerButtons] = {};
    uint32_t keyDownTime[KeyCount] = {};  // NowMs when the key went down, 0 while up
    bool keyDown[KeyCount] = {};          // the key is down (a key can go down at NowMs 0)
    TouchRegion* regions = nullptr;       // the touch-region table, or null
    int32_t regionCount = 0;              // entries in the table
    int32_t regionSize = 0;               // size to allocate (set before allocation)
    InputDevice lastDevice = InputDeviceMouse;  // set by every key or pointer button going down
};
extern InputState Input;

// The virtual-key code of every KeyIndex.
extern uint8_t KeyMap[KeyCount];

// Clears queues, key and pointer state (the touch-region table is kept).
void InputReset();

// The KeyIndex of a virtual-key code (the highest index holding it), or KeyUnmapped.
int KeyIndexFromVirtualKey(uint32_t code);
// Current modifier bits (Shift and Control from the key state).
int16_t InputModifiers();

// Message handlers, called by the shell's window procedure.
void OnKeyDown(uint32_t code);
void OnKeyUp(uint32_t code);
void OnChar(uint32_t code);
void OnPointerMove(int x, int y, bool relative, bool smooth);
// fromMouse marks the event with ModifierMouse (a mouse, not a stylus or touch).
void OnPointerDown(int button, bool fromMouse = false);
void OnPointerUp(int button, bool fromMouse = false);

// Queue reads: the oldest event, or an event of type 0 when the queue is empty.
InputEvent PopKeyEvent();
InputEvent PopPointerEvent();
// The oldest character (a Unicode code point), or 0 when none waits.
uint32_t PopChar();
void ClearKeyEvents();
void ClearPointerEvents();
void ClearCharEvents();
// Pushes an event onto a queue; type 0 is ignored, a full queue drops it.
void EventQueuePush(EventQueue* queue, const InputEvent& event);
InputEvent EventQueuePop(EventQueue* queue);

// The line editor: one typed character into text, UTF-8 in a buffer of at least
// 4 x maximum + 1 bytes, zero-terminated. Backspace, '=' and '\' delete the last
// character (all of its bytes); any other character from U+0020 on, but DEL, the
// C1 controls and what is no character, is appended while the text holds fewer
// than maximum characters; others do nothing. Returns false for a Return (the
// entry is complete), true otherwise.
bool EditTextChar(char* text, int maximum, uint32_t c);

int16_t PointerX();
int16_t PointerY();

// The touch-region table. The size is taken only while no table exists.
void TouchRegionsSetSize(int32_t count);
// Allocates the table (all inactive); with a size of 0 or a failed allocation it stays empty.
void TouchRegionsAllocate();
// Frees the table and sets its size to 0.
void TouchRegionsFree();
// Region index := (x, y, x + width, y + height), active. An invalid index is ignored.
void DefineTouchRegion(int index, int x, int y, int width, int height);
void DeactivateTouchRegion(int index);
void DeactivateAllTouchRegions();
// The first active region containing (x, y), edges included, or with wantLast
// the highest-numbered one; -1 when none.
int16_t HitTouchRegion(int x, int y, bool wantLast);
int16_t HitTouchRegionAtPointer(bool wantLast);
