// The layout of the pack of pictures stored ready to draw: written by the build's
// picture_pack, read by the game straight from its own binary.
#pragma once

#include <cstdint>

namespace varlo::ready {

constexpr char kMagic[8] = {'V', 'R', 'L', 'R', 'E', 'A', 'D', 'Y'};
constexpr uint32_t kVersion = 1;
// Every picture's pixels start on a boundary of this many bytes, as the pack itself does.
constexpr uint32_t kAlignment = 64;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t count;  // the entries that follow the header
};

struct Entry {
  char name[40];  // "reel1" or "reel1@2x", padded with zeros
  uint32_t width;
  uint32_t height;
  uint32_t bytesPerLine;
  uint32_t format;  // a QImage::Format
  uint64_t offset;  // from the pack's first byte
};

static_assert(sizeof(Header) == 16 && sizeof(Entry) == 64);

}  // namespace varlo::ready
