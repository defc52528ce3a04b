// The machine's eleven sounds, read from their wave images once and kept in the output's format.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/cabinet.h"

namespace varlo {

inline const QString kCompiledInSounds = QStringLiteral(":/sounds");

class SoundBank {
 public:
  // Reads sound101.wav .. sound111.wav from `folder`; an image that is missing or cannot be
  // read leaves its sound empty, and the others load as usual.
  explicit SoundBank(const QString& folder = kCompiledInSounds);

  // Interleaved 16-bit stereo frames at kOutputRate; empty for a sound that failed to load.
  std::span<const int16_t> Samples(Sound sound) const;

 private:
  static constexpr int kFirst = static_cast<int>(Sound::sound101);
  std::array<std::vector<int16_t>, 11> samples_;
};

}  // namespace varlo
