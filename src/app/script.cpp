// The headless runner's scripts: timed input, shots and dumps read from a text file and scheduled on the host.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "core/text_bytes.h"
#include "platform/gamepad_keys.h"
#include "platform/headless/headless_host.h"
#include "shell/app_shell.h"

namespace {

// Turns the text of a script into timed messages and actions on a HeadlessHost. ScriptLoad reads
// the file and hands its text to ScriptParse, which checks and schedules one line at a time. Keys,
// pointer, typing, focus and closing are scheduled as host messages; gamepad input, shots, dumps
// and waits are closures that do their work when the host runs them. A bad line is reported to the
// caller through error, while a failure during the run goes through Fail into runFailure and asks
// the shell to quit. The dump handler has to be set before a script with a dump line is parsed,
// and ScriptEndWhenDone belongs after parsing, since it relies on what parsing has noted and
// scheduled.
ScriptDumpHandler dumpHandler = nullptr;
// Empty as long as no scheduled action has failed; afterwards it holds the first failure's
// message.
std::string runFailure;
bool scriptCloses = false;      // a close or msg1023 line was read
bool endedWithoutClose = false;  // the run was ended for want of one

// How long a `wait` line waits for its file, in real time.
constexpr uint32_t ScriptWaitLimitMs = 60000;

struct KeyName {
    const char* name;
    // Not 0 for any entry, because ScriptKeyCode returns 0 for an unknown name.
    uint32_t code;
};

// Key names for scripts, by the virtual-key codes the shell's key map knows.
const KeyName ScriptKeyNames[] = {
    {"LButton", 0x01},      {"RButton", 0x02},   {"Cancel", 0x03},    {"MButton", 0x04},     {"Backspace", 0x08},
    {"Tab", 0x09},          {"Clear", 0x0C},     {"Return", 0x0D},    {"Enter", 0x0D},       {"Shift", 0x10},
    {"Control", 0x11},      {"Ctrl", 0x11},      {"Alt", 0x12},       {"Pause", 0x13},       {"CapsLock", 0x14},
    {"Escape", 0x1B},       {"Esc", 0x1B},       {"Space", 0x29},     {"PageUp", 0x21},      {"PageDown", 0x22},
    {"End", 0x23},          {"Home", 0x24},      {"Left", 0x25},      {"Up", 0x26},          {"Right", 0x27},
    {"Down", 0x28},         {"Select", 0x29},    {"Insert", 0x2D},    {"Delete", 0x2E},      {"Help", 0x2F},
    {"LWin", 0x5B},         {"RWin", 0x5C},      {"Apps", 0x5D},      {"Multiply", 0x6A},    {"Add", 0x6B},
    {"Subtract", 0x6D},     {"Decimal", 0x6E},   {"Divide", 0x6F},    {"NumLock", 0x90},     {"ScrollLock", 0x91},
    {"LShift", 0xA0},       {"RShift", 0xA1},    {"LControl", 0xA2},  {"RControl", 0xA3},    {"LAlt", 0xA4},
    {"RAlt", 0xA5},         {"Semicolon", 0xBA}, {"Equals", 0xBB},    {"Comma", 0xBC},       {"Minus", 0xBD},
    {"Period", 0xBE},       {"Slash", 0xBF},     {"Backquote", 0xC0}, {"App1", 0xC1},        {"App2", 0xC2},
    {"App3", 0xC3},         {"App4", 0xC4},      {"App5", 0xC5},      {"LeftBracket", 0xDB}, {"Backslash", 0xDC},
    {"RightBracket", 0xDD}, {"Quote", 0xDE},
};

// Folds only the letters A to Z, so the result does not depend on the locale. The lengths are
// compared first, which keeps b[i] inside the string.
bool SameIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Takes a whole decimal word within low..high, both included. On failure *out is left as it was,
// so a caller's default survives.
bool ParseNumber(const std::string& word, long low, long high, long* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and doesn't clear it on success, so an older
    // error would otherwise refuse a good number.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    // A word with anything after its digits, such as 12x, is refused because end then stops at the
    // x and not at the terminator.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// Turns the escapes \n, \r (Return 13), \b (Backspace 8), \t and \\ of a typed text into characters.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is. An unknown
        // escape loses its backslash, so \q gives q.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            if (c == 'n' || c == 'r')
                out += '\r';
            else if (c == 'b')
                out += '\b';
            else if (c == 't')
                out += '\t';
            else
                out += c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Called from scheduled actions, where no caller is left to take an error. The first message is
// kept, because later failures may only follow from it.
void Fail(const std::string& what) {
    if (runFailure.empty()) runFailure = what;
    RequestQuit();
}

}  // namespace

// dumpHandler starts as a constant null, set before any dynamic initialisation, so a handler
// installed by another file's static initialiser isn't overwritten.
void ScriptSetDumpHandler(ScriptDumpHandler handler) { dumpHandler = handler; }

const std::string& ScriptRunFailure() { return runFailure; }

// Tries single letters and digits, then F1 to F24, then Numpad0 to Numpad9, then the table. A
// null, empty or unknown name gives 0.
uint32_t ScriptKeyCode(const char* name) {
    const std::string n = name ? name : "";
    if (n.size() == 1) {
        const char c = n[0];
        // Letter keys have one code for both cases, that of the capital: a and A both give 0x41.
        if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
    }
    // The length test leaves a lone F to be the letter key above. F5 gives 0x70 + 5 - 1 = 0x74;
    // F25 is out of range and falls through to the table, which has no such name.
    if (n.size() >= 2 && (n[0] == 'F' || n[0] == 'f')) {
        long f;
        if (ParseNumber(n.substr(1), 1, 24, &f)) return static_cast<uint32_t>(0x70 + f - 1);
    }
    if (n.size() == 7 && SameIgnoringCase(n.substr(0, 6), "Numpad") && n[6] >= '0' && n[6] <= '9')
        return static_cast<uint32_t>(0x60 + (n[6] - '0'));
    for (const KeyName& k : ScriptKeyNames)
        if (SameIgnoringCase(n, k.name)) return k.code;
    return 0;
}

bool ScriptLoad(const char* path, HeadlessHost* host, std::string* error) {
    // Through the platform's open: without blocking, and only a regular file,
    // so a FIFO, a device or a folder is refused at once.
    errno = 0;
    FileHandle file = Platform().Open(path, 0);
    if (!file) {
        // errno is copied before the message is built, since building it may change errno. If the
        // open left none, the file is reported as not found.
        const int why = errno ? errno : ENOENT;
        *error = std::string("cannot read script ") + path + ": " + FileFailedWithError(why).reason;
        return false;
    }
    const int32_t size = Platform().Size(file);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > ScriptSizeLimit) {
        Platform().Close(file);
        *error = std::string("script ") + path + " is larger than " + std::to_string(ScriptSizeLimit >> 20) +
                 " MB, far more than any script needs";
        return false;
    }
    // A negative size makes an empty buffer and no read; got is then 0, differs from size, and the
    // check below reports the failure. An empty file has got and size both 0 and parses as an
    // empty script.
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    const int32_t got = size > 0 ? Platform().Read(file, text.data(), size) : 0;
    Platform().Close(file);
    if (got != size) {
        *error = std::string("cannot read script ") + path + " to its end";
        return false;
    }
    return ScriptParse(text, path, host, error);
}

// Lines are scheduled as they are read, so when a bad line returns false the ones before it are
// already on the host. Blank and comment lines are skipped but still counted, which keeps the
// reported line numbers true to the file.
bool ScriptParse(const std::string& text, const char* name, HeadlessHost* host, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF file on the line, where it would end up in
        // the text of a type command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto bad = [&](const std::string& why) {
            *error = std::string(name) + " line " + std::to_string(number) + ": " + why + ": " + line;
            return false;
        };
        // A '#' starts a comment wherever it stands, except in the text of `type`.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string timeWord, command;
        if (!(words >> timeWord)) continue;
        long at;
        if (!ParseNumber(timeWord, 0, 0x7FFFFFFF, &at)) return bad("expected a time in milliseconds");
        if (!(words >> command)) return bad("expected a command after the time");
        // The time is at most 0x7FFFFFFF, so adding the 40 or 60 ms of a release below can't wrap
        // the unsigned value.
        const uint32_t t = static_cast<uint32_t>(at);

        // Handled before the line is split into words, which would lose the spaces in the text and
        // cut it at a '#'.
        if (command == "type") {
            // The rest of the line after one space or tab is the text, '#' included.
            const size_t start = line.find("type") + 4;
            std::string typed;
            if (start < line.size() && (line[start] == ' ' || line[start] == '\t')) typed = line.substr(start + 1);
            typed = Unescape(typed);
            if (typed.empty()) return bad("type needs a text");
            // UTF-8 text arrives as characters, as a desktop's typing does; a byte that is not
            // well-formed UTF-8 goes as itself.
            for (const char* p = typed.c_str(); *p;) {
                int length;
                uint32_t c = Utf8Decode(p, &length);
                // A replacement character with length 1 marks a malformed byte. One really written
                // in the text takes three bytes in UTF-8 and is passed on unchanged.
                if (c == Utf8Replacement && length == 1) c = static_cast<unsigned char>(*p);
                host->ScheduleMessage(t, {HostMsgChar, c, 0});
                p += length;
            }
            continue;
        }

        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // Reads two words from index first on and packs them as one point. It checks only that
        // enough words are there; the callers refuse extra ones.
        auto point = [&](size_t first, int32_t* packed) {
            long x, y;
            if (args.size() < first + 2 || !ParseNumber(args[first], -32768, 32767, &x) ||
                !ParseNumber(args[first + 1], -32768, 32767, &y))
                return false;
            *packed = HostPackPoint(static_cast<int>(x), static_cast<int>(y));
            return true;
        };
        int32_t at_point = 0;
        if (command == "move") {
            if (args.size() != 2 || !point(0, &at_point)) return bad("move needs X Y");
            host->ScheduleMessage(t, {HostMsgMouseMove, 0, at_point});
        } else if (command == "down" || command == "up" || command == "mdown" || command == "mup") {
            // down/up are the stylus; mdown/mup the same buttons on a mouse.
            long button = 0;
            if ((args.size() != 2 && args.size() != 3) || !point(0, &at_point) ||
                (args.size() == 3 && !ParseNumber(args[2], 0, 6, &button)))
                return bad(command + " needs X Y and an optional button 0..6");
            const bool down = command == "down" || command == "mdown";
            const uint32_t device = command[0] == 'm' ? HostPointerFromMouse : 0;
            // Button 0 has messages of its own, which carry just the device. Buttons 1 to 6 share
            // one pair of messages, with the number and the device flag combined in one value.
            if (button == 0)
                host->ScheduleMessage(t, {down ? HostMsgLButtonDown : HostMsgLButtonUp, device, at_point});
            else
                host->ScheduleMessage(t, {down ? HostMsgPointerDown : HostMsgPointerUp,
                                          static_cast<uint32_t>(button) | device, at_point});
        } else if (command == "tap" || command == "click") {
            // tap is the stylus; click the mouse's left button. Both last 40 ms.
            if (args.size() != 2 || !point(0, &at_point)) return bad(command + " needs X Y");
            const uint32_t device = command == "click" ? HostPointerFromMouse : 0;
            host->ScheduleMessage(t, {HostMsgLButtonDown, device, at_point});
            // A tap at 100 is pressed at 100 and released at 140, at the same point.
            host->ScheduleMessage(t + 40, {HostMsgLButtonUp, device, at_point});
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            // A wrong number of words also becomes code 0, so one test below covers both mistakes.
            const uint32_t code = args.size() == 1 ? ScriptKeyCode(args[0].c_str()) : 0;
            if (code == 0) return bad(command + " needs one known key name");
            if (command != "keyup") {
                host->ScheduleMessage(t, {HostMsgKeyDown, code, 0});
                // As on the desktop, Return, Backspace and Space type their characters too.
                const uint32_t typed = code == 0x0D                         ? 13
                                       : code == 0x08                       ? 8
                                       : SameIgnoringCase(args[0], "Space") ? 32
                                                                            : 0;
                // Space is recognised by its name and not its code, because Select has the same
                // code in the table and types no character.
                if (typed) host->ScheduleMessage(t, {HostMsgChar, typed, 0});
            }
            if (command != "keydown") host->ScheduleMessage(t, {HostMsgKeyUp, code, 0});
        } else if (command == "pad" || command == "paddown" || command == "padup") {
            const int button = args.size() == 1 ? GamepadButtonByName(args[0].c_str()) : -1;
            if (button < 0) return bad(command + " needs one button name (a, b, x, y, start, back, dpup, ...)");
            const bool press = command != "padup", release = command != "paddown";
            // A press and its release are 60 ms apart, as a quick thumb makes them.
            if (press) host->ScheduleAction(t, [host, button] { host->PadButton(button, true); });
            // After a press the release is delayed, so pad at 100 releases at 160; padup alone
            // releases at its own time.
            if (release) host->ScheduleAction(press ? t + 60 : t, [host, button] { host->PadButton(button, false); });
        } else if (command == "axis") {
            long value = 0;
            const int axis = args.size() == 2 ? GamepadAxisByName(args[0].c_str()) : -1;
            // axis is -1 when the number of words is wrong, and the test stops there, so args[1]
            // is read only when it exists.
            if (axis < 0 || !ParseNumber(args[1], -32768, 32767, &value))
                return bad("axis needs an axis name (leftx, lefty, ...) and a value -32768..32767");
            host->ScheduleAction(t, [host, axis, value] { host->PadAxis(axis, static_cast<int>(value)); });
        } else if (command == "padplug" || command == "padunplug") {
            if (!args.empty()) return bad(command + " takes nothing more");
            const bool plug = command == "padplug";
            host->ScheduleAction(t, [host, plug] { host->PadPlug(plug); });
        } else if (command == "shot") {
            if (args.size() != 1) return bad("shot needs one file name");
            const std::string file = args[0];
            // Built now and captured by value, because the line and its number are gone by the
            // time the action runs.
            const std::string where = std::string(name) + " line " + std::to_string(number);
            host->ScheduleAction(t, [host, file, where] {
                if (!host->WriteShot(file.c_str())) Fail(where + ": cannot write " + file);
            });
        } else if (command == "dump") {
            if (args.size() != 1) return bad("dump needs one file name");
            // Refuses the script while it is being read, before a run is spent on a dump that
            // can't be written.
            if (!dumpHandler) return bad("nothing can dump the game state in this program");
            const std::string file = args[0];
            const std::string where = std::string(name) + " line " + std::to_string(number);
            host->ScheduleAction(t, [file, where] {
                if (!dumpHandler || !dumpHandler(file.c_str())) Fail(where + ": cannot write " + file);
            });
        } else if (command == "close") {
            if (!args.empty()) return bad("close takes nothing more");
            host->ScheduleMessage(t, {HostMsgClose, 0, 0});
            // Set when the line is read, not when the close happens, so ScriptEndWhenDone can tell
            // before the run starts.
            scriptCloses = true;
        } else if (command == "msg1023") {
            if (!args.empty()) return bad("msg1023 takes nothing more");
            host->ScheduleMessage(t, {HostMsgExternalClose, 0, 0});
            scriptCloses = true;
        } else if (command == "wait") {
            if (args.size() != 1) return bad("wait needs one file name");
            const std::string file = args[0];
            const std::string where = std::string(name) + " line " + std::to_string(number);
            host->ScheduleAction(t, [host, file, where] {
                if (!host->WaitForFile(file.c_str(), ScriptWaitLimitMs))
                    Fail(where + ": " + file + " did not appear within " + std::to_string(ScriptWaitLimitMs / 1000) +
                         " s");
            });
        } else if (command == "focus") {
            // The window losing the keyboard focus to another one, or getting it back.
            if (args.size() != 1 || (args[0] != "out" && args[0] != "in")) return bad("focus takes out or in");
            host->ScheduleMessage(t, {args[0] == "out" ? HostMsgKillFocus : HostMsgSetFocus, 0, 0});
        } else {
            return bad("unknown command " + command);
        }
    }
    return true;
}

// Does nothing if the script has a close or msg1023 line. Otherwise it schedules a quit at the
// last time known to the host at this moment, so anything scheduled afterwards is not counted. A
// null name means the run has no script and selects the other message.
void ScriptEndWhenDone(HeadlessHost* host, const char* name) {
    if (scriptCloses) return;
    const std::string what = name ? std::string("the script ") + name + " ended without a close"
                                  : std::string("a headless run without --script or --max-frames has nothing to end it");
    host->ScheduleAction(host->LastScheduledTime(), [what] {
        // Keeps the message from being printed twice if this function has scheduled more than one
        // ending.
        if (endedWithoutClose) return;
        endedWithoutClose = true;
        std::fprintf(stderr, "zentile: %s; closing\n", what.c_str());
        RequestQuit();
    });
}

// Becomes true only when the scheduled ending has actually run, not when it is scheduled.
bool ScriptEndedWithoutClose() { return endedWithoutClose; }
