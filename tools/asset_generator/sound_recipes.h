// The machine's eleven sounds: what each is for, its format and byte size, and its recipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/wave_file.h"
#include "wave_writer.h"

namespace varlo::synth {

struct SoundAsset {
  int number;  // file sound<number>.wav
  WaveFormat format;
  int64_t frames;
  ImageShape shape;
  std::function<std::vector<std::byte>(const SoundAsset&)> render;  // the PCM bytes
};

std::vector<SoundAsset> SoundCatalog();

}  // namespace varlo::synth
