// The headless runner's dump: the game state and, after it, what the front end's screens hold.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "frontend/frontend.h"
#include "frontend/statistics.h"
#include "platform/host.h"
#include "scene/state_dump.h"
#include "ui/screen_manager.h"
#include "core/text_bytes.h"

namespace {

// Appends UTF-8 text as the inside of a JSON string (quotes, backslashes and controls
// escaped), keeping room for what follows; returns the new length.
size_t AppendJsonText(char* text, size_t capacity, size_t length, const char* from) {
    for (const char* p = from; *p && length < capacity - 48;) {
        int n;
        const uint32_t c = Utf8Decode(p, &n);
        p += n;
        if (c == '"' || c == '\\')
            length += std::snprintf(text + length, capacity - length, "\\%c", static_cast<int>(c));
        else if (c >= 0x10000)
            length += std::snprintf(text + length, capacity - length, "\\u%04x\\u%04x",
                                    0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF));
        else if (c < 0x20 || c >= 0x7F)
            length += std::snprintf(text + length, capacity - length, "\\u%04x", c);
        else
            text[length++] = static_cast<char>(c);
    }
    return length;
}

}  // namespace

// The game state of GameStateFormat and, after it, what the front end's screens hold: the name
// in the name field ("playerName") and whether the on-screen keyboard's shift is on
// ("keyboardShift"), the code typed on Play a Code ("typedCode") and the game code on show
// ("codeOnShow"), so that a script can tell what its typing did.
bool AppStateDump(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    static char text[8192 + 12 * PlayerNameMax + 160 + 15 * 40 + 400 + 2 * 256];
    size_t length = GameStateFormat(text, 8192);
    if (length == 0 || text[length - 1] != '}') return false;
    --length;  // reopen the object
    length += std::snprintf(text + length, sizeof text - length, ", \"playerName\": \"");
    length = AppendJsonText(text, sizeof text, length, PlayerName);
    // The code typed on Play a Code (only code characters) and the code on show (Ctrl+C's).
    length += std::snprintf(text + length, sizeof text - length,
                            "\", \"keyboardShift\": %s, \"typedCode\": \"%s\", \"codeOnShow\": \"%s\"",
                            Screens.keyboardState[0] ? "true" : "false", PlayCodeTyped(), CodeOnShow());
    // The high-score rows the Hi-Scores screen shows under its filter: score, id and
    // whether it is the highlighted new entry.
    length += std::snprintf(text + length, sizeof text - length, ", \"scoresFilter\": %d, \"scoresShown\": [",
                            HighScoresShownMode());
    for (int row = 0; row < 15; ++row) {
        const int e = HighScoresShownEntry(row);
        if (e < 0) break;
        length += std::snprintf(text + length, sizeof text - length, "%s[%d, %d, %s]", row ? ", " : "",
                                HighScoreValue(e, 0), HighScores.entries[e].id, HighScoresHighlighted(e) ? "true" : "false");
    }
    length += std::snprintf(text + length, sizeof text - length, "]");
    // The daily game and the statistics: today, what kind of game runs, the streak, the days
    // counted and the games each mode counted; the share line as text (no quotes in it).
    int current = 0, best = 0;
    StatsStreak(DailyToday(), &current, &best);
    // The calendar's chosen day and whether its replay can be watched; what the host's
    // clipboard holds.
    bool watchable = false;
    const int32_t chosen = DailyCalendarChosen(&watchable);
    length += std::snprintf(text + length, sizeof text - length,
                            ", \"daily\": {\"today\": %d, \"playing\": %s, \"practice\": %s, \"streak\": [%d, %d], "
                            "\"days\": %d, \"shareLine\": \"",
                            static_cast<int>(DailyToday()), DailyPlaying() ? "true" : "false",
                            DailyPractice() ? "true" : "false", current, best, Stats.dayCount);
    length = AppendJsonText(text, sizeof text, length, DailyShareLine());
    char clipboard[256] = "";
    Host* host = HostCurrent();
    if (!host || !host->ClipboardGet(clipboard, sizeof clipboard)) clipboard[0] = 0;
    length += std::snprintf(text + length, sizeof text - length,
                            "\", \"calendarDay\": %d, \"watchable\": %s, \"clipboard\": \"", static_cast<int>(chosen),
                            watchable ? "true" : "false");
    length = AppendJsonText(text, sizeof text, length, clipboard);
    length += std::snprintf(text + length, sizeof text - length, "\"}, \"statsPlayed\": [");
    for (int m = 0; m < StatsModeCount; ++m)
        length += std::snprintf(text + length, sizeof text - length, "%s%u", m ? ", " : "", Stats.modes[m].played);
    length += std::snprintf(text + length, sizeof text - length, "]}\n");
    FileHandle file = Platform().Open(path, FileFlagWrite);
    if (file == nullptr) return false;
    const int32_t written = Platform().Write(file, text, static_cast<int32_t>(length));
    Platform().Close(file);
    return written == static_cast<int32_t>(length);
}
