// Sample conversion in whole numbers: a position in the wave is kept as frames x kOutputRate,
// so the interpolation steps are exact and the same on every machine.
#include "sound/output_samples.h"

#include <algorithm>

namespace varlo {
namespace {

// Gives one sample as a signed 16-bit level. An 8-bit sample is unsigned around 128, so 200
// becomes (200 - 128) × 256 = 18432; a 16-bit one is two little-endian bytes. A channel past the
// wave's last reads the last one, so a mono wave feeds both sides.
int SampleAt(const Wave& wave, int64_t frame, int channel) {
  const int bytesPerSample = wave.format.bitsPerSample / 8;
  const int side = std::min(channel, wave.format.channels - 1);
  const size_t at = static_cast<size_t>(frame) * wave.format.blockAlign + static_cast<size_t>(side * bytesPerSample);
  if (bytesPerSample == 1) return (std::to_integer<int>(wave.pcm[at]) - 128) * 256;
  return static_cast<int16_t>(std::to_integer<uint16_t>(wave.pcm[at]) |
                              static_cast<uint16_t>(std::to_integer<uint16_t>(wave.pcm[at + 1]) << 8));
}

// Applies the same rules as ReadWave, checked again for a Wave built some other way; a zero rate
// would divide by zero in OutputFrames.
bool Playable(const WaveFormat& format) {
  return format.channels > 0 && format.sampleRate > 0 && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8;
}

}  // namespace

int64_t OutputFrames(const Wave& wave) {
  if (!Playable(wave.format)) return 0;
  const int64_t frames = wave.FrameCount();
  const int64_t rate = wave.format.sampleRate;
  // The limit is counted in source frames, so at 22050 Hz at most 6,615,000 pass. The output
  // length rounds down: 3 frames at 48000 Hz give 2.
  if (frames == 0 || frames > kLongestOutputFrames * rate / kOutputRate) return 0;
  return frames * kOutputRate / rate;
}

int64_t OutputSamplesAt(const Wave& wave, int64_t first, std::span<int16_t> out) {
  const int64_t total = OutputFrames(wave);
  if (first < 0 || first >= total) return 0;
  const int64_t count = std::min(total - first, static_cast<int64_t>(out.size()) / kOutputChannels);
  const int64_t frames = wave.FrameCount();
  const int64_t rate = wave.format.sampleRate;
  for (int64_t k = 0; k < count; ++k) {
    // Output frame n lies at n × rate / 44100 source frames, kept whole. At 22050 Hz, frame 3
    // gives 66150: source frame 1 and part 22050, halfway to frame 2.
    const int64_t scaled = (first + k) * rate;
    const int64_t frame = scaled / kOutputRate;
    const int64_t part = scaled % kOutputRate;
    // The last source frame is paired with itself.
    const int64_t next = std::min(frame + 1, frames - 1);
    for (int side = 0; side < kOutputChannels; ++side) {
      const int from = SampleAt(wave, frame, side);
      const int to = SampleAt(wave, next, side);
      out[static_cast<size_t>(k * kOutputChannels + side)] = static_cast<int16_t>(from + (to - from) * part / kOutputRate);
    }
  }
  return count;
}

std::vector<int16_t> OutputSamples(const Wave& wave) {
  std::vector<int16_t> samples(static_cast<size_t>(OutputFrames(wave) * kOutputChannels));
  OutputSamplesAt(wave, 0, samples);
  return samples;
}

}  // namespace varlo
