// The Options screen: its two pages of option buttons, laid out, stepped and saved from the option
// records, and the volume keys.
//
// The first page stays as the handheld had it; a MsgText(MsgMoreOptions) button in its free space leads to
// the second, the desktop's options, and Back there comes back to the first page.
#include <cstdio>

#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "scene/volume_keys.h"
#include "shell/display.h"
#include "core/messages.h"

namespace {

enum : int {
    ButtonBack = 0,
    ButtonMore = 6,  // on the first page, in the space below its options
};

OptionPage page = OptionPageFirst;

// The button of a row: the first page's rows are buttons 2..4 (the handheld's numbers), the second
// page's 1 and on.
int RowButton(OptionPage on, int row) { return on == OptionPageFirst ? 2 + row : 1 + row; }

// "Label: value" of the option at place, from the place's own text ("Sound: %s").
void PlaceText(int option, const OptionPlace& place, char (&text)[128]) {
    snprintf(text, sizeof text, MsgText(place.label), OptionValueText(option, OptionValues[option]));
}

// Whether an option's buttons show here: Scaling only where the window can outgrow the picture.
bool OptionShown(int option) { return option != OptionScaling || DisplayScalingOffered(); }

// Calls f(option, place) for every option place on the page on show.
template <typename F>
void ForEachPlace(F f) {
    for (const OptionRecord& r : OptionRecords)
        for (const OptionPlace& place : r.places)
            if (place.page == page && OptionShown(r.id)) f(r.id, place);
}

// Lays out the buttons of the page on show, with their texts.
void LayOutPage() {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    SetMenuButton(ButtonBack, W / 2, H - 40 * S, 4, MsgText(MsgBack), ButtonPlain);
    ForEachPlace([&](int option, const OptionPlace& place) {
        char text[128];
        PlaceText(option, place, text);
        SetMenuButton(RowButton(page, place.row), W / 2, (56 + 24 * place.row) * S, 12, text, ButtonPlain);
    });
    if (page == OptionPageFirst) SetMenuButton(ButtonMore, W / 2, 150 * S, 10, MsgText(MsgMoreOptions), ButtonPlain);
    SetButtonShortcut(KeyEscape, ButtonBack);
}

// Puts the options' current values on the page's buttons.
void RefreshPage() {
    ForEachPlace([](int option, const OptionPlace& place) {
        char text[128];
        PlaceText(option, place, text);
        SetButtonText(RowButton(page, place.row), text);
    });
}

// What an option's new value changes at once, beyond what the game reads as it goes.
void OptionChanged(int option) {
    if (option == OptionBoxMarks) ApplyBoxMarks();
    if (option == OptionLanguage) ApplyLanguageOption();
    if (option == OptionScaling) DisplaySetFill(OptionScalingFills());
}

// Steps the option whose button is hot; false when hot is no option's button.
int languageButton = -1;  // the button of the Language option on the page on show, or -1

bool StepOption(int hot) {
    bool stepped = false;
    ForEachPlace([&](int option, const OptionPlace& place) {
        if (stepped || RowButton(page, place.row) != hot) return;
        languageButton = option == OptionLanguage ? hot : -1;
        OptionValues[option] = OptionNextValue(option, place);
        OptionChanged(option);
        stepped = true;
    });
    return stepped;
}

// Takes the queued key events: the volume keys step the volume (and the page shows it),
// every other key goes to the buttons' keyboard selection.
void TakeKeys() {
    bool changed = false;
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent()) {
        const bool volume = VolumeKeyStep(e.type == InputRelease ? e.code : -1, e.modifiers) ||
                            (e.type == InputPress && VolumeKeyIs(e.code));
        if (e.type == InputRelease && volume) changed = true;
        if (!volume) OfferButtonKey(e);
    }
    if (changed) RefreshPage();
}

}  // namespace

static bool OptionsEnter(uint8_t) {
    page = OptionPageFirst;
    LayOutPage();
    return true;
}

static void OptionsRun() {
    const int W = UiWidth(), S = UiScale();
    FrontEndBackground();
    TextDrawFitted(W / 2, 25 * S, W - 40 * S, MsgText(MsgOptionsHeading), TextCentre | TextShadow, ColourWhite, -1);
    TakeKeys();
    const int pressed = UpdateButtonsPressed();
    if (pressed == ButtonBack) {
        RequestFade();
        PlayEffect(GameSoundClick, 0);
        if (page == OptionPageSecond) {
            ClearAllButtons();
            OptionsEnter(0);
            return;
        }
        SwitchBack();
        SaveSettings();
        ApplyHintsOption();
    } else if (pressed == ButtonMore && page == OptionPageFirst) {
        RequestFade();
        PlayEffect(GameSoundClick, 0);
        ClearAllButtons();
        page = OptionPageSecond;
        LayOutPage();
    } else if (StepOption(pressed)) {
        // A new language changes every text on the page, Back's too: lay it out again, the
        // keyboard's selection staying on the option.
        if (pressed == languageButton) {
            const int selected = Buttons.selected;
            ClearAllButtons();
            LayOutPage();
            Buttons.selected = selected;
        } else {
            RefreshPage();
        }
        PlayEffect(GameSoundClick, 0);
    }
}

void OptionsScreenRegister() { RegisterScreen(ScreenOptions, {"Options", OptionsEnter, OptionsRun}); }
