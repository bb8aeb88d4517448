// SDL host, keys and text: SDL's key codes as the virtual-key codes of the shell's key map, and
// typed UTF-8 text as the game's 8-bit characters. Private to the SDL host's files.
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual-key code of an SDL key, or 0 for a key the game has no code for.
uint32_t SdlVirtualKey(SDL_Keycode key);

// The characters of typed UTF-8 text the game's 8-bit text can show (U+0020..U+00FF but
// U+007F), at most capacity of them, into out; returns how many. Longer sequences and stray
// bytes are passed over whole.
int SdlTextCharacters(const char* text, uint32_t* out, int capacity);
