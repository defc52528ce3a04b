// The machine's eleven sounds, read from their wave images once and kept as they are stored:
// a sound is put into the output's format a piece at a time as it plays. Converted in full the
// eleven would hold about 9 MB; as stored they hold 1.2 MB, most of it read in place from the
// program itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/cabinet.h"
#include "sound/wave_file.h"

namespace varlo {

inline const QString kCompiledInSounds = QStringLiteral(":/sounds");

class SoundBank {
 public:
  // Reads sound101.wav .. sound111.wav from `folder`; an image that is missing or cannot be
  // read leaves its sound empty, and the others load as usual.
  explicit SoundBank(const QString& folder = kCompiledInSounds);

  // The sound's length in frames of the output (16-bit stereo at kOutputRate); 0 for a sound
  // that failed to load.
  int64_t Frames(Sound sound) const;
  // Frames of the sound from `first` on, interleaved in the output's format, into `out` as far
  // as it holds whole frames and the sound goes. Returns the frames written.
  int64_t Render(Sound sound, int64_t first, std::span<int16_t> out) const;
  // The whole sound in the output's format, converted now; empty for a sound that failed to load.
  std::vector<int16_t> Samples(Sound sound) const;

 private:
  struct Stored {
    QByteArray image;  // the wave image as read; `wave` points into it
    Wave wave;
    int64_t frames = 0;
  };
  const Stored* Find(Sound sound) const;

  static constexpr int kFirst = static_cast<int>(Sound::sound101);
  std::array<Stored, 11> sounds_;
};

}  // namespace varlo
