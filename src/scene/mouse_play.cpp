// Mouse play: click to place, drag to place, no turn on the release of a pick-up.
#include "scene/mouse_play.h"

#include "scene/keyboard_play.h"
#include "scene/game_feedback.h"
#include "scene/scene_links.h"

namespace {

// The left-button press that took a shape out of dispenser `dispenser` is
// still down: its release places (over the board) or moves the shape (over
// another dispenser), and never turns it.
struct PickUpPress {
    bool down = false;
    int dispenser = -1;
};
PickUpPress PickUp;

void AskPlaceAt(GameSession& g, int cellX, int cellY) {
    if (!g.held.present) return;
    PendingMove = ScenePlaceAt(cellX, cellY);
}

void AskDispenser(GameSession& g, int k) {
    PendingMove = GameMove{MoveDispenser, static_cast<int8_t>(k), 0};
    // What the exchange leaves in the hand came from k: the keyboard's put-back finds it there.
    if (g.dispensers[k].present) Cursor.takenFrom = static_cast<int8_t>(k);
}

// The score bar opens the menu. A carried shape goes back into a free dispenser
// first (its own when it can), so it is never left drawn over the score; with
// every dispenser full it stays in the hand, hidden while the menu shows.
void OpenMenu(GameSession& g) {
    if (g.held.present) {
        const int k = PutBackDispenser(Cursor.takenFrom);
        if (k >= 0) {
            AskDispenser(g, k);
            ScenePlayPending();
        }
    }
    SwitchScreen(ScreenInGameMenu, 0, true);
}

int DispenserAt(int region) {
    if (region >= InGameRegionDispenser && region < InGameRegionDispenser + 5) return region - InGameRegionDispenser;
    return -1;
}

}  // namespace

bool MousePlayTakes(const InputEvent& event) {
    return (event.modifiers & ModifierMouse) != 0 && OptionMouseClickPlaces();
}

void MousePlayReset() { PickUp = PickUpPress{}; }

void MousePlayEvent(const InputEvent& event) {
    GameSession& g = Game;
    const int button = event.code;
    if (event.type == InputRelease && (button == 1 || button == 5)) {
        PendingMove = GameMove{MoveTurnClockwise, 0, 0};
        return;
    }
    if (event.type == InputRelease && button == 6) {
        PendingMove = GameMove{MoveTurnCounterClockwise, 0, 0};
        return;
    }
    if (button != 0 && button != 2) return;

    const int region = HitTouchRegion(event.x, event.y, false);
    const int k = DispenserAt(region);
    if (event.type == InputPress) {
        // A new press forgets an old one whose release went elsewhere (a pause, the menu).
        PickUp = PickUpPress{};
        if (region == InGameRegionScoreBar) {
            OpenMenu(g);
            return;
        }
        if (g.held.present) return;  // a carried shape acts on the release
        if (k >= 0 && g.dispensers[k].present) {
            // Take the shape on the press, as the stylus does, and remember the press.
            AskDispenser(g, k);
            PickUp.down = true;
            PickUp.dispenser = k;
        }
        return;
    }
    if (event.type != InputRelease) return;

    if (PickUp.down) {
        // The end of the press that took the shape: a drag lets it go where
        // it lands; a release where it was taken keeps it in the hand.
        const int from = PickUp.dispenser;
        PickUp = PickUpPress{};
        if (region >= 0 && region <= 80)
            AskPlaceAt(g, region % 9, region / 9);
        else if (k >= 0 && k != from && g.held.present)
            AskDispenser(g, k);
        return;
    }
    if (region >= 0 && region <= 80) {
        AskPlaceAt(g, region % 9, region / 9);
    } else if (k >= 0) {
        if (g.held.present || g.dispensers[k].present) {
            AskDispenser(g, k);
        } else {
            ScenePlayMove(GameMove{MoveAskShape, static_cast<int8_t>(k), 0});
        }
    }
}
