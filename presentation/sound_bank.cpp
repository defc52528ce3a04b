#include "presentation/sound_bank.h"

#include <QFile>

#include "sound/output_samples.h"

namespace varlo {

SoundBank::SoundBank(const QString& folder) {
  for (size_t i = 0; i < sounds_.size(); ++i) {
    QFile file(QStringLiteral("%1/sound%2.wav").arg(folder).arg(kFirst + static_cast<int>(i)));
    if (!file.open(QIODevice::ReadOnly)) continue;
    Stored& stored = sounds_[i];
    stored.image = file.readAll();
    const auto wave = ReadWave(std::as_bytes(std::span(stored.image.constData(), static_cast<size_t>(stored.image.size()))));
    stored.frames = wave ? OutputFrames(*wave) : 0;
    if (stored.frames == 0) {
      stored = {};
      continue;
    }
    stored.wave = *wave;
  }
}

const SoundBank::Stored* SoundBank::Find(Sound sound) const {
  const int index = static_cast<int>(sound) - kFirst;
  if (index < 0 || index >= static_cast<int>(sounds_.size())) return nullptr;
  return &sounds_[static_cast<size_t>(index)];
}

int64_t SoundBank::Frames(Sound sound) const {
  const Stored* stored = Find(sound);
  return stored ? stored->frames : 0;
}

int64_t SoundBank::Render(Sound sound, int64_t first, std::span<int16_t> out) const {
  const Stored* stored = Find(sound);
  return stored ? OutputSamplesAt(stored->wave, first, out) : 0;
}

std::vector<int16_t> SoundBank::Samples(Sound sound) const {
  const Stored* stored = Find(sound);
  return stored ? OutputSamples(stored->wave) : std::vector<int16_t>{};
}

}  // namespace varlo
