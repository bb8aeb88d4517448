// Shared fixture of the game-rules tests: a clock the test moves, a private
// program folder for the saved game, the rules' events, and boards drawn as text.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/files.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "rules/board.h"
#include "rules/game_events.h"
#include "rules/game_start.h"
#include "rules/info_tips.h"
#include "platform/headless/headless_host.h"
#include "core/random.h"
#include "support/temp_program_folder.h"

// The kinds of the events noted since the list was last cleared, oldest first.
inline std::vector<int> EventKinds() {
    std::vector<int> kinds;
    const GameEventList& list = GameEventsLast();
    for (int i = 0; i < list.count; ++i) kinds.push_back(list.events[i].kind);
    return kinds;
}

class GameTest : public ::testing::Test {
protected:
    // The headless host's clock moves only when the program sleeps.
    HeadlessHost host;

    void SetUp() override {
        HostSetCurrent(&host);
        SetNow(100000);
        folder = TempProgramFolderMake("zk_game");
        ASSERT_FALSE(folder.empty());
        ModuleDirectorySet(folder.c_str());
        FileSetUserFolder("data/");

        Game = GameSession{};
        GameEventsClear();
        OptionValuesReset();
        for (int i = 0; i < InfoTipCount; ++i) RegisterTip(i, nullptr, InfoTipDefaultLimit);
        RngSeed(&Game.rng, 4711);
    }

    void TearDown() override {
        ModuleDirectorySet("");
        HostSetCurrent(nullptr);
        ASSERT_TRUE(TempFolderRemove(folder));
    }

    // Sets NowMs, or moves it on.
    void SetNow(uint32_t ms) { ClockSetTickBase(host.TickCount() - ms); }
    void Advance(uint32_t ms) { SleepMs(ms); }

    // Starts a new game of a mode.
    void StartMode(int32_t difficulty, bool relaxing = false) {
        Game.difficulty = difficulty;
        Game.relaxing = relaxing;
        StartGame(false);
    }

    // The path of a file in the user folder.
    std::string UserFile(const char* name) const { return folder + "/data/" + name; }

    std::string folder;
};

// A board drawn row by row from the top, one character per cell: '.' empty,
// '1'..'6' a box of colour 0..5, 'X' a blocker, 'B' a bomb.
inline void DrawBoard(const std::vector<std::string>& rows) {
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x) {
            const char c = rows.at(y).at(x);
            BoardCell& cell = BoardAt(x, y);
            cell = BoardCell{};
            cell.content = c == '.' ? CellEmpty : c == 'X' ? CellBlocker : c == 'B' ? CellBomb : int8_t(c - '0');
        }
    }
}

// A board picture that is empty but for the rows given by number.
inline std::vector<std::string> Rows(std::initializer_list<std::pair<int, const char*>> rows) {
    std::vector<std::string> out(BoardSize, ".........");
    for (const auto& [y, row] : rows) out.at(y) = row;
    return out;
}

// The board's contents in the same picture form.
inline std::vector<std::string> BoardPicture() {
    std::vector<std::string> rows(BoardSize, std::string(BoardSize, '.'));
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) rows[y][x] = ".123456XB"[BoardAt(x, y).content];
    return rows;
}

// A shape on offer made from a pattern, with its extents and pivot set.
inline Shape MakeShape(int pattern, int colour = 0) {
    Shape s;
    s.present = 1;
    s.pattern = static_cast<int8_t>(pattern);
    s.colour = static_cast<int8_t>(colour);
    for (int i = 0; i < ShapeCellCount; ++i) s.cells[i] = ShapePatterns[pattern][i];
    s.fade = 100;
    ShapeUpdateExtents(&s);
    ShapeFindPivot(&s);
    return s;
}

// A shape's cells drawn row by row, four characters per row separated by
// spaces: '#' a box, 'B' a bomb, '.' empty.
inline std::string ShapePicture(const Shape& s) {
    std::string out;
    for (int y = 0; y < ShapeGrid; ++y) {
        if (y) out += ' ';
        for (int x = 0; x < ShapeGrid; ++x) {
            const int8_t c = s.cells[ShapeIndex(x, y)];
            out += c == 0 ? '.' : c == CellBomb ? 'B' : '#';
        }
    }
    return out;
}
