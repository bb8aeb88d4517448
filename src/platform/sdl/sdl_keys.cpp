/*
 * Turns SDL key codes into virtual-key codes and SDL's UTF-8 text into character codes, both for
 * the input translation in sdl_input.cpp. A key is looked up first in a table of contiguous
 * ranges, then in a table of single keys. Text is decoded in one pass into the caller's array.
 * Neither function keeps state between calls.
 */
#include "platform/sdl/sdl_keys.h"

#include <cstddef>

namespace {

// Runs of keys whose codes run on together.
struct KeyRun {
    SDL_Keycode first, last;
    uint32_t code;  // the first key's
};
// SDL numbers keypad 0 after keypad 9, so it cannot join the 1 to 9 run and stands in KeyCodes.
constexpr KeyRun KeyRuns[] = {
    {SDLK_a, SDLK_z, 'A'},      {SDLK_0, SDLK_9, '0'},        {SDLK_F1, SDLK_F12, 0x70},
    {SDLK_F13, SDLK_F24, 0x7C}, {SDLK_KP_1, SDLK_KP_9, 0x61},
};

struct KeyCode {
    SDL_Keycode key;
    uint32_t code;
};
// Space is the desktop's action key: it presses menu buttons and places shapes as the
// handheld's Select key did (its character still types a space).
constexpr KeyCode KeyCodes[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_CLEAR, 0x0C},       {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_RETURN2, 0x0D},      {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},
    {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x29},
    {SDLK_PAGEUP, 0x21},       {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},         {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},       {SDLK_DOWN, 0x28},
    {SDLK_SELECT, 0x29},       {SDLK_INSERT, 0x2D},       {SDLK_DELETE, 0x2E},      {SDLK_HELP, 0x2F},
    {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D}, {SDLK_KP_0, 0x60},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

}  // namespace

uint32_t SdlVirtualKey(SDL_Keycode key) {
    // The offset into the run is added to its first code: SDLK_KP_5 gives 0x61 + 4 = 0x65.
    for (const KeyRun& r : KeyRuns)
        if (key >= r.first && key <= r.last) return r.code + static_cast<uint32_t>(key - r.first);
    for (const KeyCode& k : KeyCodes)
        if (k.key == key) return k.code;
    // Zero means no code; the key handlers then queue no key message.
    return 0;
}

int SdlTextCharacters(const char* text, uint32_t* out, int capacity) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    for (size_t i = 0; s && s[i] && count < capacity;) {
        // UTF-8 to characters, one each; what is not well-formed is dropped.
        const unsigned lead = s[i];
        // 0xC0, 0xC1 and 0xF5 upwards never start valid UTF-8; they and stray continuation bytes
        // get length 0.
        const size_t n = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
        uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
        size_t k = 1;
        // The terminating zero is no continuation byte, so a cut-off sequence stops here before
        // reading past the end. E2 82 AC builds 0x2, 0x82, 0x20AC.
        for (; k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        const bool formed =
            n == 1 || (n > 1 && k == n && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
        // Control characters are dropped; TranslateKeyDown queues Return and Backspace itself.
        if (formed && cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out[count++] = cp;
        // Skips only the bytes consumed, so in C3 41 the C3 is dropped and the 'A' survives.
        i += n == 0 ? 1 : k;
    }
    return count;
}
