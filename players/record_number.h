// Reading a number back from the player record store. Plain C++: the store's
// text may come from anywhere (a hand-edited file, a damaged disk), so this is
// the one gate every stored number passes.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace varlo {

// An optional "-" and one or more decimal digits, nothing else (no blanks, no
// "+", no fraction), whose value lies in lowest..highest. Leading zeros are
// read as a person writing "007" means them. Anything else is unreadable.
std::optional<int64_t> ReadRecordNumber(std::string_view text, int64_t lowest, int64_t highest);

// The same within the width of the field the number goes into.
template <std::signed_integral Field>
std::optional<Field> ReadRecordNumber(std::string_view text) {
  static_assert(sizeof(Field) <= sizeof(int32_t), "the record holds 16- and 32-bit numbers");
  const auto value =
      ReadRecordNumber(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max());
  if (!value) return std::nullopt;
  return static_cast<Field>(*value);
}

}  // namespace varlo
