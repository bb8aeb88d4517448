// SDL host, keys and text: SDL's key codes as the virtual-key codes of the shell's key map, and
// typed UTF-8 text as characters. Private to the SDL host's files.
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual-key code of an SDL key, or 0 for a key the game has no code for.
uint32_t SdlVirtualKey(SDL_Keycode key);

// The characters of typed UTF-8 text (any code point but the controls), at most capacity
// of them, into out; returns how many. Sequences that are not well-formed UTF-8 (stray or
// missing continuation bytes, overlong forms, surrogates) are dropped.
int SdlTextCharacters(const char* text, uint32_t* out, int capacity);
