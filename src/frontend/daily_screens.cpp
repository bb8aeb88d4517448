// The daily game and the player's statistics: starting a day's game, counting games as they end, the Statistics and Calendar screens and the share line.
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/version.h"
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "frontend/statistics.h"
#include "platform/host.h"
#include "rules/daily.h"
#include "scene/in_game_screens.h"

namespace {

// The N words of a text of space-separated words (the weekdays' initials, the
// months' names), the English ones when the language's text does not give N.
template <int N>
void CalendarWords(MsgId id, char (&out)[N][32]) {
    for (const char* text : {MsgText(id), MsgEnglish(id)}) {
        int n = 0;
        for (const char* p = text; *p && n < N;) {
            while (*p == ' ') ++p;
            size_t k = 0;
            while (p[k] && p[k] != ' ') ++k;
            if (k == 0) break;
            std::snprintf(out[n++], sizeof out[0], "%.*s", static_cast<int>(k), p);
            p += k;
        }
        if (n == N) return;
    }
}

struct DailyState {
    StatsDailyKind kind = StatsNotDaily;  // of the game being played
    int32_t day = 0;                      // its day
    char shareLine[200] = {};             // the last daily result, ready to copy
    uint32_t noticeAt = 0;                // when "Copied!" (or its refusal) went up
    MsgId notice = MsgCopied;
};
DailyState Daily;

// The saved game being played on, as it was continued: counted when it was saved, so its
// end counts only what came after.
struct ContinuedGame {
    bool active = false;
    GameSession from;
};
ContinuedGame Continued;
constexpr int32_t DailyContinuedDays = 400;  // how far back a continued game is looked for among the days' games

struct StatsScreenState {
    int mode = StatsDaily;
    bool confirming = false;
};
StatsScreenState StatsScreen;

struct CalendarState {
    int year = 1970, month = 1;  // the month on show
    int32_t chosen = -1;         // the day picked, or -1
    bool watchable = false;      // the chosen day's replay verified; it waits in ReplayScratch()
    bool backFromWatch = false;  // the next entry comes back from watching: the month and day stay
};
CalendarState Calendar;

constexpr uint32_t NoticeMs = 1500;

// A key of this version of the game for the day's seed: the version text and the
// rules' version, so that a new release deals new days.
uint32_t VersionKey() {
    uint32_t h = 2166136261u;
    for (const char* p = VersionText; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return h ^ GameRulesVersion;
}

// 1234567 as "1,234,567", with the language's separator between the thousands.
void Thousands(int64_t value, char* out, size_t capacity) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value < 0 ? -value : value));
    const char* separator = MsgText(MsgThousandsSeparator);
    const size_t gap = std::strlen(separator) <= 4 ? std::strlen(separator) : 0;
    const size_t n = std::strlen(digits);
    size_t at = 0;
    if (value < 0 && at + 1 < capacity) out[at++] = '-';
    for (size_t i = 0; i < n && at + 1 < capacity; ++i) {
        if (i > 0 && (n - i) % 3 == 0 && at + gap + 1 < capacity) {
            std::memcpy(out + at, separator, gap);
            at += gap;
        }
        out[at++] = digits[i];
    }
    out[at] = '\0';
}

// 754 s as "12:34", 3 h as "3:00:00".
void Duration(uint64_t ms, char* out, size_t capacity) {
    const uint64_t s = ms / 1000;
    if (s >= 3600)
        std::snprintf(out, capacity, "%llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                      static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
    else
        std::snprintf(out, capacity, "%llu:%02llu", static_cast<unsigned long long>(s / 60),
                      static_cast<unsigned long long>(s % 60));
}

uint32_t DaySeed(int32_t day) { return DailySeed(day, VersionKey()); }

// The line a player copies to show a day's result, with the day's game code: a friend
// who types it into Play a Code gets the same deals. A practice game says so.
void MakeShareLine(int32_t day, int32_t score, int lines, bool practice, char* out, size_t capacity) {
    char date[16], points[24], code[GameCodeSize];
    DailyDateText(day, date, sizeof date);
    Thousands(score, points, sizeof points);
    if (!GameCodeMake(GameModeMedium, DaySeed(day), code)) code[0] = 0;
    std::snprintf(out, capacity, MsgPlural(practice ? MsgSharePracticeLine : MsgShareLine, lines), date, points, lines,
                  code);
}

// Removes the kept replay of a day, if there is one.
void ForgetDayReplay(int32_t day) {
    char name[32];
    DailyReplayName(day, name, sizeof name);
    FileRemove(name);
}

void Share(const char* line) {
    Host* host = HostCurrent();
    Daily.notice = host && line[0] && host->ClipboardSet(line) ? MsgCopied : MsgNoClipboard;
    Daily.noticeAt = NowMs();
}

// Draws how the last copy went, for a moment after it; false when there is nothing to say.
bool DrawNotice(int y) {
    if (Daily.noticeAt == 0 || NowMs() - Daily.noticeAt >= NoticeMs) return false;
    TextDrawFitted(120, static_cast<uint16_t>(y), 216, MsgText(Daily.notice), TextCentre | TextShadow,
                   ColourFromRGB(255, 230, 120), -1);
    return true;
}

// A label at the left and its value at the right of one row of the table. A label too
// long for the room the value leaves takes the smaller letters (noted when even those
// do not fit).
void Row(int y, MsgId label, const char* value) {
    const int w = TextWidth(value, TextShadow);
    const int room = 218 - w - 6 - 22;
    const char* text = MsgText(label);
    const uint32_t font = FontCurrent();
    if (TextWidth(text, TextShadow) > room && FontFallback() >= 0) {
        FontSelect(static_cast<uint32_t>(FontFallback()));
        if (TextWidth(text, TextShadow) > room) TextNoteOverflow(text, TextWidth(text, TextShadow), room);
        TextDraw(22, static_cast<uint16_t>(y + 1), text, TextShadow, ColourWhite, -1);
        FontSelect(font);
    } else {
        TextDraw(22, static_cast<uint16_t>(y), text, TextShadow, ColourWhite, -1);
    }
    TextDraw(static_cast<uint16_t>(218 - w), static_cast<uint16_t>(y), value, TextShadow, ColourFromRGB(255, 230, 120),
             -1);
}

const MsgId ModeNames[StatsModeCount] = {MsgStatsModeEasy, MsgStatsModeMedium, MsgStatsModeHard, MsgStatsModeRelaxing,
                                         MsgStatsModeDaily};

// The last scores of a mode as bars in the game's own colours, newest at the right.
void DrawRecentBars(const ModeStats& m, int left, int top, int width, int height) {
    FillRect(static_cast<int16_t>(left - 2), static_cast<int16_t>(top - 2), static_cast<int16_t>(left + width + 1),
             static_cast<int16_t>(top + height + 1), ColourBlack, DrawTint, 50);
    int32_t highest = 1;
    for (int i = 0; i < m.recentCount; ++i)
        if (m.recent[i] > highest) highest = m.recent[i];
    const int pitch = width / StatsRecentScores;
    static const Colour shades[3] = {ColourFromRGB(90, 170, 255), ColourFromRGB(120, 220, 140),
                                     ColourFromRGB(255, 200, 80)};
    for (int i = 0; i < m.recentCount; ++i) {
        const int slot = StatsRecentScores - m.recentCount + i;
        const int h = static_cast<int>(static_cast<int64_t>(m.recent[i]) * height / highest);
        if (h <= 0) continue;
        const int x = left + slot * pitch;
        FillRect(static_cast<int16_t>(x), static_cast<int16_t>(top + height - h), static_cast<int16_t>(x + pitch - 2),
                 static_cast<int16_t>(top + height - 1), shades[i % 3], DrawSolid, 0);
    }
}

// The table of a mode's counts and its last scores as bars; the daily game's has its streak.
void DrawStatsTable(const ModeStats& m, bool daily) {
    const uint8_t centred = TextCentre | TextShadow;
    char value[64];
    int y = 60;
    const auto count = [&](MsgId label, int64_t n) {
        Thousands(n, value, sizeof value);
        Row(y, label, value);
        y += 14;
    };
    count(MsgStatsPlayed, m.played);
    count(MsgStatsFinished, m.finished);
    count(MsgStatsBest, m.best);
    count(MsgStatsAverage, m.played ? m.totalScore / m.played : 0);
    count(MsgStatsLines, m.lines);
    count(MsgStatsSquares, m.squares);
    count(MsgStatsBombs, m.bombs);
    count(MsgStatsBlockers, m.blockers);
    count(MsgStatsShapes, m.shapes);
    Duration(m.longestMs, value, sizeof value);
    Row(y, MsgStatsLongest, value);
    y += 14;
    Duration(m.playMs, value, sizeof value);
    Row(y, MsgStatsTime, value);
    y += 14;
    if (daily) {
        int current = 0, best = 0;
        StatsStreak(DailyToday(), &current, &best);
        std::snprintf(value, sizeof value, MsgText(MsgStreakValue), current, best);
        Row(y, MsgStatsStreak, value);
    }
    y += 16;
    TextDrawFitted(120, static_cast<uint16_t>(y), 200, MsgText(MsgStatsRecent), centred, ColourWhite, -1);
    DrawRecentBars(m, 30, y + 14, 180, 36);
}

// --- Statistics ------------------------------------------------------------------

enum { StatsButtonBack = 0, StatsButtonPrevious, StatsButtonNext, StatsButtonCalendar, StatsButtonReset,
       StatsButtonYes, StatsButtonNo };

bool StatisticsEnter(uint8_t) {
    StatsScreen.confirming = false;
    SetMenuButton(StatsButtonPrevious, 40, 36, 2, "<", ButtonPlain);
    SetMenuButton(StatsButtonNext, 200, 36, 2, ">", ButtonPlain);
    SetMenuButton(StatsButtonBack, 46, 288, 4, MsgText(MsgMenu), ButtonPlain);
    SetMenuButton(StatsButtonCalendar, 120, 288, 5, MsgText(MsgCalendar), ButtonPlain);
    SetMenuButton(StatsButtonReset, 193, 288, 4, MsgText(MsgStatsReset), ButtonPlain);
    SetMenuButton(StatsButtonYes, 75, 175, 4, MsgText(MsgYes), ButtonPlain);
    SetMenuButton(StatsButtonNo, 165, 175, 4, MsgText(MsgNo), ButtonPlain);
    return true;
}

void StatisticsRun() {
    StatsScreenState& st = StatsScreen;
    const bool asking = st.confirming;
    for (int b : {StatsButtonBack, StatsButtonPrevious, StatsButtonNext, StatsButtonCalendar, StatsButtonReset})
        SetButtonFlags(b, asking ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(StatsButtonYes, asking ? ButtonPlain : ButtonHidden);
    SetButtonFlags(StatsButtonNo, asking ? ButtonPlain : ButtonHidden);
    SetButtonShortcut(KeyEscape, asking ? StatsButtonNo : StatsButtonBack);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    // The panel first: the heading and the mode sit on it, not under it.
    DrawMessagePanel(14, 13, ColourFromRGB(20, 20, 100), 12);
    TextDrawFitted(120, 10, 200, MsgText(MsgStatistics), centred, ColourWhite, -1);
    TextDrawFitted(120, 34, 130, MsgText(ModeNames[st.mode]), centred, ColourFromRGB(255, 230, 120), -1);
    if (asking) {
        // The question alone on a darker panel: the table would show through it.
        DrawMessagePanel(13, 6, ColourFromRGB(20, 20, 100), -10);
        DrawMessagePanel(13, 6, ColourFromRGB(20, 20, 100), -10);
        TextDrawFitted(120, 148, 196, MsgText(MsgStatsResetAll), centred, ColourWhite, -1);
    }

    if (!asking) DrawStatsTable(Stats.modes[st.mode], st.mode == StatsDaily);

    switch (UpdateButtonsPressed()) {
    case StatsButtonBack:
        FadeToScreen(ScreenTitle, 0, GameSoundClick);
        break;
    case StatsButtonPrevious:
        PlayEffect(GameSoundClick, 0);
        st.mode = (st.mode + StatsModeCount - 1) % StatsModeCount;
        break;
    case StatsButtonNext:
        PlayEffect(GameSoundClick, 0);
        st.mode = (st.mode + 1) % StatsModeCount;
        break;
    case StatsButtonCalendar:
        FadeToScreen(ScreenCalendar, 0, GameSoundMenu);
        break;
    case StatsButtonReset:
        st.confirming = true;
        SetSelectedButton(StatsButtonNo);  // a keyboard player starts on the safe answer
        break;
    case StatsButtonYes:
        // The days' replays go with the days.
        for (int i = 0; i < Stats.dayCount; ++i) ForgetDayReplay(Stats.days[i].day);
        StatsReset();
        st.confirming = false;
        break;
    case StatsButtonNo:
        st.confirming = false;
        break;
    default:
        break;
    }
}

// --- Calendar ----------------------------------------------------------------------

enum { CalendarButtonBack = 0, CalendarButtonPrevious, CalendarButtonNext, CalendarButtonPlay, CalendarButtonShare,
       CalendarButtonWatch };
// Seven columns of days under a row of weekdays; six rows hold any month.
constexpr int CalendarLeft = 22, CalendarTop = 56, CalendarCellW = 28, CalendarCellH = 24;
constexpr int CalendarRowsTop = CalendarTop + 14;

// Picks a day, and looks whether its replay can be watched: the kept file reads back,
// plays through to the end in step, and ends on the score the day counted. Anything
// else (a file from another version, damaged, or not the day's game) shows no Watch.
void CalendarChoose(int32_t day) {
    Calendar.chosen = day;
    Calendar.watchable = false;
    const DailyResult* result = StatsDay(day);
    if (!result) return;
    char name[32];
    DailyReplayName(day, name, sizeof name);
    GameRecording& replay = ReplayScratch();
    const char* reason = nullptr;
    if (!ReplayLoad(name, true, &replay, &reason) || replay.finalScore != result->score) return;
    const ReplayCheck check = ReplayVerify(replay);
    Calendar.watchable = check.ok && check.finalScore == result->score;
}

bool CalendarEnter(uint8_t) {
    if (!Calendar.backFromWatch) {
        int y = 0, m = 0, d = 0;
        DailyDateOfDay(DailyToday(), &y, &m, &d);
        Calendar.year = y;
        Calendar.month = m;
        CalendarChoose(DailyToday());
    }
    Calendar.backFromWatch = false;
    SetMenuButton(CalendarButtonPrevious, 30, 36, 2, "<", ButtonPlain);
    SetMenuButton(CalendarButtonNext, 210, 36, 2, ">", ButtonPlain);
    // What can be done with the chosen day, then the way back.
    SetMenuButton(CalendarButtonPlay, 50, 254, 4, MsgText(MsgPlayDay), ButtonPlain);
    SetMenuButton(CalendarButtonWatch, 120, 254, 4, MsgText(MsgWatch), ButtonPlain);
    SetMenuButton(CalendarButtonShare, 190, 254, 4, MsgText(MsgShare), ButtonPlain);
    SetMenuButton(CalendarButtonBack, 50, 288, 4, MsgText(MsgBack), ButtonPlain);
    return true;
}

// The day of the calendar's cell under a point, or -1.
int32_t CalendarDayAt(int x, int y) {
    const int32_t first = DailyDayOfDate(Calendar.year, Calendar.month, 1);
    if (first < 0 || x < CalendarLeft || y < CalendarRowsTop) return -1;
    const int column = (x - CalendarLeft) / CalendarCellW, row = (y - CalendarRowsTop) / CalendarCellH;
    if (column > 6 || row > 5) return -1;
    const int index = row * 7 + column - DailyWeekday(first);
    if (index < 0 || index >= DailyDaysInMonth(Calendar.year, Calendar.month)) return -1;
    return first + index;
}

// A day's score in a calendar cell: 1240, then 12k and 3M, so that it fits 28 pixels.
void CellScore(int32_t score, char* out, size_t capacity) {
    if (score < 10000)
        std::snprintf(out, capacity, "%d", static_cast<int>(score));
    else if (score < 1000000)
        std::snprintf(out, capacity, "%dk", static_cast<int>(score / 1000));
    else
        std::snprintf(out, capacity, "%dM", static_cast<int>(score / 1000000));
}

void CalendarRun() {
    CalendarState& c = Calendar;
    const int32_t today = DailyToday();
    int ty = 0, tm = 0, td = 0;
    DailyDateOfDay(today, &ty, &tm, &td);
    const bool latest = c.year * 12 + c.month >= ty * 12 + tm;
    const bool earliest = c.year * 12 + c.month <= 1970 * 12 + 1;
    const auto enable = [](int button, bool on) { SetButtonFlags(button, on ? ButtonPlain : ButtonPlain | ButtonLabel); };
    enable(CalendarButtonNext, !latest);  // no months after this one
    enable(CalendarButtonPrevious, !earliest);
    const bool chosenOk = c.chosen >= 0 && c.chosen <= today;
    const DailyResult* chosenResult = chosenOk ? StatsDay(c.chosen) : nullptr;
    enable(CalendarButtonPlay, chosenOk);
    enable(CalendarButtonShare, chosenResult != nullptr);
    enable(CalendarButtonWatch, chosenResult && c.watchable);
    SetButtonShortcut(KeyEscape, CalendarButtonBack);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    // The panel first: the heading and the month sit on it, not under it.
    DrawMessagePanel(14, 12, ColourFromRGB(20, 20, 100), 14);
    TextDrawFitted(120, 10, 200, MsgText(MsgCalendar), centred, ColourWhite, -1);
    char text[200];
    char months[12][32];
    CalendarWords(MsgCalendarMonths, months);
    std::snprintf(text, sizeof text, MsgText(MsgCalendarMonthYear), months[c.month - 1], c.year);
    TextDraw(120, 34, text, centred, ColourFromRGB(255, 230, 120), -1);

    char weekdays[7][32];
    CalendarWords(MsgCalendarWeekdays, weekdays);
    for (int i = 0; i < 7; ++i)
        TextDrawFitted(static_cast<uint16_t>(CalendarLeft + i * CalendarCellW + CalendarCellW / 2), CalendarTop,
                       CalendarCellW - 2, weekdays[i], centred, ColourFromRGB(180, 190, 255), -1);
    const int32_t first = DailyDayOfDate(c.year, c.month, 1);
    const int lead = DailyWeekday(first);
    const uint32_t font = FontCurrent();
    for (int d = 0; d < DailyDaysInMonth(c.year, c.month); ++d) {
        const int32_t day = first + d;
        const int cell = lead + d;
        const int x = CalendarLeft + cell % 7 * CalendarCellW, y = CalendarRowsTop + cell / 7 * CalendarCellH;
        const DailyResult* result = StatsDay(day);
        if (result)
            FillRect(static_cast<int16_t>(x + 1), static_cast<int16_t>(y), static_cast<int16_t>(x + CalendarCellW - 2),
                     static_cast<int16_t>(y + CalendarCellH - 3), ColourFromRGB(60, 170, 90), DrawSolid, 30);
        if (day == c.chosen)
            FrameRect(x, y - 1, x + CalendarCellW - 1, y + CalendarCellH - 2, 2, ColourFromRGB(255, 230, 120),
                      DrawSolid, -1);
        if (day == today)
            FrameRect(x + 3, y + 1, x + CalendarCellW - 4, y + CalendarCellH - 4, 1, ColourWhite, DrawSolid, -1);
        std::snprintf(text, sizeof text, "%d", d + 1);
        const Colour ink = day > today ? ColourFromRGB(110, 110, 140) : ColourWhite;
        if (!result) {
            TextDraw(static_cast<uint16_t>(x + CalendarCellW / 2), static_cast<uint16_t>(y + 4), text, centred, ink, -1);
            continue;
        }
        // A played day: its date above, its score below in the small letters.
        TextDraw(static_cast<uint16_t>(x + CalendarCellW / 2), static_cast<uint16_t>(y + 1), text, centred, ink, -1);
        if (FontFallback() >= 0) FontSelect(static_cast<uint32_t>(FontFallback()));
        CellScore(result->score, text, sizeof text);
        TextDraw(static_cast<uint16_t>(x + CalendarCellW / 2), static_cast<uint16_t>(y + 12), text, centred,
                 ColourFromRGB(255, 230, 120), -1);
        FontSelect(font);
    }
    if (chosenOk) {
        char date[16], points[24];
        DailyDateText(c.chosen, date, sizeof date);
        if (chosenResult) {
            Thousands(chosenResult->score, points, sizeof points);
            std::snprintf(text, sizeof text, MsgPlural(MsgDayResult, static_cast<int32_t>(chosenResult->lines)), date,
                          points, static_cast<int>(chosenResult->lines));
        } else {
            std::snprintf(text, sizeof text, MsgText(MsgDayNotPlayed), date);
        }
        TextDrawFitted(120, 218, 216, text, centred, ColourWhite, -1);
        // The line under it: how copying went, for a moment; else whether Play is practice.
        if (!DrawNotice(233) && (c.chosen != today || StatsDay(today)))
            TextDrawFitted(120, 233, 216, MsgText(MsgPractice), centred, ColourFromRGB(180, 190, 255), -1);
    }

    // Keys and a pad's shoulders walk the days: Q and E a day back and on, Page Up and
    // Page Down a week, Home today; every other key goes to the buttons' selection.
    static const int keyHome = KeyIndexFromVirtualKey(0x24), keyPageUp = KeyIndexFromVirtualKey(0x21),
                     keyPageDown = KeyIndexFromVirtualKey(0x22);
    for (InputEvent k = PopKeyEvent(); k.type != InputNone; k = PopKeyEvent()) {
        const int step = k.code == KeyLetterA + ('Q' - 'A')   ? -1
                         : k.code == KeyLetterA + ('E' - 'A') ? 1
                         : k.code == keyPageUp                ? -7
                         : k.code == keyPageDown              ? 7
                                                              : 0;
        const bool home = k.code == keyHome;
        if (k.type == InputPress && (step != 0 || home)) {
            int32_t day = home ? today : (c.chosen >= 0 ? c.chosen : today) + step;
            day = day < DailyDayFirst ? DailyDayFirst : day > today ? today : day;
            if (day != c.chosen) {
                int d = 0;
                DailyDateOfDay(day, &c.year, &c.month, &d);
                CalendarChoose(day);
            }
        } else if (step == 0 && !home) {
            OfferButtonKey(k);
        }
    }
    // The buttons and the days share the frame's pointer event.
    const InputEvent e = PopPointerEvent();
    const int pressed = ButtonPressed(UpdateButtons(), e);
    if (pressed < 0 && StylusReleased(e)) {
        const int32_t day = CalendarDayAt(e.x, e.y);
        if (day >= 0 && day <= today && day != c.chosen) CalendarChoose(day);
    }
    switch (pressed) {
    case CalendarButtonBack:
        FadeToScreen(ScreenStatistics, 0, GameSoundClick);
        break;
    case CalendarButtonPrevious:
        PlayEffect(GameSoundClick, 0);
        if (!earliest && --c.month < 1) {
            c.month = 12;
            --c.year;
        }
        break;
    case CalendarButtonNext:
        PlayEffect(GameSoundClick, 0);
        if (!latest && ++c.month > 12) {
            c.month = 1;
            ++c.year;
        }
        break;
    case CalendarButtonPlay:
        if (chosenOk) DailyStart(c.chosen);
        break;
    case CalendarButtonShare:
        if (chosenResult) {
            PlayEffect(GameSoundClick, 0);
            MakeShareLine(c.chosen, chosenResult->score, chosenResult->lines, false, text, sizeof text);
            Share(text);
        }
        break;
    case CalendarButtonWatch:
        // The replay checked when the day was chosen waits in the scratch recording.
        if (chosenResult && c.watchable) {
            PlayEffect(GameSoundClick, 0);
            WatchSetReplay(&ReplayScratch(), ScreenCalendar);
            c.backFromWatch = true;
            RequestFade();
            SwitchScreen(ScreenWatch, 0, true);
            if (Screens.currentScreen != ScreenWatch) c.backFromWatch = false;
        }
        break;
    default:
        break;
    }
}

}  // namespace

int32_t DailyToday() { return DailyDayOfSeconds(HostUtcSeconds()); }

// Today's game counts for today while today has no counted game; any other day's, and
// today's once counted, is practice.
StatsDailyKind KindOfDay(int32_t day) {
    const int32_t today = DailyToday();
    return day == today && !StatsDay(today) ? StatsDailyToday : StatsDailyPractice;
}

void DailyStart(int32_t day) {
    Daily.kind = KindOfDay(day);
    Daily.shareLine[0] = 0;
    Daily.day = day;
    InGameQueueSeed(DaySeed(day));
    GameModeSet(GameModeMedium);
    FadeToScreen(ScreenGameIntro, 0, GameSoundMenu);
}

void DailyForget() { Daily.kind = StatsNotDaily; }

bool DailyPlaying() { return Daily.kind != StatsNotDaily; }

bool DailyPractice() { return Daily.kind == StatsDailyPractice; }

int32_t DailyDayPlayed() { return Daily.day; }

void DailyReplayName(int32_t day, char* out, size_t size) {
    char date[16];
    DailyDateText(day, date, sizeof date);
    std::snprintf(out, size, "daily-%s.rpl", date);
}

void FrontEndGameLeft(int how) {
    const StatsEnd end = how == InGameLeftSaved       ? StatsEndSaved
                         : how == InGameLeftAbandoned ? StatsEndAbandoned
                                                      : StatsEndFinished;
    const GameSession& g = Game;
    // A day's game counts for the day only while the day lasts in UTC: one finished
    // after midnight is practice.
    if (Daily.kind == StatsDailyToday && Daily.day != DailyToday()) Daily.kind = StatsDailyPractice;
    const bool dayOpen = Daily.kind == StatsDailyToday && !StatsDay(Daily.day);
    const bool counted = StatsCountGame(g, end, Daily.kind, Daily.day, Continued.active ? &Continued.from : nullptr);
    Continued.active = false;
    if (counted && Daily.kind != StatsNotDaily && end == StatsEndFinished) {
        const int32_t score = g.score > 0 ? g.score : 0;
        MakeShareLine(Daily.day, score, g.linesCleared, Daily.kind == StatsDailyPractice, Daily.shareLine,
                      sizeof Daily.shareLine);
    }
    // The game that counted for its day: its replay is kept for the calendar's Watch, for
    // the latest DailyReplaysKept counted days.
    const GameRecording& r = Recording;
    if (dayOpen && StatsDay(Daily.day)) {
        char name[32];
        DailyReplayName(Daily.day, name, sizeof name);
        if (r.complete && !r.example) ReplaySaveUser(name, r);
        if (Stats.dayCount > DailyReplaysKept) ForgetDayReplay(Stats.days[Stats.dayCount - 1 - DailyReplaysKept].day);
    }
    // A daily game started again from the in-game menu deals the same day again.
    if (how == InGameLeftAbandoned && !g.ended && Daily.kind != StatsNotDaily) {
        Daily.kind = KindOfDay(Daily.day);
        InGameQueueSeed(DaySeed(Daily.day));
    }
}

int DailyIntroLines(const char* lines[2]) {
    if (Daily.kind == StatsNotDaily || !Game.playerControlled) return 0;
    static char heading[96];
    char date[16];
    DailyDateText(Daily.day, date, sizeof date);
    std::snprintf(heading, sizeof heading, MsgText(MsgDailyOfDay), date);
    lines[0] = heading;
    if (Daily.kind != StatsDailyPractice) return 1;
    lines[1] = MsgText(MsgPractice);
    return 2;
}

int32_t DailyCalendarChosen(bool* watchable) {
    *watchable = Calendar.watchable;
    return Calendar.chosen;
}

void FrontEndGameContinued() {
    // A saved game that could not be continued leaves a new game, with nothing played yet.
    Continued.active = Game.playerControlled && Game.playTicks > 0;
    if (!Continued.active) return;
    Continued.from = Game;
    // A day's game saved is still that day's game: a Medium game dealt from a day's seed
    // (the days a saved game can reasonably be from, newest first).
    if (Game.difficulty != DifficultyMedium || Game.relaxing) return;
    const int32_t today = DailyToday();
    for (int32_t day = today; day > today - DailyContinuedDays; --day) {
        if (Game.seed != DaySeed(day)) continue;
        Daily.kind = KindOfDay(day);
        Daily.shareLine[0] = 0;
        Daily.day = day;
        return;
    }
}

const char* DailyShareLine() { return Daily.shareLine; }

void DailyShareLast() { Share(Daily.shareLine); }

bool DailyDrawNotice(int y) { return DrawNotice(y); }

void DailyScreensRegister() {
    RegisterScreen(ScreenStatistics, {"Statistics", StatisticsEnter, StatisticsRun});
    RegisterScreen(ScreenCalendar, {"Calendar", CalendarEnter, CalendarRun});
}
