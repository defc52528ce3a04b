// The records' file as text: INI sections of keys, in the form the game has
// always written (the form Qt's settings writer gave it). Plain C++: the bytes
// may come from anywhere, a hand-edited file or a damaged disk.
//
// Reading takes each line on its own, so nothing one line holds, an unclosed
// quote, a ";" or a "," in a name, reaches the next key. A value in the
// store's own quoting reads as the text that was quoted; any other value reads
// exactly as its line holds it, less the blanks around it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "players/player_record.h"

namespace varlo {

// Every section and key of the file, so that a save of one slot keeps the rest
// as the file had it.
class RecordsFile {
 public:
  using Keys = std::map<std::string, std::string>;
  using Section = std::pair<std::string, Keys>;

  // A section named twice is one section; of a key named twice, the last line counts.
  static RecordsFile Read(std::string_view bytes);

  // Sections in the order the file first named them, a new one last; in each,
  // its keys in name order, each value in the store's quoting.
  std::string Text() const;

  // Slot 1..6's eight keys; a key the file does not hold reads as the empty text.
  PlayerRecord Record(int slot) const;
  void SetRecord(int slot, const PlayerRecord& record);

  const std::vector<Section>& sections() const { return sections_; }
  bool operator==(const RecordsFile&) const = default;

 private:
  // The section of that name, made last if the file has none. It looks along the list, as a
  // save does once; reading keeps an index of the names instead.
  size_t SectionIndex(std::string_view name);

  std::vector<Section> sections_;
};

// A value as the store writes it: blanks at either end, ";", "," and "=" put
// the whole in double quotes; a backslash escapes quotes, backslashes and
// control characters; a leading "@" is doubled, and text holding a zero byte
// is wrapped in "@String(...)".
std::string QuotedValue(std::string_view text);

// The text a value holds: the store's quoting undone where the value is in
// that form, otherwise the value as it stands.
std::string ValueText(std::string_view value);

}  // namespace varlo
