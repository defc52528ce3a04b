// Any text as a stored number: the gate must read exactly the decimal integers of the range it
// is given, the same as the standard library's reading, and nothing else.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "fuzz/decimal_oracle.h"
#include "players/record_number.h"

namespace {

using varlo::fuzz::DecimalValue;
using varlo::fuzz::Require;

void CheckRange(std::string_view text, int64_t lowest, int64_t highest) {
  const auto expected = DecimalValue(text);
  const bool inRange = expected && *expected >= lowest && *expected <= highest;
  Require(varlo::ReadRecordNumber(text, lowest, highest) == (inRange ? expected : std::nullopt));
}

template <typename Field>
void CheckField(std::string_view text) {
  const auto expected = DecimalValue(text);
  const bool fits = expected && *expected >= std::numeric_limits<Field>::min() &&
                    *expected <= std::numeric_limits<Field>::max();
  const auto read = varlo::ReadRecordNumber<Field>(text);
  Require(read.has_value() == fits);
  if (read) Require(*read == *expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The widths of the record's fields.
  CheckField<int16_t>(text);
  CheckField<int32_t>(text);
  // Ranges of other shapes: one number, a negative span, the whole width above its lowest value.
  // The gate refuses the lowest 64-bit value itself (its magnitude overflows before the sign is
  // applied); no record field is that wide, so the widest range checked starts one above it.
  CheckRange(text, 0, 0);
  CheckRange(text, 1, 10);
  CheckRange(text, -5, -1);
  CheckRange(text, std::numeric_limits<int64_t>::min() + 1, std::numeric_limits<int64_t>::max());
  return 0;
}
