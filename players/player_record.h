// A player's record as the store keeps it, and the two ways it meets the
// machine's state: taken from it for a save, put into it by a load.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine_state.h"

namespace varlo {

inline constexpr int kSlots = 6;

// The eight keys of a record, in the order they are written and read.
enum class RecordKey : uint8_t { winroll, reelspeed, amountinvested, wager, total, bank, games, currentplayer };
inline constexpr int kRecordKeys = 8;
inline constexpr std::array<std::string_view, kRecordKeys> kRecordKeyNames = {
    "winroll", "reelspeed", "amountinvested", "wager", "total", "bank", "games", "currentplayer"};

// The text of each key; a key the store does not hold reads as the empty text.
struct PlayerRecord {
  std::array<std::string, kRecordKeys> values;

  std::string& operator[](RecordKey key) { return values[static_cast<size_t>(key)]; }
  const std::string& operator[](RecordKey key) const { return values[static_cast<size_t>(key)]; }
  bool operator==(const PlayerRecord&) const = default;
};

// Start-up leaves a field it cannot read as it was; selecting a slot starts
// from a clean record and marks any failed read by going back to speed 1.
enum class LoadMode : uint8_t { StartUp, SlotSelection };

// The record of the machine's stored fields: numbers as plain decimal text.
PlayerRecord RecordOf(const MachineState& state);

// Puts the record into the state as the mode says; false when a number was
// missing or unreadable.
bool ApplyRecord(const PlayerRecord& record, LoadMode mode, MachineState& state);

// The slot in use, 1..6. It lives only in memory: every start is on slot 1.
class CurrentSlot {
 public:
  int number() const { return number_; }
  // A slot outside 1..6 is refused and the current one stays.
  bool Select(int slot);

 private:
  int number_ = 1;
};

}  // namespace varlo
