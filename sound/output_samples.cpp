// Sample conversion in whole numbers: a position in the wave is kept as frames x kOutputRate,
// so the interpolation steps are exact and the same on every machine.
#include "sound/output_samples.h"

#include <algorithm>

namespace varlo {
namespace {

int SampleAt(const Wave& wave, int64_t frame, int channel) {
  const int bytesPerSample = wave.format.bitsPerSample / 8;
  const int side = std::min(channel, wave.format.channels - 1);
  const size_t at = static_cast<size_t>(frame) * wave.format.blockAlign + static_cast<size_t>(side * bytesPerSample);
  if (bytesPerSample == 1) return (std::to_integer<int>(wave.pcm[at]) - 128) * 256;
  return static_cast<int16_t>(std::to_integer<uint16_t>(wave.pcm[at]) |
                              static_cast<uint16_t>(std::to_integer<uint16_t>(wave.pcm[at + 1]) << 8));
}

bool Playable(const WaveFormat& format) {
  return format.channels > 0 && format.sampleRate > 0 && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8;
}

}  // namespace

std::vector<int16_t> OutputSamples(const Wave& wave) {
  if (!Playable(wave.format)) return {};
  const int64_t frames = wave.FrameCount();
  const int64_t rate = wave.format.sampleRate;
  if (frames == 0 || frames > kLongestOutputFrames * rate / kOutputRate) return {};
  const int64_t out = frames * kOutputRate / rate;
  if (out == 0) return {};

  std::vector<int16_t> samples(static_cast<size_t>(out * kOutputChannels));
  for (int64_t j = 0; j < out; ++j) {
    const int64_t scaled = j * rate;
    const int64_t frame = scaled / kOutputRate;
    const int64_t part = scaled % kOutputRate;
    const int64_t next = std::min(frame + 1, frames - 1);
    for (int side = 0; side < kOutputChannels; ++side) {
      const int from = SampleAt(wave, frame, side);
      const int to = SampleAt(wave, next, side);
      samples[static_cast<size_t>(j * kOutputChannels + side)] =
          static_cast<int16_t>(from + (to - from) * part / kOutputRate);
    }
  }
  return samples;
}

}  // namespace varlo
