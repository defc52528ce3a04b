// What the game and its display guard say to each other over the guard's socket.
//
// The game writes the user's setting first, before the guard is started, so it waits in the
// socket for the guard even when the game dies at once. A report follows for each mode the game
// puts on an output, and one when the game has given the screen back itself. The guard answers
// one byte once it holds its own connection to the X server. Both ends are built from the same
// sources for the same machine: the fields go in the machine's own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "display/randr_screen.h"

namespace varlo::guard {

// The descriptors the guard finds its socket and the pipe its pid goes back on.
constexpr int kSocketFd = 3;
constexpr int kPidPipeFd = 4;

// What the guard says once it holds its own connection to the X server.
constexpr char kReady = 1;

// Marks the setting's message and its layout; a guard of another layout reads nothing.
constexpr uint32_t kSettingMark = 0x56475331;  // "VGS1"
// More outputs than one CRTC can drive: the message is not the game's.
constexpr uint32_t kMostOutputs = 64;

struct SettingHeader {
  uint32_t mark;
  uint32_t outputCount;
  uint64_t crtc;
  uint64_t mode;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t mmWidth;
  int32_t mmHeight;
  uint32_t rotation;
  uint32_t unused;
};
static_assert(sizeof(SettingHeader) == 56);

// The header, then each output as a 64-bit id.
inline std::vector<char> SettingMessage(const ScreenSetting& setting) {
  SettingHeader header{};
  header.mark = kSettingMark;
  header.outputCount = static_cast<uint32_t>(setting.outputs.size());
  header.crtc = setting.crtc;
  header.mode = setting.mode;
  header.x = setting.x;
  header.y = setting.y;
  header.width = setting.width;
  header.height = setting.height;
  header.mmWidth = setting.mmWidth;
  header.mmHeight = setting.mmHeight;
  header.rotation = setting.rotation;
  std::vector<char> message(sizeof header + setting.outputs.size() * sizeof(uint64_t));
  std::memcpy(message.data(), &header, sizeof header);
  for (size_t i = 0; i < setting.outputs.size(); ++i) {
    const uint64_t output = setting.outputs[i];
    std::memcpy(message.data() + sizeof header + i * sizeof output, &output, sizeof output);
  }
  return message;
}

// The setting from a header and the outputs' ids that follow it; nothing when the header is not
// one the game writes.
inline std::optional<ScreenSetting> SettingFrom(const SettingHeader& header, const std::vector<uint64_t>& outputs) {
  if (header.mark != kSettingMark || header.outputCount != outputs.size() || header.outputCount > kMostOutputs)
    return std::nullopt;
  ScreenSetting setting;
  setting.crtc = header.crtc;
  setting.mode = header.mode;
  setting.x = header.x;
  setting.y = header.y;
  setting.rotation = static_cast<Rotation>(header.rotation);
  setting.outputs.assign(outputs.begin(), outputs.end());
  setting.width = header.width;
  setting.height = header.height;
  setting.mmWidth = header.mmWidth;
  setting.mmHeight = header.mmHeight;
  return setting;
}

enum class ReportKind : uint8_t { added = 1, restored = 2 };

struct Report {
  ReportKind kind;
  uint8_t created;
  uint8_t unused[6];
  uint64_t output;
  uint64_t mode;
};
static_assert(sizeof(Report) == 24);

}  // namespace varlo::guard
