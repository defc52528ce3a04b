// RIFF walking for wave images: little-endian fields, chunks padded to an even length.
#include "sound/wave_file.h"

#include <cstring>
#include <string_view>

namespace varlo {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr size_t kChunkHeader = 8;
constexpr size_t kPcmFormatBytes = 16;

// Bounds are not checked here: each caller reads only within bytes it has measured first.
uint32_t ReadLe(std::span<const std::byte> bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool HasTag(std::span<const std::byte> bytes, size_t at, std::string_view tag) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

std::optional<WaveFormat> ReadFormat(std::span<const std::byte> body) {
  // Only format tag 1, integer PCM, is taken; bytes 8 to 11 (the byte rate) are not read.
  if (body.size() < kPcmFormatBytes || ReadLe(body, 0, 2) != kFormatPcm) return std::nullopt;
  WaveFormat format;
  format.channels = static_cast<uint16_t>(ReadLe(body, 2, 2));
  format.sampleRate = ReadLe(body, 4, 4);
  format.blockAlign = static_cast<uint16_t>(ReadLe(body, 12, 2));
  format.bitsPerSample = static_cast<uint16_t>(ReadLe(body, 14, 2));
  // Example: 16-bit stereo must give a blockAlign of 2 × 16 / 8 = 4.
  const bool sane = format.channels > 0 && format.sampleRate > 0 &&
                    (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                    format.blockAlign == format.channels * format.bitsPerSample / 8;
  return sane ? std::optional(format) : std::nullopt;
}

}  // namespace

std::optional<Wave> ReadWave(std::span<const std::byte> image) {
  if (!HasTag(image, 0, "RIFF") || !HasTag(image, 8, "WAVE")) return std::nullopt;
  // The RIFF size may promise less than the buffer holds (trailing bytes are not ours) but not more.
  const size_t riffEnd = size_t{8} + ReadLe(image, 4, 4);
  if (riffEnd > image.size()) return std::nullopt;
  const auto riff = image.first(riffEnd);

  std::optional<WaveFormat> format;
  std::optional<std::span<const std::byte>> data;
  size_t at = 12;
  // Chunks start at byte 12, past RIFF, size and WAVE; a tail too short for a chunk header ends
  // the walk without error.
  while (at + kChunkHeader <= riff.size()) {
    const size_t size = ReadLe(riff, at + 4, 4);
    const size_t bodyAt = at + kChunkHeader;
    // Written as a subtraction so that a huge size cannot wrap the sum; bodyAt is at most
    // riff.size() here.
    if (size > riff.size() - bodyAt) return std::nullopt;
    const auto body = riff.subspan(bodyAt, size);
    if (HasTag(riff, at, "fmt ")) {
      format = ReadFormat(body);
      if (!format) return std::nullopt;
    } else if (HasTag(riff, at, "data")) {
      data = body;
    }
    // Odd bodies are padded: a 3-byte chunk at 12 puts the next header at 12 + 8 + 3 + 1 = 24.
    at = bodyAt + size + (size & 1);
  }
  if (!format || !data) return std::nullopt;
  // A last partial frame is dropped, so 10 data bytes at blockAlign 4 keep 8. A later fmt or data
  // chunk replaces an earlier one, and data may come before fmt.
  return Wave{*format, data->first(data->size() - data->size() % format->blockAlign)};
}

}  // namespace varlo
