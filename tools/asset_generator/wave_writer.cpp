// RIFF writing: little-endian sizes, every chunk padded to an even length.
#include "wave_writer.h"

#include <cstdint>

namespace varlo::synth {
namespace {

class Bytes {
 public:
  // Writes exactly four characters and no terminator.
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(tag[i]));
  }
  void Le(uint32_t value, int width) {
    // Lowest byte first: Le(0x1234, 2) writes 34 12.
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
  }
  void Text(const std::string& text, size_t width) {
    // The text is padded with NULs, or cut off, to exactly `width` bytes.
    for (size_t i = 0; i < width; ++i) out.push_back(static_cast<std::byte>(i < text.size() ? text[i] : '\0'));
  }
  std::vector<std::byte> out;
};

// A chunk header is a 4-byte tag plus a 4-byte size.
constexpr size_t kHeader = 8;
constexpr size_t kListOverhead = 4 + kHeader;  // "INFO", then one "INAM" subchunk
constexpr size_t kDispOverhead = 4;            // the clipboard format word

void WriteNote(Bytes& bytes, const ImageShape& shape, size_t chunkBody) {
  if (shape.note == Note::List) {
    bytes.Tag("LIST");
    bytes.Le(static_cast<uint32_t>(chunkBody), 4);
    bytes.Tag("INFO");
    bytes.Tag("INAM");
    // The INAM body is whatever the LIST body leaves after the 12 bytes of overhead. For sound
    // 107, 94 − 12 = 82 bytes: "Reel stop" followed by NULs.
    bytes.Le(static_cast<uint32_t>(chunkBody - kListOverhead), 4);
    bytes.Text(shape.title, chunkBody - kListOverhead);
  } else {
    constexpr uint32_t kPlainText = 1;
    bytes.Tag("DISP");
    bytes.Le(static_cast<uint32_t>(chunkBody), 4);
    bytes.Le(kPlainText, 4);
    bytes.Text(shape.title, chunkBody - kDispOverhead);
  }
}

}  // namespace

std::optional<std::vector<std::byte>> EncodeWave(const WaveFormat& format, std::span<const std::byte> pcm,
                                                 const ImageShape& shape) {
  // The 18-byte form adds a 2-byte extension size.
  const size_t formatBody = shape.longFormatChunk ? 18 : 16;
  // Odd PCM gets one pad byte, which the data chunk's size does not count.
  const size_t pad = pcm.size() % 2;
  // The fixed part is the 12-byte RIFF header, the format chunk and the data chunk, each chunk
  // with its 8-byte header.
  const size_t fixed = 12 + kHeader + formatBody + kHeader + pcm.size() + pad;
  size_t noteBody = 0;
  if (shape.note != Note::None) {
    const size_t overhead = shape.note == Note::List ? kListOverhead : kDispOverhead;
    // The note's text must end in at least one NUL and keep the chunk even.
    if (shape.imageBytes < fixed + kHeader + overhead + shape.title.size() + 1) return std::nullopt;
    noteBody = shape.imageBytes - fixed - kHeader;
    if (noteBody % 2) return std::nullopt;
  } else if (shape.imageBytes != 0 && shape.imageBytes != fixed) {
    return std::nullopt;
  }
  Bytes bytes;
  bytes.Tag("RIFF");
  // The RIFF size leaves out its own 8-byte tag and size.
  bytes.Le(static_cast<uint32_t>(fixed + (noteBody ? kHeader + noteBody : 0) - 8), 4);
  bytes.Tag("WAVE");
  // The note goes ahead of the "fmt " chunk.
  if (noteBody) WriteNote(bytes, shape, noteBody);
  bytes.Tag("fmt ");
  bytes.Le(static_cast<uint32_t>(formatBody), 4);
  // Format tag 1 is plain PCM.
  bytes.Le(1, 2);
  bytes.Le(format.channels, 2);
  bytes.Le(format.sampleRate, 4);
  // Byte rate is sample rate × bytes per frame.
  bytes.Le(format.sampleRate * format.blockAlign, 4);
  bytes.Le(format.blockAlign, 2);
  bytes.Le(format.bitsPerSample, 2);
  if (shape.longFormatChunk) bytes.Le(0, 2);
  bytes.Tag("data");
  bytes.Le(static_cast<uint32_t>(pcm.size()), 4);
  bytes.out.insert(bytes.out.end(), pcm.begin(), pcm.end());
  if (pad) bytes.out.push_back(std::byte{0});
  return bytes.out;
}

}  // namespace varlo::synth
