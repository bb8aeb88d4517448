// Game state dump as JSON.
#include "scene/state_dump.h"

#include <cstdarg>
#include <cstdio>

#include "core/text_bytes.h"
#include "scene/deal_indicator.h"
#include "scene/game_feedback.h"
#include "scene/in_game_screens.h"
#include "scene/keyboard_play.h"
#include "scene/undo_feedback.h"
#include "scene/scene_links.h"

namespace {

// A bounded text builder: appends until the buffer is full, then only notes
// the overflow.
struct JsonOut {
    // The caller's buffer, which is written to but not owned here.
    char* out;
    size_t capacity;
    // Characters written so far, without the terminator. It stays below capacity, so out + length
    // is the terminator that the next Add overwrites.
    size_t length = 0;
    // Once set it stays set, and every later Add returns at once, so callers can append freely and
    // check a single time at the end.
    bool overflow = false;

    // The attribute counts the hidden this as argument 1, so the format is argument 2 and the
    // values start at 3.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (overflow) return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(out + length, capacity - length, format, args);
        va_end(args);
        // vsnprintf returns the length the whole text needs, without its terminator. With 10 bytes
        // left, 9 characters fit but 10 do not, hence >= and not >. A piece that was cut short is
        // not added to length.
        if (n < 0 || static_cast<size_t>(n) >= capacity - length) {
            overflow = true;
            return;
        }
        length += static_cast<size_t>(n);
    }

    // A JSON string with quotes, control characters and every character beyond ASCII
    // escaped (UTF-8 read as characters, an ill-formed byte as U+FFFD).
    void AddString(const char* text) {
        Add("\"");
        // The loop's length is the byte count of one character and hides the member, which Add
        // still advances. Beyond U+FFFF a character becomes a surrogate pair: U+1F600 less 0x10000
        // is 0xF600, whose upper bits give D83D and lower ten bits DE00.
        for (int length; *text; text += length) {
            const uint32_t c = Utf8Decode(text, &length);
            if (c == '"' || c == '\\')
                Add("\\%c", static_cast<int>(c));
            else if (c >= 0x10000)
                Add("\\u%04x\\u%04x", 0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF));
            else if (c < 0x20 || c >= 0x7F)
                Add("\\u%04x", c);
            else
                Add("%c", static_cast<int>(c));
        }
        Add("\"");
    }
};

// Always one character, so a cell's place in the string stays its index: 7 gives '7', while 12 or
// -1 gives '?'.
char Digit(int value) { return value >= 0 && value <= 9 ? static_cast<char>('0' + value) : '?'; }

const char* Bool(bool value) { return value ? "true" : "false"; }

// Flags such as present and fits go out as numbers here, not as true or false. The cells keep the
// record's order, 4 * x + y, so the first four characters are the column x = 0, unlike the board's
// strings, which are rows.
void AddShape(JsonOut& json, const Shape& shape) {
    char cells[ShapeCellCount + 1];
    for (int i = 0; i < ShapeCellCount; ++i) cells[i] = Digit(shape.cells[i]);
    cells[ShapeCellCount] = '\0';
    json.Add(
        "{\"present\": %d, \"pattern\": %d, \"colour\": %d, \"cells\": \"%s\", \"width\": %d, "
        "\"height\": %d, \"pivotX\": %d, \"pivotY\": %d, \"fits\": %d, \"fade\": %d, "
        "\"turnProgress\": %d, \"turnSteps\": %d}",
        shape.present, shape.pattern, shape.colour, cells, shape.width, shape.height, shape.pivotX, shape.pivotY,
        shape.fits, shape.fade, shape.turnProgress, shape.turnSteps);
}

}  // namespace

// Appends the whole state as one JSON object and returns its length without the terminator, or 0
// on failure. Keys, commas and brackets are spread over neighbouring calls, so a field added or
// moved must keep the separators on both sides matched.
size_t GameStateFormat(char* out, size_t capacity) {
    // Even the empty string left after an overflow needs one byte.
    if (out == nullptr || capacity == 0) return 0;
    const GameSession& g = Game;
    JsonOut json{out, capacity};
    json.Add("{\"time\": %u, \"screen\": %d, \"screenName\": ", NowMs(), SceneCurrentScreen());
    json.AddString(ScreenName(SceneCurrentScreen()));
    json.Add(", ");
    json.Add("\"difficulty\": %d, \"relaxing\": %s, \"playerControlled\": %s, ", g.difficulty, Bool(g.relaxing),
             Bool(g.playerControlled));
    json.Add("\"seed\": %u, ", g.seed);
    json.Add("\"score\": %d, \"pendingPoints\": %d, \"progress\": %d, \"progressEvents\": %u, \"level\": %d, ", g.score,
             g.pendingPoints, g.progress, g.progressEvents, g.level);
    json.Add("\"boxesCleared\": %u, \"shapesPlaced\": %u, \"playTicks\": %d, ", g.boxesCleared, g.shapesPlaced,
             g.playTicks);
    json.Add("\"baseTimeLimit\": %d, \"timeLimit\": %d, \"timeLeft\": %d, \"restoreCount\": %d, ", g.baseTimeLimit,
             g.timeLimit, g.timeLeft, g.restoreCount);
    json.Add("\"ended\": %s, \"endMessage\": ", Bool(g.ended));
    json.AddString(g.endMessage);
    json.Add(", \"endedBySave\": %s, \"board\": [", Bool(g.endedBySave));
    // Counted during the board pass, but written only after the held shape.
    int removing = 0;
    // One string per row, top row first, with character x standing for column x.
    for (int y = 0; y < BoardSize; ++y) {
        char row[BoardSize + 1];
        for (int x = 0; x < BoardSize; ++x) {
            const BoardCell& cell = g.board.cells[BoardIndex(x, y)];
            row[x] = Digit(cell.content);
            if (cell.removalTimer > 0) ++removing;
        }
        row[BoardSize] = '\0';
        json.Add("%s\"%s\"", y ? ", " : "", row);
    }
    json.Add("], \"dispensers\": [");
    for (int i = 0; i < DispenserCount; ++i) {
        if (i) json.Add(", ");
        AddShape(json, g.dispensers[i]);
    }
    json.Add("], \"held\": ");
    AddShape(json, g.held);
    // Only the kind of the pending move is written, not its dispenser or cell.
    json.Add(
        ", \"removing\": %d, \"pendingAction\": %d, \"introCountdown\": %d, \"dispensersShown\": %s, "
        "\"newShapeRequested\": %s, \"examplePlacements\": %u, \"examplePointer\": [%d, %d], "
        "\"pointer\": [%d, %d], ",
        removing, PendingMove.kind, GameIntroCount(), Bool(DispensersShown()), Bool(g.newShapeRequested),
        g.examplePlacements, ScenePointer.x, ScenePointer.y, PointerX(), PointerY());
    json.Add(
        "\"pickedUpOnce\": %s, \"turnedOnce\": %s, \"placedOnce\": %s, \"undoUsed\": %s, \"hint\": %d, "
        "\"tipsShown\": [",
        Bool(g.pickedUpOnce), Bool(g.turnedOnce), Bool(g.placedOnce), Bool(g.undoUsed), HintShowing());
    for (int i = 0; i < InfoTipCount; ++i) json.Add("%s%d", i ? ", " : "", InfoTips[i].shown);
    json.Add("], \"hintText\": ");
    // May be null, in which case an empty string is written, since AddString reads through its
    // pointer.
    const char* hintText = HintText(HintShowing(), Input.lastDevice);
    json.AddString(hintText ? hintText : "");
    json.Add(", \"device\": %d", Input.lastDevice);
    const KeyboardCursor& c = Cursor;
    json.Add(", \"cursor\": {\"inControl\": %s, \"onGrid\": %s, \"x\": %d, \"y\": %d, \"dispenser\": %d}, ",
             Bool(c.inControl), Bool(c.onGrid), c.cellX, c.cellY, c.dispenser);
    // What the panels and the score's change show at this moment, as a player sees them.
    const UndoFeedbackShown undo = UndoFeedbackNow();
    json.Add("\"undoChange\": \"%s\", \"undoReason\": %d, \"dealWarning\": %s, ", undo.change, undo.reason,
             Bool(DealWarningShowing()));
    json.Add("\"menuSelection\": %d, \"menuKeyboard\": %s, \"buttons\": [", Buttons.selected,
             Bool(Buttons.keyboardInControl));
    // The buttons on show, by their captions: dimmed labels are marked with a leading '-'.
    bool first = true;
    // Skipped buttons make the index useless for placing commas, so first tells whether one has
    // been written yet.
    for (const MenuButton& b : Buttons.button) {
        if (!b.active || (b.flags & ButtonHidden)) continue;
        json.Add("%s", first ? "" : ", ");
        first = false;
        // sizeof b.text already counts the terminator, so the extra byte is room for the '-'.
        char caption[sizeof b.text + 1];
        std::snprintf(caption, sizeof caption, "%s%s", (b.flags & ButtonLabel) ? "-" : "", b.text);
        json.AddString(caption);
    }
    json.Add("]}");
    // A cut-off object would not parse, so the caller gets an empty string instead of a partial
    // one.
    if (json.overflow) {
        out[0] = '\0';
        return 0;
    }
    return json.length;
}

// True only when every byte was written. The text is formatted before the file is opened, so a
// state too long for the buffer leaves an existing file untouched.
bool GameStateDump(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    // Static, so it takes no stack, but it is shared between calls, which must not overlap.
    static char text[8192];
    // One byte is held back for the newline: the text is at most 8190 characters, 8191 with it.
    size_t length = GameStateFormat(text, sizeof text - 1);
    if (length == 0) return false;
    // Replaces the terminator, which is not needed because Write is given the length.
    text[length++] = '\n';
    FileHandle file = Platform().Open(path, FileFlagWrite);
    if (file == nullptr) return false;
    int32_t written = Platform().Write(file, text, static_cast<int32_t>(length));
    // Closed before the count is checked, so a short write releases the handle too.
    Platform().Close(file);
    return written == static_cast<int32_t>(length);
}
