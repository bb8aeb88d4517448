// Undo feedback: the boxes of an undone placement fade off, the score's change and the reason for a refusal show.
#include "scene/undo_feedback.h"

#include <cstdio>

#include "scene/game_scene.h"
#include "scene/keyboard_play.h"
#include "scene/game_feedback.h"
#include "scene/scene_links.h"
#include "core/messages.h"

namespace {

constexpr uint32_t UndoLeaveMs = 450;    // the undone boxes fade and rise this long
constexpr int UndoLeaveRise = 10;        // pixels they rise meanwhile
constexpr uint32_t UndoChangeMs = 1500;  // the score's change shows this long
constexpr uint32_t UndoReasonMs = 2500;  // a refusal's panel shows this long
constexpr int UndoReasonTop = 55;
constexpr int UndoLowPanelBottom = 263;  // a lower panel ends above the dispensers
constexpr int UndoReasonColumns = 13;
constexpr int UndoReasonCount = 5;

struct Feedback {
    bool leaving = false;
    uint32_t leftAt = 0;
    int8_t left[BoardCells] = {};  // what each cell held before the undo emptied it (0: not undone)
    int32_t change = 0;            // points the undo took from the score and the count-up
    uint32_t changedAt = 0;
    bool changeShown = false;
    int reason = UndoAllowed;  // the refusal on show
    uint32_t reasonAt = 0;
    bool reasonShown[UndoReasonCount] = {};  // reasons already explained this game
};
Feedback State;

int32_t PointsOnTheWay(const GameSession& g) { return g.score + g.pendingPoints; }

}  // namespace

const char* UndoRefusalText(int refusal) {
    // The undo rule's own figures: one undo in 32 seconds, within 9 seconds of the placement.
    static char text[192];
    switch (refusal) {
    case UndoTooSoon:
        std::snprintf(text, sizeof text, MsgPlural(MsgUndoTooSoon, 32), 32);
        return text;
    case UndoNoPlacement:
        return MsgText(MsgUndoNoPlacement);
    case UndoTooLate:
        std::snprintf(text, sizeof text, MsgPlural(MsgUndoTooLate, 9), 9);
        return text;
    case UndoNoneLeft:
        return MsgText(MsgUndoNoneLeft);
    default:
        return nullptr;
    }
}

bool UndoWithFeedback() {
    GameSession& g = Game;
    UndoRefusal refusal = UndoRefusalNow();
    int8_t before[BoardCells];
    for (int i = 0; i < BoardCells; ++i) before[i] = g.board.cells[i].content;
    const int32_t pointsBefore = PointsOnTheWay(g);
    const uint32_t now = NowMs();
    if (!ScenePlayMove(GameMove{MoveUndo, 0, 0})) {
        if (refusal == UndoAllowed) refusal = UndoNoneLeft;  // refused for a reason the check did not see
        ScenePlaySound(GameSoundBad, GameSoundNormal);
        if (!State.reasonShown[refusal]) {
            State.reasonShown[refusal] = true;
            State.reason = refusal;
            State.reasonAt = now;
        }
        return false;
    }
    State.leaving = false;
    for (int i = 0; i < BoardCells; ++i) {
        const bool emptied = before[i] != CellEmpty && g.board.cells[i].content == CellEmpty;
        State.left[i] = emptied ? before[i] : 0;
        State.leaving = State.leaving || emptied;
    }
    State.leftAt = now;
    State.change = PointsOnTheWay(g) - pointsBefore;
    State.changedAt = now;
    State.changeShown = true;
    State.reason = UndoAllowed;
    return true;
}

void DrawUndoFeedback() {
    const GameSession& g = Game;
    const uint32_t now = NowMs();
    if (State.leaving) {
        const uint32_t t = now - State.leftAt;
        if (t >= UndoLeaveMs) {
            State.leaving = false;
        } else {
            const int percent = static_cast<int>(t * 100 / UndoLeaveMs);  // how much of the board shows through
            const int rise = static_cast<int>(t * UndoLeaveRise / UndoLeaveMs);
            for (int x = 0; x < BoardSize; ++x)
                for (int y = 0; y < BoardSize; ++y) {
                    const int8_t content = State.left[BoardIndex(x, y)];
                    if (content == 0 || g.board.cells[BoardIndex(x, y)].content != CellEmpty) continue;
                    const int image = content == CellBomb ? SceneImageBomb : SceneImageBox + content;
                    DrawImage(image, SceneCellLeft(x), SceneCellTop(y) - rise, DrawBlendOpaque, ColourWhite, percent);
                }
        }
    }
    const UndoFeedbackShown shown = UndoFeedbackNow();
    if (shown.change[0])
        TextDraw(70, 25, shown.change, TextCentre | TextShadow | TextCopyTint, ColourFromRGB(255, 90, 70), 70);
    if (const char* text = UndoRefusalText(shown.reason)) {
        // Over the half of the board the pointer is not in, as the hints are.
        const int columns = TextPanelColumns(text, UndoReasonColumns);
        const int top = CarryInUpperHalf() ? UndoLowPanelBottom - TextPanelHeight(columns, text) : UndoReasonTop;
        DrawTextPanel(columns, top, text);
    }
}

UndoFeedbackShown UndoFeedbackNow() {
    const uint32_t now = NowMs();
    UndoFeedbackShown shown;
    if (State.changeShown && now - State.changedAt >= UndoChangeMs) State.changeShown = false;
    if (State.changeShown && State.change != 0)
        std::snprintf(shown.change, sizeof shown.change, "%+d", static_cast<int>(State.change));
    if (State.reason != UndoAllowed && now - State.reasonAt >= UndoReasonMs) State.reason = UndoAllowed;
    shown.reason = State.reason;
    return shown;
}

void UndoFeedbackReset() { State = Feedback{}; }

bool UndoReasonShowing() { return UndoFeedbackNow().reason != UndoAllowed; }

bool UndoFeedbackShowing() { return State.leaving || State.changeShown || State.reason != UndoAllowed; }
