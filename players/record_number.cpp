#include "players/record_number.h"

namespace varlo {

std::optional<int64_t> ReadRecordNumber(std::string_view text, int64_t lowest, int64_t highest) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The magnitude stops growing as soon as it could overflow, so no length of
  // digits is a danger; the range test below then refuses it.
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (magnitude > (kMost - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

}  // namespace varlo
