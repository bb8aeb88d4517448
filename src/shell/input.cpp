/*
 * Turns the shell's key, character and pointer notifications into events that the game takes out
 * when it is ready. The On... handlers update the shared Input state (what is down, since when,
 * where the pointer is) and push into three separate ring queues, which the Pop... functions drain
 * in arrival order. Clearing a queue leaves the held keys and buttons as they are, so a later
 * release is still reported. Pointer positions are brought to video coordinates using Display's
 * sizes. The touch regions are a separate heap table: set its size, allocate it, then define
 * regions and hit-test them.
 */
#include "shell/input.h"

#include "core/text_bytes.h"

#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "shell/display.h"

InputState Input;

namespace {

// The key map, filled once at process start. Index 78 repeats Return's 0x0D,
// so the highest-index rule makes Return arrive as 78.
struct KeyMapBuilder {
    // Positions in this table are the key codes the events carry, and InputModifiers tests 8, 9
    // and 108 to 111 by number. Inserting an entry shifts all that follow, so those tests would
    // have to move with it.
    KeyMapBuilder() {
        static const uint8_t head[] = {0x01, 0x02, 0x03, 0x04, 0xC2, 0x09, 0x0C, 0x0D, 0x10,
                                       0x11, 0x12, 0xC3, 0x14, 0x1B, 0xC1, 0x21, 0x22, 0x23,
                                       0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2D, 0x2E, 0xC4};
        int i = 0;
        for (uint8_t code : head) KeyMap[i++] = code;
        for (uint8_t c = 0x30; c <= 0x39; ++c) KeyMap[i++] = c;  // 27..36
        for (uint8_t c = 0x41; c <= 0x5A; ++c) KeyMap[i++] = c;  // 37..62
        for (uint8_t c = 0x5B; c <= 0x5D; ++c) KeyMap[i++] = c;  // 63..65
        for (uint8_t c = 0x60; c <= 0x69; ++c) KeyMap[i++] = c;  // 66..75
        KeyMap[i++] = 0x6A;
        KeyMap[i++] = 0x6B;
        KeyMap[i++] = 0x0D;  // 78: Return again
        KeyMap[i++] = 0x6D;
        KeyMap[i++] = 0x6E;
        KeyMap[i++] = 0x6F;
        for (uint8_t c = 0x70; c <= 0x87; ++c) KeyMap[i++] = c;  // 82..105
        KeyMap[i++] = 0x90;
        KeyMap[i++] = 0x91;
        for (uint8_t c = 0xA0; c <= 0xA5; ++c) KeyMap[i++] = c;  // 108..113
        static const uint8_t tail[] = {0xBD, 0xBB, 0xDB, 0xDD, 0xBA, 0xC0, 0xC5, 0xBC, 0xBE, 0xBF, 0xDE, 0xDC};
        for (uint8_t code : tail) KeyMap[i++] = code;  // 114..125
    }
};

bool ValidRegion(int index) { return Input.regions && index >= 0 && index < Input.regionCount; }

// Limits while the value is still an int; narrowing first could wrap a large coordinate to a wrong
// one inside the range.
int16_t Clamp16(int v, int low, int high) { return static_cast<int16_t>(v > high ? high : (v < low ? low : v)); }

}  // namespace

uint8_t KeyMap[KeyCount];
static KeyMapBuilder keyMapBuilder;

// The region table is heap memory owned by Input, so its pointer and sizes are carried across the
// reset; overwriting the pointer would leak the table.
void InputReset() {
    TouchRegion* regions = Input.regions;
    const int32_t count = Input.regionCount;
    const int32_t size = Input.regionSize;
    Input = InputState{};
    Input.regions = regions;
    Input.regionCount = count;
    Input.regionSize = size;
}

// Scans to the end without stopping so that the last match wins: 0x0D sits at 7 and at 78, and 78
// is returned.
int KeyIndexFromVirtualKey(uint32_t code) {
    int found = KeyUnmapped;
    for (int i = 0; i < KeyCount; ++i)
        if (KeyMap[i] == code) found = i;
    return found;
}

// Shift and Control each have a general entry (8, 9) and separate left and right entries (108 to
// 111); any of them being down sets the flag.
int16_t InputModifiers() {
    const bool* down = Input.keyDown;
    int16_t m = 0;
    if (down[8] || down[108] || down[109]) m |= ModifierShift;
    if (down[9] || down[110] || down[111]) m |= ModifierControl;
    return m;
}

// Read and write positions are equal both when the queue is empty and when it is full, so the type
// of the slot at the write position tells the two apart.
void EventQueuePush(EventQueue* queue, const InputEvent& event) {
    if (event.type == InputNone) return;
    InputEvent& slot = queue->slots[queue->write];
    if (slot.type != InputNone) return;  // full: the newest is dropped
    slot = event;
    queue->write = (queue->write + 1) % EventQueueSlots;
}

InputEvent EventQueuePop(EventQueue* queue) {
    InputEvent& slot = queue->slots[queue->read];
    InputEvent out = slot;
    if (out.type != InputNone) {
        // Resetting the slot is what frees it for EventQueuePush. On an empty queue nothing moves,
        // and the caller gets an event of type InputNone.
        slot = InputEvent{};
        queue->read = (queue->read + 1) % EventQueueSlots;
    }
    return out;
}

void OnKeyDown(uint32_t code) {
    const int index = KeyIndexFromVirtualKey(code);
    if (index == KeyUnmapped) return;
    InputEvent e;
    e.code = index;
    e.type = InputPress;
    // Taken before this key is marked down, so the first press of Shift does not carry the Shift
    // flag itself, while its repeats do.
    e.modifiers = InputModifiers();
    // A held key keeps its first down time; each repeat is another press.
    if (!Input.keyDown[index]) {
        Input.keyDown[index] = true;
        Input.keyDownTime[index] = NowMs();
    }
    EventQueuePush(&Input.keys, e);
}

void OnKeyUp(uint32_t code) {
    const int index = KeyIndexFromVirtualKey(code);
    // A release with no recorded press is ignored, as there would be no start time to measure
    // from.
    if (index == KeyUnmapped || !Input.keyDown[index]) return;
    InputEvent e;
    e.code = index;
    // Measured from the first press, not the last repeat: down at 1000, repeated at 1500 and up at
    // 1800 gives 800.
    e.duration = static_cast<int32_t>(NowMs() - Input.keyDownTime[index]);
    Input.keyDownTime[index] = 0;
    Input.keyDown[index] = false;
    e.type = InputRelease;
    e.modifiers = InputModifiers();
    EventQueuePush(&Input.keys, e);
}

void OnChar(uint32_t code) {
    if (code > 0x10FFFF) return;
    InputEvent e;
    e.code = static_cast<int32_t>(code);
    e.type = InputPress;
    EventQueuePush(&Input.chars, e);
}

void OnPointerMove(int x, int y, bool relative, bool smooth) {
    if (Display.logicalWidth != Display.videoWidth && Display.videoWidth) {
        // With a logical width of 640 and a video width of 320 the factor is 2, so x = 500 becomes
        // 250. Relative movements are scaled the same way.
        const float factor = static_cast<float>(Display.logicalWidth) / static_cast<float>(Display.videoWidth);
        if (factor > 0) x = static_cast<int>(static_cast<float>(x) / factor);
    }
    if (Display.logicalHeight != Display.videoHeight && Display.videoHeight) {
        const float factor = static_cast<float>(Display.logicalHeight) / static_cast<float>(Display.videoHeight);
        if (factor > 0) y = static_cast<int>(static_cast<float>(y) / factor);
    }
    int nx, ny;
    if (relative) {
        Input.pointerDx = static_cast<int16_t>(x);
        Input.pointerDy = static_cast<int16_t>(y);
        nx = Input.pointerX + x;
        ny = Input.pointerY + y;
    } else {
        if (smooth) {
            // Halfway between the old and new positions: from 100, a report of 200 moves the
            // pointer to 150 with a delta of 50.
            x = (x + Input.pointerX) >> 1;
            y = (y + Input.pointerY) >> 1;
        }
        Input.pointerDx = static_cast<int16_t>(x - Input.pointerX);
        Input.pointerDy = static_cast<int16_t>(y - Input.pointerY);
        nx = x;
        ny = y;
    }
    // Only the position is limited; the delta keeps the full movement. At 310 in a 320-wide
    // picture, a relative move of 20 stops at 319 while pointerDx stays 20.
    Input.pointerX = Clamp16(nx, 0, Display.videoWidth > 0 ? Display.videoWidth - 1 : 0);
    Input.pointerY = Clamp16(ny, 0, Display.videoHeight > 0 ? Display.videoHeight - 1 : 0);
}

void OnPointerDown(int button, bool fromMouse) {
    if (button < 0 || button >= PointerButtons) return;
    InputEvent e;
    e.code = button;
    e.type = InputPress;
    e.x = Input.pointerX;
    e.y = Input.pointerY;
    e.modifiers = static_cast<int16_t>(InputModifiers() | (fromMouse ? ModifierMouse : 0));
    // As with keys, a repeated press queues another event but keeps the first down time.
    if (!Input.buttonDown[button]) {
        Input.buttonDown[button] = true;
        Input.buttonDownTime[button] = NowMs();
    }
    EventQueuePush(&Input.pointer, e);
}

void OnPointerUp(int button, bool fromMouse) {
    if (button < 0 || button >= PointerButtons || !Input.buttonDown[button]) return;
    Input.buttonDown[button] = false;
    InputEvent e;
    e.code = button;
    e.duration = static_cast<int32_t>(NowMs() - Input.buttonDownTime[button]);
    e.type = InputRelease;
    e.x = Input.pointerX;
    e.y = Input.pointerY;
    e.modifiers = static_cast<int16_t>(InputModifiers() | (fromMouse ? ModifierMouse : 0));
    EventQueuePush(&Input.pointer, e);
}

InputEvent PopKeyEvent() { return EventQueuePop(&Input.keys); }
InputEvent PopPointerEvent() { return EventQueuePop(&Input.pointer); }

uint32_t PopChar() {
    const InputEvent e = EventQueuePop(&Input.chars);
    return e.type == InputNone ? 0 : static_cast<uint32_t>(e.code);
}

void ClearKeyEvents() { Input.keys = EventQueue{}; }
void ClearPointerEvents() { Input.pointer = EventQueue{}; }
void ClearCharEvents() { Input.chars = EventQueue{}; }

// Returns false only for Return, which ends the edit and is not stored. Backspace, '=' and '\'
// remove the last character, so the latter two cannot be typed.
bool EditTextChar(char* text, int maximum, uint32_t c) {
    if (!text) return true;
    const size_t length = std::strlen(text);
    if (c == 0x08 || c == '=' || c == '\\') {
        text[Utf8DropLast(text)] = '\0';
    } else if (c == 0x0D) {
        return false;
    } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF &&
               !(c >= 0xD800 && c <= 0xDFFF) && static_cast<int>(Utf8Length(text)) < maximum) {
        const int n = Utf8Encode(c, text + length);
        text[length + static_cast<size_t>(n)] = '\0';
    }
    return true;
}

int16_t PointerX() { return Input.pointerX; }
int16_t PointerY() { return Input.pointerY; }

// Has no effect while a table exists; the size can change only before allocation or after
// TouchRegionsFree.
void TouchRegionsSetSize(int32_t count) {
    if (!Input.regions) Input.regionSize = count;
}

void TouchRegionsAllocate() {
    if (Input.regions || Input.regionSize <= 0) return;
    // Zeroed memory makes every region start inactive. If allocation fails the count stays 0, and
    // the region functions then do nothing.
    Input.regions = static_cast<TouchRegion*>(std::calloc(static_cast<size_t>(Input.regionSize), sizeof(TouchRegion)));
    Input.regionCount = Input.regions ? Input.regionSize : 0;
}

void TouchRegionsFree() {
    std::free(Input.regions);
    Input.regions = nullptr;
    Input.regionCount = 0;
    // The size is forgotten too, so TouchRegionsSetSize must be called again before the next
    // allocation.
    Input.regionSize = 0;
}

void DefineTouchRegion(int index, int x, int y, int width, int height) {
    if (!ValidRegion(index)) return;
    TouchRegion& r = Input.regions[index];
    r.rect = Rect{x, y, x + width, y + height};
    r.active = true;
}

void DeactivateTouchRegion(int index) {
    if (ValidRegion(index)) Input.regions[index].active = false;
}

void DeactivateAllTouchRegions() {
    for (int i = 0; Input.regions && i < Input.regionCount; ++i) Input.regions[i].active = false;
}

// All four edges count as inside: x = 10 with width 20 is hit from 10 through 30. Where regions
// overlap, the lowest index wins, or the highest with wantLast; -1 means no hit.
int16_t HitTouchRegion(int x, int y, bool wantLast) {
    int16_t hit = -1;
    for (int i = 0; Input.regions && i < Input.regionCount; ++i) {
        const TouchRegion& r = Input.regions[i];
        if (r.active && r.rect.left <= x && x <= r.rect.right && r.rect.top <= y && y <= r.rect.bottom) {
            if (!wantLast) return static_cast<int16_t>(i);
            hit = static_cast<int16_t>(i);
        }
    }
    return hit;
}

int16_t HitTouchRegionAtPointer(bool wantLast) { return HitTouchRegion(Input.pointerX, Input.pointerY, wantLast); }
