#include "presentation/sound_bank.h"

#include <QFile>
#include <QResource>

#include "sound/output_samples.h"

namespace varlo {

namespace {

// The wave image as stored. A compiled-in image stored as it is is read where it lies in the
// program, not copied; its pages are read in now, so that no sound's first play waits for the disk.
QByteArray ReadImage(const QString& path) {
  if (const QResource resource(path); resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    const auto* bytes = reinterpret_cast<const volatile char*>(resource.data());
    for (qint64 at = 0; at < resource.size(); at += 4096) static_cast<void>(bytes[at]);
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size()));
  }
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

SoundBank::SoundBank(const QString& folder) {
  for (size_t i = 0; i < sounds_.size(); ++i) {
    Stored& stored = sounds_[i];
    stored.image = ReadImage(QStringLiteral("%1/sound%2.wav").arg(folder).arg(kFirst + static_cast<int>(i)));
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
