// zentile in a browser page: the entry point of the Emscripten build, one frame per display frame.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "frontend/frontend.h"
#include "platform/web/web_host.h"
#include "rules/replay.h"
#include "scene/state_dump.h"
#include "shell/app_shell.h"
#include "shell/frame_pacer.h"
#include "sound/music.h"
#include "ui/screen_manager.h"

namespace {

// Whether the page's storage holds the last write of a player file: 0 kept, 1 on
// its way, 2 refused (the page's zkKeptState). A page without it keeps nothing
// beyond memory, and says so itself: kept.
EM_JS(int, WebPageKeptState, (const char* path), {
    return Module.zkKeptState ? Module.zkKeptState(UTF8ToString(path)) : 0;
});

// The desktop's services on the page's in-memory files, with the page's word on
// what reached its storage.
class PagePlatformServices final : public DesktopPlatformServices {
public:
    int KeptState(const char* fullPath) override { return WebPageKeptState(fullPath); }
};

// The browser's languages in the player's order, colon-separated ("de-DE:de:en"), into out.
EM_JS(void, WebPageLanguages, (char* out, int size), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages.join(':') : (navigator.language || '');
    stringToUTF8(list, out, size);
});

// The game's language to the page, which speaks it too: its catalogue name, and whether the
// Language option names it (else it is the Automatic choice, the browser's).
EM_JS(void, WebPageLanguage, (const char* code, int chosen), {
    if (Module.zkLanguage) Module.zkLanguage(UTF8ToString(code), !!chosen);
});

WebHost* Page = nullptr;
FramePacer pacer;
bool closed = false;
bool stillPaused = false;  // the loop waits out a still picture (PauseWhileStill below)
long stillTimer = 0;

void RunFrameOfScreens() {
    RunScreenFrame();
    MusicFollowScreens();
}
unsigned long framesRun = 0;

// Tells the page the game's language when it changes (at the start, and by the option).
void ReportLanguage() {
    static int reportedLanguage = -1, reportedChoice = -2;
    const int current = LanguageCurrent();
    const int chosen = OptionLanguageChosen();
    if (current == reportedLanguage && chosen == reportedChoice) return;
    reportedLanguage = current;
    reportedChoice = chosen;
    WebPageLanguage(Languages[current].code, chosen >= 0 ? 1 : 0);
}

void AfterFrame() {
    ReportLanguage();
    Page->FrameDone(++framesRun);
}

void FinishRun() {
    if (closed) return;
    closed = true;
    if (stillPaused) emscripten_clear_timeout(stillTimer);
    stillPaused = false;
    emscripten_cancel_main_loop();
    StopDevices();
    ShutDown();  // the exit handler saves the game and the settings
    Page->FrameDone(framesRun);
    Page->GameClosed(true);
}

// While the picture stands still the loop stops asking the browser for
// display frames: it pauses until just before the next frame that can change
// the picture, or until the page hands it input. A pause is kept short
// enough that the music queued in the page never runs out, and one too short
// to save a display frame is not taken.
constexpr int32_t StillWakeEarlyMs = 8;  // the first display frame after waking comes within one refresh
constexpr int32_t StillPauseShortestMs = 20;
constexpr int32_t StillPauseLongestMs = 150;
bool stillCut = false;  // the pause ends before the frame that can change the picture

// Ends a pause; the schedule picks up at `next`. The frames the pause skipped
// are not run in a burst, since the shell catches up with them itself (a
// burst would also make a touch seem held for frames it was not).
void ResumeFromStill(uint32_t next) {
    stillPaused = false;
    emscripten_clear_timeout(stillTimer);
    pacer.next = next;
    emscripten_resume_main_loop();
}

// Input: the loop runs at once.
void EndStillPause() {
    if (stillPaused) ResumeFromStill(NowMs());
}

// The timer: at the frame that can change the picture, or, for a pause cut
// short, at once, so the music is topped up and the next pause is taken.
void StillPauseOver(void*) {
    if (stillPaused) ResumeFromStill(stillCut ? NowMs() : Shell.quietUntil);
}

void PauseWhileStill() {
    if (stillPaused || closed || !Shell.quiet || !Shell.running || Page->NeedsEveryFrame()) return;
    int32_t left = static_cast<int32_t>(Shell.quietUntil - NowMs()) - StillWakeEarlyMs;
    if (left < StillPauseShortestMs) return;
    stillCut = left > StillPauseLongestMs;
    if (stillCut) left = StillPauseLongestMs;
    emscripten_pause_main_loop();
    stillPaused = true;
    stillTimer = emscripten_set_timeout(StillPauseOver, left, nullptr);
}

// Called once per display frame by the browser: runs the frames the game's
// own schedule makes due (frame_pacer.h), each timed for the page's figures.
void BrowserFrame() {
    const uint32_t length = Shell.frameLength > 0 && Shell.frameLength < 10000 ? uint32_t(Shell.frameLength) : 0;
    const int due = FramePacerDue(&pacer, NowMs(), length);
    for (int run = 0; run < due; ++run) {
        const double start = emscripten_get_now();
        const bool running = ShellRunFrame();
        Page->ReportFrameCost(emscripten_get_now() - start);
        if (!running) {
            FinishRun();
            return;
        }
    }
    PauseWhileStill();
}

// The page was hidden: its focus-lost message is acted on by one frame now,
// since a hidden page gets no display-frame callbacks, so a game in play is
// paused as on the desktop. A hidden page may also be ended without another
// word (a phone reclaiming its memory), so the game in play is kept too, and
// written through to the browser's storage at once.
void PageHidden() {
    if (closed) return;
    if (!ShellRunFrame()) {
        FinishRun();
        return;
    }
    KeepGameForLater();
    Page->FrameDone(framesRun);
}

// The page is going away (tab closed, reload, navigation): the close path
// runs now, as when the window is closed on the desktop, so a game in play is
// saved and the settings are kept.
void PageClosing() {
    if (closed) return;
    RequestQuit();
    while (ShellRunFrame()) {
    }
    FinishRun();
}

}  // namespace

// The game state as the headless runner's dump writes it, for the browser
// tests: written to a file of the page's memory, whose path is returned
// (empty when it cannot be written).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zk_web_dump_state() {
    static const char path[] = "/tmp/zentile-state.json";
    return AppStateDump(path) ? path : "";
}

// A replay checked as --verify-replay does, for the browser tests: the page
// writes the file into its memory at /tmp/zentile-check.rpl. Returns the final
// score (0 or more), minus the first move out of step, or -2147483647 when
// the file is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int zk_web_verify_replay() {
    constexpr int Refused = -2147483647;
    std::FILE* f = std::fopen("/tmp/zentile-check.rpl", "rb");
    if (!f) return Refused;
    static uint8_t bytes[ReplayFileLimit + 1];
    const size_t length = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    const char* reason = nullptr;
    GameRecording& replay = ReplayScratch();
    if (length > ReplayFileLimit || !ReplayDecode(bytes, static_cast<uint32_t>(length), &replay, &reason)) return Refused;
    const ReplayCheck check = ReplayVerify(replay);
    return check.ok ? check.finalScore : -static_cast<int>(check.badMove);
}

// The game code on show, for the page's copy (Ctrl+C in the browser): "" when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zk_web_code_on_show() { return CodeOnShow(); }
// The page's paste (Ctrl+V in the browser): the text, written by the page at
// /tmp/zentile-paste.txt, goes to Play a Code when it is on show.
extern "C" EMSCRIPTEN_KEEPALIVE void zk_web_paste() {
    std::FILE* f = std::fopen("/tmp/zentile-paste.txt", "rb");
    if (!f) return;
    char text[257];
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    PlayCodePaste(text);
}
// What has been typed or pasted on Play a Code, for the browser tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zk_web_typed_code() { return PlayCodeTyped(); }

int main(int argc, char** argv) {
    static WebHost host;
    static PagePlatformServices services;
    PlatformInstall(&services);
    Page = &host;
    HostSetCurrent(&host);
    host.SetPageHandlers(PageHidden, PageClosing);
    host.SetInputHandler(EndStillPause);
    ShellSetArguments(argc, argv);
    // The Automatic language is the browser's: its list first, its first language as the locale.
    static char languages[512], first[64];
    WebPageLanguages(languages, sizeof languages);
    std::snprintf(first, sizeof first, "%.*s", static_cast<int>(std::strcspn(languages, ":")), languages);
    LanguageEnvironment language;
    language.language = languages;
    language.lang = first;
    LanguageSetEnvironment(language);
    // The page fetches the music once the title shows; until then its files are missing.
    MusicSetFilesLater(true);
    ShellSetConfigureStep(ConfigureApplication);
    ShellSetStartUpLoading(StartUpLoading);
    ShellSetFrameHandler(RunFrameOfScreens);
    ShellSetAfterFrame(AfterFrame);
    if (!StartUp()) {
        std::fprintf(stderr, "zentile: start-up failed: %s\n",
                     Shell.loadingBegun ? "the picture packages are missing or damaged"
                                        : (Shell.failure ? Shell.failure : "unknown reason"));
        Page->GameClosed(false);
        return 1;
    }
    // 0 frames per second: the browser's display-frame callback.
    emscripten_set_main_loop(BrowserFrame, 0, false);
    return 0;
}

#endif  // __EMSCRIPTEN__
