// The stored numbers' grammar read a second way, by the standard library, so that the fuzz
// targets check the record's own reading against something it does not share code with.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varlo::fuzz {

// "-"? digits, nothing else, as a 64-bit value; none when the text is anything else or too large.
inline std::optional<int64_t> DecimalValue(std::string_view text) {
  const size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() == first) return std::nullopt;
  for (size_t i = first; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace varlo::fuzz
