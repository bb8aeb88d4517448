// Undo feedback: the undone boxes leave the board with a short effect, the score's change shows, a refused undo says why.
#pragma once

// The undo key or the menu's Undo, for the player's own game: undoes the
// last placement when the rules allow it, then the boxes it had set fade
// upwards off the board and the score's change ("-35") shows beside the
// score. Refused, it plays "bad.wav" and, the first time in a game for each
// reason, shows a panel saying why. True when the move was undone.
bool UndoWithFeedback();

// The panel text for a refusal (UndoRefusal of the rules), or null for UndoAllowed.
const char* UndoRefusalText(int refusal);

// What the feedback shows at this moment: the score's change as it is drawn
// ("-35"; empty when none shows) and the refusal whose panel is up
// (UndoAllowed when none). The drawing and the state dump both read it.
struct UndoFeedbackShown {
    char change[16] = {};
    int reason = 0;
};
UndoFeedbackShown UndoFeedbackNow();

// Draws what is running of the effect, the score's change and the panel.
// Called by the play frame after the scene.
void DrawUndoFeedback();

// Whether a refusal's panel is on show.
bool UndoReasonShowing();

// Ends every effect and forgets which reasons were shown (a new game).
void UndoFeedbackReset();
// True while any of the feedback shows (it changes from frame to frame).
bool UndoFeedbackShowing();
