#include "app/app.h"
#include "core/files.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "platform/program_folder.h"
#include "scene/image_slots.h"
#include "shell/app_shell.h"
#include "shell/display.h"
#include "shell/input.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "ui/screen_manager.h"

namespace {
bool InitAlwaysSucceeds() { return true; }

// After each frame: how long the screen's picture stands still, so the loop
// can sleep until then instead of drawing the same picture again.
void QuietStepOfScreens() {
    uint32_t tick = 0;
    if (ScreenQuietUntil(&tick)) ShellSetQuietUntil(tick);
}
}  // namespace

void ConfigureApplication() {
    SetVideoMode(240, 320, 16, DisplayModeWindowed);
    // The two folders chosen at start-up: "data/" of the program folder for
    // both in a portable copy, the prefix and the XDG folder when installed.
    const ProgramFolders& folders = ProgramFoldersCurrent();
    FileSetDataFolder(folders.dataPrefix.c_str());
    FileSetUserFolder(folders.userPrefix.c_str());
    SetScreenGeometry(240, 320, 16, 1);
    // The desktop turns on the menus' keyboard selection, which the handheld left off.
    SetScreenOptionFlags(ScreenOptionKeyImages | ScreenOptionKeySelect);
    SetFrameRate(40);
    ShellSetQuietStep(QuietStepOfScreens);
    ShellSetSkippedFrame(ScreenSkippedFrame);
    SetAppNames("ZeNtIlE", "ZeNtIlE");
    ImageTableSetCapacity(ImageSlotCapacity);
    FontTableSetCount(ImageSlotFontCount);
    TouchRegionsSetSize(120);
    if (HasSwitch("--nosound") || HasSwitch("-s"))
        SoundConfigure(0, 8, 22050);
    else
        SoundConfigure(2, 16, 22050);
    MusicConfigure(!HasSwitch("--nomusic"));
    SetExitCallback(ExitHandler);
    SetInitCallback(InitAlwaysSucceeds);
}
