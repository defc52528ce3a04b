// Where the six player records live between runs, behind the one interface
// the machine's shell and options window use.
//
// Protocol: a record is written whole or not at all; a save that fails leaves
// the record that was there and reports false, and nobody tells the player
// (play goes on with the values in memory). Loads never fail: what cannot be
// read is empty text, and ApplyRecord decides what that means.
#pragma once

#include <string>

#include "core/machine_state.h"
#include "players/player_record.h"

namespace varlo {

class PlayerStore {
 public:
  virtual ~PlayerStore() = default;
  // The eight keys of slot 1..6; all empty for a slot never written or out of range.
  virtual PlayerRecord Load(int slot) const = 0;
  // Replaces the record of slot 1..6; false when the store could not take it.
  virtual bool Save(int slot, const PlayerRecord& record) = 0;
  // Only the name kept in slot 1..6, empty when there is none.
  virtual std::string ReadSlotName(int slot) const = 0;
};

// Writes the state's record into the current slot.
bool SavePlayerRecord(PlayerStore& store, const CurrentSlot& currentslot, const MachineState& state);

// Reads slot 1..6 into the state as the mode says; false when a number was missing or unreadable.
bool LoadPlayerRecord(const PlayerStore& store, int slot, LoadMode mode, MachineState& state);

inline std::string ReadSlotName(const PlayerStore& store, int slot) { return store.ReadSlotName(slot); }

}  // namespace varlo
