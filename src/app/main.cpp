// zentile: the game's entry point, its command line and the headless runner.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/version.h"
#include "frontend/frontend.h"
#include "graphics/draw.h"
#include "rules/replay.h"
#include "frontend/frontend.h"
#include "scene/state_dump.h"
#include "platform/environment.h"
#include "platform/headless/headless_host.h"
#include "platform/program_folder.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_host.h"
#include "shell/app_shell.h"
#include "sound/sound.h"
#include "ui/screen_manager.h"

namespace {

const char UsageText[] =
    "ZeNtIlE: take shapes from the dispensers and set them into the 9 by 9 grid;\n"
    "full rows, full columns and solid one-colour squares are cleared for points.\n"
    "\n"
    "usage: zentile [--nosound | -s] [--nomusic] [--scale N] [--fullscreen]\n"
    "               [--headless] [--program-dir DIR] [--script FILE] [--max-frames N]\n"
    "               [--frame-log FILE] [--audio-log FILE] [--every-frame] [--whole-frames]\n"
    "               [--changed-frames] [--check-frames]\n"
    "               [--help] [--version]\n"
    "       zentile [--replay FILE | --verify-replay FILE]\n"
    "\n"
    "  --nosound, -s      play without sound\n"
    "  --nomusic          play the sound effects but no music\n"
    "  --scale N          show the 240 by 320 screen N times enlarged, N from 1 to 16\n"
    "                     (default: the largest that fits the desktop)\n"
    "  --fullscreen       start in full screen (F11 or Alt+Enter switches back)\n"
    "  --program-dir DIR  keep everything in DIR/data/: the art, the sounds, the\n"
    "                     options, the scores and the saved game (a portable copy)\n"
    "  --headless         run without a window or sound card, on a virtual clock\n"
    "                     that moves only when the game waits\n"
    "  --script FILE      feed timed input from FILE (needs --headless)\n"
    "  --max-frames N     close after N frames\n"
    "  --frame-log FILE   write the start time of every frame to FILE (\"same\" after\n"
    "                     a headless frame that showed nothing new, and a checksum\n"
    "                     of each headless frame's picture; on the desktop\n"
    "                     the frames and pictures the window got so far, and the\n"
    "                     delay from each pointer input to its picture)\n"
    "  --audio-log FILE   write every call to the audio output to FILE, and the\n"
    "                     levels of the music and effects mixed, every 100 ms\n"
    "                     (needs --headless)\n"
    "  --every-frame      draw every frame, also while nothing on the screen moves\n"
    "                     (the game otherwise sleeps until the next change)\n"
    "  --whole-frames     draw all of every frame (without it a frame draws only\n"
    "                     the parts of the screen that changed since the frame\n"
    "                     before, and sends only them; the picture is the same)\n"
    "  --changed-frames   draw only the changed parts (the default)\n"
    "  --check-frames     draw each frame by its changed parts and whole as well:\n"
    "                     the frame log counts the pixels where the two differ\n"
    "  --replay FILE      watch the game of a replay file in the window\n"
    "  --verify-replay FILE   play a replay through without a window and print its\n"
    "                     final score (exit 0), or name the first move where it\n"
    "                     went out of step or why it was refused (exit 1); no\n"
    "                     player's file is read or written\n"
    "  --help, -h         show this text\n"
    "  --version          show the version\n"
    "\n"
    "A script has one command a line, TIME COMMAND [ARGUMENTS], TIME in\n"
    "milliseconds since start-up, X and Y in screen pixels; '#' starts a comment:\n"
    "  move X Y, tap X Y, down X Y [BUTTON], up X Y [BUTTON]   (BUTTON 0 to 6)\n"
    "                the stylus (a pen or finger: a quick tap turns the shape)\n"
    "  click X Y, mdown X Y [BUTTON], mup X Y [BUTTON]   the same with a mouse\n"
    "  key NAME, keydown NAME, keyup NAME   (NAME: Return, Escape, Left, P, F1, ...;\n"
    "                key Return, Backspace and Space also type their characters)\n"
    "  type TEXT     the characters of TEXT (UTF-8), '#' included; \\r is Return, \\b Backspace\n"
    "  pad BUTTON, paddown BUTTON, padup BUTTON   a game pad's button (a, b, x, y,\n"
    "                start, back, leftshoulder, rightshoulder, dpup, dpdown, dpleft,\n"
    "                dpright); pad is a press and its release 60 ms later\n"
    "  axis NAME VALUE   a pad axis (leftx, lefty, ...), VALUE -32768 to 32767\n"
    "  padplug, padunplug   plug the virtual pad in (the first pad line does too)\n"
    "                or out; unplugging it pauses a game\n"
    "  shot FILE.png, dump FILE.json, close, msg1023\n"
    "  wait FILE     stop the clock until FILE exists or a quit signal comes (at most\n"
    "                60 s of real time), so a test can act at a known moment\n"
    "  focus out, focus in   the window loses the keyboard focus or gets it back;\n"
    "                        no frames run while it is away\n"
    "\n"
    "A headless run whose script has no close (or that has no script) and no\n"
    "--max-frames is closed after the script's last line, with status 2.\n"
    "SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGUSR1 close the game as its window does:\n"
    "the game in play, the options and the scores are saved.\n"
    "\n"
    "Exit status: 0 after a normal close, 1 when the game cannot start, 2 for a bad\n"
    "command line or script (or one that ends without a close), 3 when a log, shot\n"
    "or dump cannot be written.\n"
    "\n"
    "Files: the pictures and sounds are read from data/; the options (config.xml),\n"
    "the high scores (scores.khs), the saved game (zentback.dat), the statistics\n"
    "(stats.dat) and the replays of the last game (last.rpl), of each high score\n"
    "(replay-ID-SCORE.rpl) and of the last 31 days' daily games (daily-DATE.rpl) are\n"
    "the player's files. A data/ folder beside the program that holds the pictures (the\n"
    "build tree, a portable copy), or --program-dir DIR, keeps both in that data/.\n"
    "An installed game reads its data/ from the installed data folder and keeps the\n"
    "player's files in $XDG_DATA_HOME/zentile, by default ~/.local/share/zentile.\n";

// The usage, then where this copy's files are (found as a start would find
// them, but nothing is made).
void PrintHelp(const std::string& programDir) {
    std::fputs(UsageText, stdout);
    ProgramFolders folders;
    std::string reason;
    if (!ProgramFoldersChoose(programDir, ProgramFolderOfExecutable(), FolderEnvironmentOfProcess(), &folders,
                              &reason)) {
        // A failed choice is an answer here too: the reason is printed in place of the folders,
        // and main still returns 0.
        std::printf("Here: %s.\n", reason.c_str());
        return;
    }
    std::printf("Here (%s): the pictures and sounds in %s,\n  the player's files in %s\n",
                folders.layout == FolderLayoutInstalled ? "installed" : "portable", folders.dataFolder.c_str(),
                folders.playerFolder.c_str());
}

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    HostOptions host;
    std::string programDir;
    std::string script;
    std::string frameLog;
    std::string audioLog;
    std::string replay;
    std::string verifyReplay;
    long maxFrames = 0;
    bool everyFrame = false;
    bool wholeFrames = false;
    bool checkFrames = false;
};

long maxFrames = 0;
long framesRun = 0;
bool exitHandlerRan = false;
uint32_t exitHandlerTime = 0;
std::vector<uint32_t> frameTimes;         // kept only for --frame-log: a long game must not grow it
std::vector<unsigned long> framesShown;   // the desktop window's presented count at each frame, likewise
std::vector<unsigned long> picturesSent;  // and its count of pictures sent to the window system
std::vector<bool> framesUnchanged;        // headless: the frame showed the same picture as the one before
std::vector<uint32_t> framePictures;      // headless: a checksum of each frame's picture
uint64_t unchangedSoFar = 0;
bool logFrames = false;
SdlHost* desktopHost = nullptr;
HeadlessHost* headlessHost = nullptr;

void RunFrameOfScreens() {
    RunScreenFrame();
    MusicFollowScreens();
}

void AfterFrame() {
    // The start of the frame's work: what the pacing is measured from.
    if (logFrames) {
        frameTimes.push_back(Shell.frameStart);
        if (desktopHost) {
            framesShown.push_back(desktopHost->PresentedFrames());
            picturesSent.push_back(desktopHost->PicturesSent());
        }
        if (headlessHost) {
            const uint64_t unchanged = headlessHost->UnchangedPresentCount();
            framesUnchanged.push_back(unchanged != unchangedSoFar);
            unchangedSoFar = unchanged;
            // FNV-1a over the pixels: two runs that should show the same frames compare these.
            uint32_t sum = 2166136261u;
            for (uint16_t p : headlessHost->PresentedFrame()) sum = ((sum ^ (p & 0xFF)) * 16777619u ^ (p >> 8)) * 16777619u;
            framePictures.push_back(sum);
        }
    }
    ++framesRun;
    if (maxFrames > 0 && framesRun == maxFrames) RequestQuit();
}

// The time is taken before the handler works, so the log shows when the exit began, not when it
// was done. The handler's result is passed on unchanged.
bool ExitHandlerNoted() {
    exitHandlerRan = true;
    exitHandlerTime = NowMs();
    return ExitHandler();
}

// The start-up loading, after one line when the sound card would not open
// (the device opened before it): the game then plays silent.
bool StartUpLoadingNoted() {
    // Wanted but not on means that sound was asked for and did not start. This is no reason to
    // stop: the loading below runs either way.
    if (desktopHost && SoundState.wanted && !SoundState.on) {
        const char* why = desktopHost->AudioFailure();
        // The reason may be null or empty. The colon is then left out, and a null is never given
        // to %s.
        std::fprintf(stderr, "zentile: no sound card could be opened%s%s; playing without sound\n",
                     why && *why ? ": " : "", why ? why : "");
    }
    return StartUpLoading();
}

void ConfigureNoted() {
    ConfigureApplication();
    // Must follow ConfigureApplication, which registers the plain ExitHandler. In the other order
    // that one would replace this wrapper, and the frame log would lose its exit-handler line.
    SetExitCallback(ExitHandlerNoted);
}

// Reads a decimal number that must fill the whole text and lie from low to high, both included. On
// failure *out keeps its old value, so callers must test the result before they use it.
bool ParseCount(const char* text, long low, long high, long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use: for "8x" end points at the x and the text
    // is refused. A number too large for a long comes back as LONG_MAX, which the range test
    // refuses whenever high is smaller.
    if (*end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// Parses the command line. False (with a message on standard error) for a bad one.
bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zentile: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        long n = 0;
        if (a == "--headless") {
            o->headless = true;
        } else if (strcasecmp(a.c_str(), "--nosound") == 0 || strcasecmp(a.c_str(), "-s") == 0 ||
                   strcasecmp(a.c_str(), "--nomusic") == 0) {
            // Read by the configuration step through HasSwitch.
        } else if (a == "--every-frame") {
            o->everyFrame = true;
        } else if (a == "--whole-frames") {
            o->wholeFrames = true;
        } else if (a == "--changed-frames") {
            o->wholeFrames = false;
        } else if (a == "--check-frames") {
            o->wholeFrames = false;
            o->checkFrames = true;
        } else if (a == "--fullscreen") {
            o->host.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--version") {
            o->version = true;
        } else if (a == "--scale") {
            const char* v = value("a whole number from 1 to 16");
            if (!v) return false;
            if (!ParseCount(v, 1, 16, &n)) {
                std::fprintf(stderr, "zentile: --scale needs a whole number from 1 to 16, not %s\n", v);
                return false;
            }
            o->host.scale = static_cast<int>(n);
        } else if (a == "--max-frames") {
            const char* v = value("a frame count");
            if (!v) return false;
            if (!ParseCount(v, 1, 0x7FFFFFFF, &n)) {
                std::fprintf(stderr, "zentile: --max-frames needs a positive frame count, not %s\n", v);
                return false;
            }
            o->maxFrames = n;
        } else if (a == "--program-dir" || a == "--script" || a == "--frame-log" || a == "--audio-log" ||
                   a == "--replay" || a == "--verify-replay") {
            const char* v = value("a path");
            if (!v) return false;
            if (a == "--replay")
                o->replay = v;
            else if (a == "--verify-replay")
                o->verifyReplay = v;
            else if (a == "--program-dir")
                o->programDir = v;
            else if (a == "--script")
                o->script = v;
            else if (a == "--frame-log")
                o->frameLog = v;
            else
                o->audioLog = v;
        } else {
            std::fprintf(stderr, "zentile: unknown option %s (try --help)\n", a.c_str());
            return false;
        }
    }
    if (!o->replay.empty() && !o->verifyReplay.empty()) {
        std::fprintf(stderr, "zentile: --replay and --verify-replay do not go together\n");
        return false;
    }
    if (!o->headless && (!o->script.empty() || !o->audioLog.empty())) {
        std::fprintf(stderr, "zentile: --script and --audio-log need --headless\n");
        return false;
    }
    return true;
}

bool WriteFrameLog(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // "frame N START", and on the desktop the window's presented count and
    // the pictures sent to the window system so far.
    for (size_t i = 0; i < frameTimes.size(); ++i) {
        if (i < framesShown.size() && i < picturesSent.size())
            std::fprintf(f, "frame %zu %u %lu %lu\n", i + 1, frameTimes[i], framesShown[i], picturesSent[i]);
        else if (i < framesUnchanged.size() && framesUnchanged[i])
            std::fprintf(f, "frame %zu %u same\n", i + 1, frameTimes[i]);
        else
            std::fprintf(f, "frame %zu %u\n", i + 1, frameTimes[i]);
    }
    // "picture N SUM": the checksum of frame N's picture (headless).
    for (size_t i = 0; i < framePictures.size(); ++i) std::fprintf(f, "picture %zu %08X\n", i + 1, framePictures[i]);
    if (exitHandlerRan) std::fprintf(f, "exit-handler %u\n", exitHandlerTime);
    // "frame-check CHECKED MISSED FRAME X Y" (--check-frames): the frames drawn by
    // their changed parts and also whole, the pixels where the two differed, and
    // the first such frame and pixel.
    const DrawFrameMiss miss = DrawFrameCheck();
    if (miss.framesChecked > 0)
        std::fprintf(f, "frame-check %u %u %u %d %d\n", miss.framesChecked, miss.pixels, miss.firstFrame, miss.firstX,
                     miss.firstY);
    // Frames drawn that showed nothing new (the loop sleeps through most of those).
    if (headlessHost)
        std::fprintf(f, "unchanged-frames %llu\n", static_cast<unsigned long long>(headlessHost->UnchangedPresentCount()));
    if (desktopHost) {
        // What only the desktop knows: the frames the window really showed
        // (none while unfocused), and the sound device's sleeps.
        const SdlAudioSleepCounts audio = desktopHost->AudioSleepCounts();
        std::fprintf(f, "presented %lu\n", desktopHost->PresentedFrames());
        std::fprintf(f, "pictures-sent %lu\n", desktopHost->PicturesSent());
        // "latency TIME READ_US SERVER_MS FRAME": a pointer input's picture went
        // out at TIME (the program's clock), READ_US after the event was read and
        // SERVER_MS after the X server stamped it (-1: not known); FRAME is 1 when
        // it went out at the end of the frame that took the input, 0 when later.
        const uint32_t base = ClockTickBase();
        for (const SdlInputLatency& l : desktopHost->InputLatencies())
            std::fprintf(f, "latency %u %u %d %d\n", l.tick - base, l.readMicros, l.serverMillis,
                         l.withItsFrame ? 1 : 0);
        std::fprintf(f, "audio-sleeps %lu wakes %lu slowest-wake-us %lu slowest-sleep-us %lu\n", audio.sleeps,
                     audio.wakes, audio.wakeMicrosMost, audio.sleepMicrosMost);
    }
    return std::fclose(f) == 0;
}

// Chooses the two folders, makes the player's folder of an installed game and
// takes its lock: nothing of the player's is read before the folder is ours.
// False after one line on standard error.
bool StartUpFolders(const std::string& programDir, ProgramFolders* folders) {
    std::string reason;
    // The order of the tests matters: the player's folder is made only after a choice succeeded,
    // and only for the installed layout. Either failure leaves its text in reason for the one
    // message below.
    if (!ProgramFoldersChoose(programDir, ProgramFolderOfExecutable(), FolderEnvironmentOfProcess(), folders,
                              &reason) ||
        (folders->layout == FolderLayoutInstalled && !PlayerFolderCreate(folders->playerFolder, &reason))) {
        std::fprintf(stderr, "zentile: %s\n", reason.c_str());
        return false;
    }
    const char* where = folders->playerFolder.c_str();
    switch (PlayerFolderLock(folders->playerFolder)) {
    case ProgramLockTaken:
        return true;
    case ProgramLockNoDataFolder:
        std::fprintf(stderr, "zentile: no data folder at %s\n", where);
        return false;
    case ProgramLockHeldElsewhere:
        std::fprintf(stderr, "zentile: another copy of the game is already running on %s\n", where);
        return false;
    case ProgramLockFailed:
        // errno still has to hold the failure of PlayerFolderLock, so put no call between the lock
        // and this line that could change it.
        std::fprintf(stderr, "zentile: cannot write in the player's folder %s: %s\n", where, std::strerror(errno));
        return false;
    }
    return false;
}

// --verify-replay: the replay played through on the rules alone, no window,
// no sound and no player's folder. 0 with the final score on standard
// output; 1 with one line on standard error when it is refused or goes out of step.
int VerifyReplayFile(const std::string& path) {
    HeadlessHost host;
    HostSetCurrent(&host);
    const char* reason = nullptr;
    GameRecording& replay = ReplayScratch();
    int status = 0;
    if (!ReplayLoad(path.c_str(), false, &replay, &reason)) {
        std::fprintf(stderr, "zentile: %s: %s, not played\n", path.c_str(), reason);
        status = 1;
    } else {
        const ReplayCheck check = ReplayVerify(replay);
        if (check.ok) {
            std::printf("%d\n", static_cast<int>(check.finalScore));
        } else if (check.badMove > replay.moveCount) {
            std::fprintf(stderr, "zentile: %s: out of step at the end: score %d, not %d\n", path.c_str(),
                         static_cast<int>(check.finalScore), static_cast<int>(replay.finalScore));
            status = 1;
        } else {
            std::fprintf(stderr, "zentile: %s: out of step at move %u of %u (%u ms into the game)\n", path.c_str(),
                         check.badMove, replay.moveCount, replay.moves[check.badMove - 1].time);
            status = 1;
        }
    }
    HostSetCurrent(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    if (options.help) {
        PrintHelp(options.programDir);
        return 0;
    }
    if (options.version) {
        std::printf("zentile %s\n", VersionText);
        return 0;
    }

    if (!options.verifyReplay.empty()) return VerifyReplayFile(options.verifyReplay);
    if (!options.replay.empty()) {
        // Read as the path is given, before the game's folders are chosen.
        HeadlessHost reader;
        HostSetCurrent(&reader);
        const char* reason = nullptr;
        const bool loaded = ReplayLoad(options.replay.c_str(), false, &ReplayScratch(), &reason);
        HostSetCurrent(nullptr);
        if (!loaded) {
            std::fprintf(stderr, "zentile: %s: %s, not played\n", options.replay.c_str(), reason);
            return 1;
        }
        StartUpWatch(&ReplayScratch());
    }

    ProgramFolders folders;
    if (!StartUpFolders(options.programDir, &folders)) return 1;
    ProgramFoldersSet(folders);
    // The language the Automatic choice follows: the session's, as gettext reads it.
    LanguageEnvironment language;
    language.language = EnvironmentGet("LANGUAGE");
    language.lcAll = EnvironmentGet("LC_ALL");
    language.lcMessages = EnvironmentGet("LC_MESSAGES");
    language.lang = EnvironmentGet("LANG");
    LanguageSetEnvironment(language);
    const std::string modulePath = folders.programFolder + "/zentile";

    std::unique_ptr<HeadlessHost> headless;
    std::unique_ptr<SdlHost> desktop;
    if (options.headless) {
        headless = std::make_unique<HeadlessHost>();
        headless->KeepAudioEvents(!options.audioLog.empty());
        headless->SetModulePath(modulePath);
        HostSetCurrent(headless.get());
        headlessHost = headless.get();
    } else {
        options.host.desktopId = ZENTILE_APP_ID;
        desktop = std::make_unique<SdlHost>(options.host);
        desktop->SetModulePath(modulePath);
        HostSetCurrent(desktop.get());
        desktopHost = desktop.get();
    }

    ScriptSetDumpHandler(AppStateDump);
    // Hooks the game registers go here, before the script is read: a script
    // naming `dump` is refused unless ScriptSetDumpHandler has been called.

    if (!options.script.empty()) {
        std::string error;
        if (!ScriptLoad(options.script.c_str(), headless.get(), &error)) {
            std::fprintf(stderr, "zentile: %s\n", error.c_str());
            return 2;
        }
    }

    // A headless run always ends: a script without a close, or none at all, is
    // closed once nothing is left to happen.
    if (headless && options.maxFrames == 0)
        ScriptEndWhenDone(headless.get(), options.script.empty() ? nullptr : options.script.c_str());
    // The ordinary ways of ending a program from outside save the game as a close does.
    QuitSignalsInstall();

    maxFrames = options.maxFrames;
    logFrames = !options.frameLog.empty();
    if (desktopHost) desktopHost->KeepInputLatencies(logFrames);
    ShellSetArguments(argc, argv);
    ShellSleepWhenStill(!options.everyFrame);
    DrawFrameSetByRectangles(!options.wholeFrames);
    DrawFrameSetChecking(options.checkFrames);
    ShellSetConfigureStep(ConfigureNoted);
    ShellSetStartUpLoading(StartUpLoadingNoted);
    ShellSetFrameHandler(RunFrameOfScreens);
    ShellSetAfterFrame(AfterFrame);

    int status = AppShellMain();
    if (status != 0 && desktopHost && desktopHost->DisplayFailure()) {
        std::fprintf(stderr, "zentile: %s\n", desktopHost->DisplayFailure());
    } else if (status != 0 && Shell.loadingBegun) {
        // The start-up loading fails only when a picture package cannot be read.
        const char* why = StartUpFailure();
        std::fprintf(stderr, "zentile: start-up failed: %s%sthe picture packages in %s are missing or damaged\n",
                     why ? why : "", why ? "; " : "", folders.dataFolder.c_str());
    } else if (status != 0 && Shell.failure) {
        std::fprintf(stderr, "zentile: start-up failed: %s\n", Shell.failure);
    }

    if (!options.frameLog.empty() && !WriteFrameLog(options.frameLog)) {
        std::fprintf(stderr, "zentile: cannot write %s\n", options.frameLog.c_str());
        if (status == 0) status = 3;
    }
    if (headless) {
        if (!options.audioLog.empty() && !headless->WriteAudioLog(options.audioLog.c_str())) {
            std::fprintf(stderr, "zentile: cannot write %s\n", options.audioLog.c_str());
            if (status == 0) status = 3;
        }
    }
    if (ScriptEndedWithoutClose() && status == 0) status = 2;
    if (!ScriptRunFailure().empty()) {
        std::fprintf(stderr, "zentile: %s\n", ScriptRunFailure().c_str());
        if (status == 0) status = 3;
    }
    HostSetCurrent(nullptr);
    desktopHost = nullptr;
    headlessHost = nullptr;
    return status;
}
