// Volume keys: minus and equals ("+" unshifted) and the numeric pad's subtract and add.
#include "scene/volume_keys.h"

#include "scene/scene_links.h"

namespace {
enum : int32_t {
    KeyNumpadAdd = 77,
    KeyNumpadSubtract = 79,
    KeyMinus = 114,
    KeyEquals = 115,
};
}  // namespace

bool VolumeKeyStep(int32_t keyIndex) {
    const bool louder = keyIndex == KeyEquals || keyIndex == KeyNumpadAdd;
    if (!louder && keyIndex != KeyMinus && keyIndex != KeyNumpadSubtract) return false;
    if (OptionSoundStep(louder)) GamePlayEffect(GameSoundClick, GameSoundNormal);
    return true;
}
