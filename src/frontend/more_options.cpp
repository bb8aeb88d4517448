// The second options page: the desktop's options (mouse placing, Preview, Box Marks, volume) and the volume keys.
//
// The first page stays as the handheld had it; a MsgText(MsgMoreOptions) button in its
// free space leads here, and Back comes back to the first page.
#include <cstdio>

#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "scene/volume_keys.h"
#include "core/messages.h"

namespace {

enum : int {
    ButtonBack = 0,
    ButtonMore = 6,     // on the first page, in the space below its three options
    ButtonPlacing = 7,  // on the second page
    ButtonPreview = 8,
    ButtonBoxMarks = 9,
    ButtonVolume = 10,
};

bool secondPage = false;
char texts[4][128];

const char* ValueName(int option) {
    int32_t v = OptionValues[option];
    if (v < 0 || v >= OptionValueCount[option]) v = 0;
    return OptionValueText(option, v);
}

void FormatTexts() {
    snprintf(texts[0], sizeof texts[0], MsgText(MsgOptionMouse), ValueName(OptionMousePlacing));
    snprintf(texts[1], sizeof texts[1], MsgText(MsgOptionPreview), ValueName(OptionPreview));
    snprintf(texts[2], sizeof texts[2], MsgText(MsgOptionBoxMarks), ValueName(OptionBoxMarks));
    snprintf(texts[3], sizeof texts[3], MsgText(MsgOptionVolume), ValueName(OptionSound));
}

void Refresh() {
    FormatTexts();
    SetButtonText(ButtonPlacing, texts[0]);
    SetButtonText(ButtonPreview, texts[1]);
    SetButtonText(ButtonBoxMarks, texts[2]);
    SetButtonText(ButtonVolume, texts[3]);
    PlayEffect(11, 0);
}

void Next(int option) {
    OptionValues[option] = OptionValues[option] + 1 >= OptionValueCount[option] ? 0 : OptionValues[option] + 1;
}

}  // namespace

void MoreOptionsButton() {
    const int W = UiWidth(), S = UiScale();
    secondPage = false;
    SetMenuButton(ButtonMore, W / 2, 150 * S, 10, MsgText(MsgMoreOptions), 1);
}

bool MoreOptionsShown() { return secondPage; }

void MoreOptionsOpen() {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    secondPage = true;
    ClearAllButtons();
    FormatTexts();
    SetMenuButton(ButtonBack, W / 2, H - 40 * S, 4, MsgText(MsgBack), 1);
    SetMenuButton(ButtonPlacing, W / 2, 56 * S, 12, texts[0], 1);
    SetMenuButton(ButtonPreview, W / 2, 80 * S, 12, texts[1], 1);
    SetMenuButton(ButtonBoxMarks, W / 2, 104 * S, 12, texts[2], 1);
    SetMenuButton(ButtonVolume, W / 2, 128 * S, 12, texts[3], 1);
}

bool MoreOptionsAct(int hot) {
    switch (hot) {
    case ButtonMore:
        if (secondPage) return false;
        RequestFade();
        PlayEffect(11, 0);
        MoreOptionsOpen();
        return true;
    case ButtonBack:
        if (!secondPage) return false;
        RequestFade();
        PlayEffect(11, 0);
        ClearAllButtons();
        OptionsEnter(0);
        return true;
    case ButtonPlacing:
        Next(OptionMousePlacing);
        break;
    case ButtonPreview:
        Next(OptionPreview);
        break;
    case ButtonBoxMarks:
        Next(OptionBoxMarks);
        ApplyBoxMarks();
        break;
    case ButtonVolume:
        Next(OptionSound);
        break;
    default:
        return false;
    }
    if (!secondPage) return false;
    Refresh();
    return true;
}

void OptionsVolumeKeys() {
    // The volume keys are taken out of the queue; every other key goes back in
    // its order for the buttons' keyboard selection.
    bool changed = false;
    InputEvent others[EventQueueSlots];
    int otherCount = 0;
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent()) {
        const bool volume =
            VolumeKeyStep(e.type == InputRelease ? e.code : -1) || (e.type == InputPress && VolumeKeyIs(e.code));
        if (e.type == InputRelease && volume) changed = true;
        if (!volume && otherCount < EventQueueSlots) others[otherCount++] = e;
    }
    for (int i = 0; i < otherCount; ++i) EventQueuePush(&Input.keys, others[i]);
    if (!changed) return;
    if (secondPage) {
        FormatTexts();
        SetButtonText(ButtonVolume, texts[3]);
    } else {
        OptionsRefreshTexts();
    }
}
