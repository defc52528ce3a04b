// The records' file as text: every text the store writes reads back as itself,
// and values written by hand read under the store's quoting only where they are
// in its form.
#include "players/records_file.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

using namespace std::string_literals;

class QuotingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(QuotingTest, EveryTextReadsBackAsItself) {
  const std::string& text = GetParam();
  EXPECT_EQ(ValueText(QuotedValue(text)), text) << QuotedValue(text);

  // Also as a name among the numbers, in a file read again after each save.
  RecordsFile file;
  PlayerRecord record;
  record[RecordKey::bank] = "15";
  record[RecordKey::currentplayer] = text;
  record[RecordKey::games] = "3";
  file.SetRecord(4, record);
  const std::string written = file.Text();
  EXPECT_EQ(RecordsFile::Read(written).Record(4), record) << written;
  EXPECT_EQ(RecordsFile::Read(written).Text(), written);
}

INSTANTIATE_TEST_SUITE_P(Texts, QuotingTest,
                         ::testing::Values(""s, "Sam"s, " "s, " Sam "s, "\t"s, "a\0b"s, "\0"s "7"s, "\x01"s "a"s,
                                           "\x01"s "g"s, "\x1f\x1f"s, "\r\n"s, "\"\""s, "\\"s, "\\x41"s, "@"s, "@@"s,
                                           "@String(x)"s, "@Invalid()"s, "\xff\xfe"s, "\xed\xa0\x80"s, "é"s,
                                           ";,="s, "[player1]"s, "#"s, "a\0"s "\x7f"s),
                         [](const auto& row) { return "Text" + std::to_string(row.index); });

struct Written {
  const char* value;
  std::string reads;
};

class WrittenValueTest : public ::testing::TestWithParam<Written> {};

TEST_P(WrittenValueTest, ReadsAsItsLineHoldsItOrAsTheQuotingSays) { EXPECT_EQ(ValueText(GetParam().value), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    Values, WrittenValueTest,
    ::testing::Values(
        // The quoting's numbered characters, as Qt's reader took them: hexadecimal, octal, sixteen bits.
        Written{"\\x41\\102", "AB"}, Written{"\\xe9", "é"}, Written{"\\x20ac", "€"}, Written{"\\0", "\0"s},
        // Not the quoting's: half a surrogate pair, "\x" without digits, an escape it has not.
        Written{"\\xd800", "\\xd800"}, Written{"\\xg", "\\xg"}, Written{"\\s", "\\s"},
        // Quotes that wrap the whole value, and those that do not.
        Written{"\"a\"", "a"}, Written{"\"a\"b\"", "\"a\"b\""}, Written{"\"", "\""}, Written{"\"a\\\"", "\"a\\\""},
        // Blanks around are the line's, not the value's.
        Written{" \t5 \t", "5"}, Written{"\"\\t5 \"", "\t5 "}),
    [](const auto& row) { return "Value" + std::to_string(row.index); });

TEST(RecordsFileTest, EachLineStandsOnItsOwn) {
  const RecordsFile file = RecordsFile::Read(
      "\xEF\xBB\xBF"
      "bank=1\r\n[player2]\r\ncurrentplayer=\"Sam\rbank=20\n"
      "[player2\nwager=7\\\ngames=3\n[ player3 ]  trailing\ngames=\n[empty]\n;bank=9\n#bank=9\nnothing\n");
  EXPECT_EQ(file.Record(2)[RecordKey::currentplayer], "\"Sam");
  EXPECT_EQ(file.Record(2)[RecordKey::bank], "20");
  EXPECT_EQ(file.Record(2)[RecordKey::wager], "7\\");
  EXPECT_EQ(file.Record(2)[RecordKey::games], "3");
  EXPECT_EQ(file.Record(3)[RecordKey::games], "");
  ASSERT_EQ(file.sections().size(), 3u) << "a section without keys is no section";
  EXPECT_EQ(file.sections()[0], (RecordsFile::Section{"General", {{"bank", "1"}}}));
  EXPECT_EQ(file.sections()[2].first, "player3");
}

// Sections stand where the file first names them, whatever comes between; a name given again
// adds to its section, the last line of a key counts, and a section left without keys is none.
struct Layout {
  const char* name;
  std::string bytes;
  std::vector<RecordsFile::Section> sections;
};

class LayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(LayoutTest, SectionsKeepTheirFirstPlace) { EXPECT_EQ(RecordsFile::Read(GetParam().bytes).sections(), GetParam().sections); }

INSTANTIATE_TEST_SUITE_P(
    Files, LayoutTest,
    ::testing::Values(
        Layout{"EmptyUntilNamedAgain", "[a]\n[b]\nk=1\n[a]\nk=2\n[c]\n[b]\nk=3\n", {{"a", {{"k", "2"}}}, {"b", {{"k", "3"}}}}},
        Layout{"EmptyOnesBetween", "[x]\n[a]\nk=1\n[y]\n[b]\nk=2\n[z]\n[c]\nk=3\n[x]\n",
               {{"a", {{"k", "1"}}}, {"b", {{"k", "2"}}}, {"c", {{"k", "3"}}}}},
        Layout{"GeneralNamedLater", "k=1\n[a]\nk=2\n[General]\nj=3\nk=4\n",
               {{"General", {{"j", "3"}, {"k", "4"}}}, {"a", {{"k", "2"}}}}},
        Layout{"BlanksInTheName", "[ a ]\nk=1\n[b]\nk=2\n[a]\nj=3\n", {{"a", {{"j", "3"}, {"k", "1"}}}, {"b", {{"k", "2"}}}}},
        Layout{"CaseCounts", "[a]\nk=1\n[A]\nk=2\n", {{"a", {{"k", "1"}}}, {"A", {{"k", "2"}}}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Enough names for the index to grow many times over, each named again in the reverse order,
// every other one first without keys.
TEST(RecordsFileTest, ManySectionsNamedTwiceKeepTheirPlaces) {
  constexpr int kNames = 5000;
  std::string bytes;
  for (int n = 0; n < kNames; ++n) bytes += "[s" + std::to_string(n) + "]\n" + (n % 2 ? "" : "k=first\n");
  for (int n = kNames - 1; n >= 0; --n) bytes += "[s" + std::to_string(n) + "]\nk=" + std::to_string(n) + "\n";
  const RecordsFile file = RecordsFile::Read(bytes);
  ASSERT_EQ(file.sections().size(), static_cast<size_t>(kNames));
  for (int n = 0; n < kNames; ++n)
    ASSERT_EQ(file.sections()[static_cast<size_t>(n)],
              (RecordsFile::Section{"s" + std::to_string(n), {{"k", std::to_string(n)}}}));
}

TEST(RecordsFileTest, ASaveLaysTheFileOutAsQtSettingsDid) {
  RecordsFile file = RecordsFile::Read("[player3]\nbank=5\n\n[player1]\ncurrentplayer=Jo\n");
  PlayerRecord record;
  record[RecordKey::currentplayer] = "Sam; Jr";
  record[RecordKey::reelspeed] = "1";
  file.SetRecord(2, record);
  EXPECT_EQ(file.Text(),
            "[player3]\nbank=5\n\n[player1]\ncurrentplayer=Jo\n\n[player2]\namountinvested=\nbank=\n"
            "currentplayer=\"Sam; Jr\"\ngames=\nreelspeed=1\ntotal=\nwager=\nwinroll=\n");
}

}  // namespace
}  // namespace varlo
