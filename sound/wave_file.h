// Reads a RIFF wave image held in memory: its PCM format and the span of its sample bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varlo {

struct WaveFormat {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint16_t blockAlign = 0;  // bytes of one frame, every channel's sample together

  friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A wave image read in place: `pcm` points into the bytes that were read.
struct Wave {
  WaveFormat format;
  std::span<const std::byte> pcm;

  int64_t FrameCount() const { return format.blockAlign ? static_cast<int64_t>(pcm.size()) / format.blockAlign : 0; }
  double Seconds() const { return format.sampleRate ? static_cast<double>(FrameCount()) / format.sampleRate : 0.0; }
};

// Chunks other than "fmt " and "data" (LIST, DISP, fact, ...) are skipped wherever they stand.
// Returns nothing for an image that is not uncompressed 8- or 16-bit PCM, lacks either chunk,
// or has a chunk that runs past the end of the bytes.
std::optional<Wave> ReadWave(std::span<const std::byte> image);

}  // namespace varlo
