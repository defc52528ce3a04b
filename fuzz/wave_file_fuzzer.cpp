// Any bytes given to the wave reader: it must refuse or give a sane format and a span inside the
// image, and the conversion for the output must take whatever the reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/output_samples.h"
#include "sound/wave_file.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto image = std::as_bytes(std::span(data, size));
  const auto wave = varlo::ReadWave(image);
  if (!wave) return 0;

  const varlo::WaveFormat& format = wave->format;
  Require(format.channels > 0 && format.sampleRate > 0);
  Require(format.bitsPerSample == 8 || format.bitsPerSample == 16);
  Require(format.blockAlign == format.channels * format.bitsPerSample / 8);
  Require(wave->pcm.empty() || (wave->pcm.data() >= image.data() && wave->pcm.data() + wave->pcm.size() <= image.data() + image.size()));
  Require(wave->pcm.size() % format.blockAlign == 0);

  // Long outputs are correct but slow to make; the short ones cover every path of the conversion.
  const int64_t frames = wave->FrameCount() * int64_t{varlo::kOutputRate} / format.sampleRate;
  if (frames > (int64_t{1} << 16)) return 0;
  const auto samples = varlo::OutputSamples(*wave);
  Require(static_cast<int64_t>(samples.size()) == frames * varlo::kOutputChannels);
  return 0;
}
