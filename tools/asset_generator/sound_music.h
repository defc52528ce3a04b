// The three longer pieces: the big-win celebration, the large-win fanfare and the free-spin loop.
#pragma once

#include <cstddef>
#include <vector>

#include "sound_recipes.h"

namespace varlo::synth {

std::vector<std::byte> Celebration(const SoundAsset& sound);
std::vector<std::byte> Fanfare(const SoundAsset& sound);
// Thirty-two beats that fill the image exactly, rendered on a loop so the last notes' tails
// ring into the first beat: played over and over it has no seam.
std::vector<std::byte> FreeSpinLoop(const SoundAsset& sound);

}  // namespace varlo::synth
