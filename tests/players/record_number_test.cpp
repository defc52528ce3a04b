// The gate for stored numbers: exactly the decimal integers of the field's width.
#include <gtest/gtest.h>

#include <string>

#include "players/record_number.h"

namespace varlo {
namespace {

// PrintTo makes a failing row show as its text in quotes. Each row expects a value, or nullopt,
// for each field width.
struct NumberCase {
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
  std::string text;
  std::optional<int64_t> asShort;  // read into a 16-bit field
  std::optional<int64_t> asLong;   // read into a 32-bit field
};

class RecordNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Both results are widened to optional<int64_t>, so one comparison covers a read value and a
// refusal alike.
TEST_P(RecordNumberTest, ReadsOnlyDecimalIntegersOfTheFieldsWidth) {
  const NumberCase& c = GetParam();
  const auto asShort = ReadRecordNumber<int16_t>(c.text);
  const auto asLong = ReadRecordNumber<int32_t>(c.text);
  EXPECT_EQ(asShort ? std::optional<int64_t>(*asShort) : std::nullopt, c.asShort);
  EXPECT_EQ(asLong ? std::optional<int64_t>(*asLong) : std::nullopt, c.asLong);
}

// An empty optional, written in rows the reader must refuse.
const std::optional<int64_t> kNone;

// Only an optional minus sign followed by ASCII digits is read; leading zeros pass, and -0 is 0. A
// plus sign, blanks, a decimal point, separators, hex, exponents, non-ASCII digits, an embedded
// NUL and the empty text are all refused. Width decides the rest: 32768 fails 16 bits but fits 32,
// and 2147483648 fails both.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordNumberTest,
    ::testing::Values(
        NumberCase{"0", 0, 0}, NumberCase{"1500", 1500, 1500}, NumberCase{"-20", -20, -20},
        NumberCase{"-0", 0, 0}, NumberCase{"007", 7, 7},
        NumberCase{"32767", 32767, 32767}, NumberCase{"-32768", -32768, -32768},
        NumberCase{"32768", kNone, 32768}, NumberCase{"40000", kNone, 40000}, NumberCase{"-32769", kNone, -32769},
        NumberCase{"2147483647", kNone, 2147483647}, NumberCase{"-2147483648", kNone, -2147483648LL},
        NumberCase{"2147483648", kNone, kNone}, NumberCase{"-2147483649", kNone, kNone},
        NumberCase{"99999999999999999999999999", kNone, kNone}, NumberCase{"-9223372036854775808", kNone, kNone},
        NumberCase{"", kNone, kNone}, NumberCase{"-", kNone, kNone}, NumberCase{"--5", kNone, kNone},
        NumberCase{"+5", kNone, kNone}, NumberCase{" 5", kNone, kNone}, NumberCase{"5 ", kNone, kNone},
        NumberCase{"1.5", kNone, kNone}, NumberCase{"1,500", kNone, kNone}, NumberCase{"1e3", kNone, kNone},
        NumberCase{"0x10", kNone, kNone}, NumberCase{"12abc", kNone, kNone}, NumberCase{"٣", kNone, kNone},
        NumberCase{std::string("1\0" "2", 3), kNone, kNone}, NumberCase{"true", kNone, kNone}),
    [](const auto& row) { return "Text" + std::to_string(row.index); });

// The three-argument form keeps an inclusive range: 0 and -0 fall below a minimum of 1. Over the
// whole int64 range the maximum is read, while one more is refused rather than wrapping.
TEST(RecordNumber, RangeOfAnyWidthIsKept) {
  EXPECT_EQ(ReadRecordNumber("5", 1, 10), 5);
  EXPECT_EQ(ReadRecordNumber("0", 1, 10), std::nullopt);
  EXPECT_EQ(ReadRecordNumber("-0", 1, 10), std::nullopt);
  EXPECT_EQ(ReadRecordNumber("9223372036854775807", INT64_MIN, INT64_MAX), INT64_MAX);
  EXPECT_EQ(ReadRecordNumber("9223372036854775808", INT64_MIN, INT64_MAX), std::nullopt);
}

}  // namespace
}  // namespace varlo
