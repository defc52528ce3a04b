// Writes wave images in the exact shape the machine's sound table gives each one:
// an optional note chunk ("LIST" or "DISP") ahead of "fmt ", a 16- or 18-byte format chunk,
// and a note sized so the whole image has the stated number of bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sound/wave_file.h"

namespace varlo::synth {

enum class Note { None, List, Disp };

struct ImageShape {
  Note note = Note::None;
  std::string title;            // the note's text
  bool longFormatChunk = false;  // 18 bytes, with an empty extension
  size_t imageBytes = 0;         // the whole image; the note fills whatever the rest leaves
};

// Nothing when the samples and chunks cannot make up exactly `imageBytes`.
std::optional<std::vector<std::byte>> EncodeWave(const WaveFormat& format, std::span<const std::byte> pcm,
                                                 const ImageShape& shape);

}  // namespace varlo::synth
