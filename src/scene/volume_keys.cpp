// Volume keys: minus and equals ("+" unshifted) and the numeric pad's subtract and add; with Shift, the music's.
#include "scene/volume_keys.h"

#include "scene/game_feedback.h"
#include "scene/scene_links.h"

namespace {
enum : int32_t {
    KeyNumpadAdd = 77,
    KeyNumpadSubtract = 79,
    KeyMinus = 114,
    KeyEquals = 115,
};
}  // namespace

bool VolumeKeyIs(int32_t keyIndex) {
    return keyIndex == KeyEquals || keyIndex == KeyNumpadAdd || keyIndex == KeyMinus || keyIndex == KeyNumpadSubtract;
}

bool VolumeKeyStep(int32_t keyIndex, int16_t modifiers) {
    if (!VolumeKeyIs(keyIndex)) return false;
    const bool louder = keyIndex == KeyEquals || keyIndex == KeyNumpadAdd;
    const bool music = (modifiers & ModifierShift) != 0;
    if (music ? OptionMusicStep(louder) : OptionSoundStep(louder)) ScenePlaySound(GameSoundClick, GameSoundNormal);
    return true;
}
