#pragma once
// Sound effects made from their resource names: the name's words pick the family (shots, lasers,
// explosions, pickups, menu clicks, sirens, stings, announcer voices) and its hash the small
// differences between two members of one family. Any other name gets a short blip of its own.

#include <string_view>
#include <vector>

namespace audio {

constexpr int kEffectRate = 22050;

// The samples of the named effect at kEffectRate, peak below full scale. Only a reserved slot
// ("snd_reserved_<n>", never played) is silent.
std::vector<float> SynthesiseEffect(std::string_view name);

}  // namespace audio
