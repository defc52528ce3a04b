#include "presentation/sound_bank.h"

#include <QFile>

#include "sound/output_samples.h"
#include "sound/wave_file.h"

namespace varlo {
namespace {

std::vector<int16_t> LoadSound(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray image = file.readAll();
  const auto wave = ReadWave(std::as_bytes(std::span(image.constData(), static_cast<size_t>(image.size()))));
  return wave ? OutputSamples(*wave) : std::vector<int16_t>{};
}

}  // namespace

SoundBank::SoundBank(const QString& folder) {
  for (size_t i = 0; i < samples_.size(); ++i)
    samples_[i] = LoadSound(QStringLiteral("%1/sound%2.wav").arg(folder).arg(kFirst + static_cast<int>(i)));
}

std::span<const int16_t> SoundBank::Samples(Sound sound) const {
  const int index = static_cast<int>(sound) - kFirst;
  if (index < 0 || index >= static_cast<int>(samples_.size())) return {};
  return samples_[static_cast<size_t>(index)];
}

}  // namespace varlo
