// A stand-in Title screen and start-up loading that draw a test pattern, so
// the shell can be run and tested before the front end exists. The front
// end's StartUpLoading and ExitHandler replace this file.
#include "app/app.h"
#include "core/clock.h"
#include "graphics/draw.h"
#include "graphics/pixel_format.h"
#include "shell/app_shell.h"
#include "shell/input.h"
#include "ui/screen_manager.h"

namespace {

bool EnterPlaceholderTitle(uint8_t) { return true; }

void RunPlaceholderTitle() {
    // Eight colour bars, a square that moves with the clock, and a cross at the pointer.
    static const uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                       {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int i = 0; i < 8; ++i)
        FillRect(static_cast<int16_t>(i * 30), 0, static_cast<int16_t>(i * 30 + 29), 199,
                 ColourFromRGB(bars[i][0], bars[i][1], bars[i][2]), DrawSolid, 0);
    for (int i = 0; i < 16; ++i)
        FillRect(static_cast<int16_t>(i * 15), 200, static_cast<int16_t>(i * 15 + 14), 259,
                 ColourFromRGB(i * 17, i * 17, i * 17), DrawSolid, 0);
    FillRect(0, 260, 239, 319, ColourFromRGB(24, 40, 96), DrawSolid, 0);
    const int x = static_cast<int>((NowMs() / 10) % 220);
    FillRect(static_cast<int16_t>(x), 280, static_cast<int16_t>(x + 19), 299, ColourWhite, DrawSolid, 0);
    const int px = PointerX(), py = PointerY();
    FillRect(static_cast<int16_t>(px - 6), static_cast<int16_t>(py), static_cast<int16_t>(px + 6),
             static_cast<int16_t>(py), ColourRed, DrawSolid, 0);
    FillRect(static_cast<int16_t>(px), static_cast<int16_t>(py - 6), static_cast<int16_t>(px),
             static_cast<int16_t>(py + 6), ColourRed, DrawSolid, 0);
    // Escape leaves, as the real title's Exit will.
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent())
        if (e.type == InputPress && e.code == KeyEscape) RequestQuit();
    while (PopPointerEvent().type != InputNone) {
    }
}

}  // namespace

bool StartUpLoading() {
    SetManagerImage(ManagerImageFade, 3);
    RegisterScreen(ScreenTitle, EnterPlaceholderTitle, RunPlaceholderTitle);
    return SwitchScreen(ScreenTitle, 0, false);
}

bool ExitHandler() { return true; }
