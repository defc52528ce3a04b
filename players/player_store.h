// Where the six player records live between runs, behind the one interface
// the machine's shell and options window use.
//
// Protocol: a record is written whole or not at all; a save that fails leaves
// the record that was there, reports false and says why (SaveFailure); play
// goes on with the values in memory, and the next save tries again. Loads
// never fail: what cannot be read is empty text, and ApplyRecord decides what
// that means.
#pragma once

#include <string>

#include "core/machine_state.h"
#include "players/player_record.h"

namespace varlo {

// Why the last save failed: the file it was to go into and the system's reason.
struct SaveFailure {
  std::string file;
  std::string reason;
};

class PlayerStore {
 public:
  virtual ~PlayerStore() = default;
  // The eight keys of slot 1..6; all empty for a slot never written or out of range.
  virtual PlayerRecord Load(int slot) const = 0;
  // Replaces the record of slot 1..6; false when the store could not take it.
  virtual bool Save(int slot, const PlayerRecord& record) = 0;
  // The same, as play goes on: a store that can write in the background
  // returns at once; the record is written before any later Save returns.
  virtual void SaveSoon(int slot, const PlayerRecord& record) { Save(slot, record); }
  // Why the last save that failed did so; empty when none has.
  virtual SaveFailure LastFailure() const { return {}; }
  // Only the name kept in slot 1..6, empty when there is none.
  virtual std::string ReadSlotName(int slot) const = 0;
};

// Writes the state's record into the current slot.
bool SavePlayerRecord(PlayerStore& store, const CurrentSlot& currentslot, const MachineState& state);
// The same, as play goes on (PlayerStore::SaveSoon).
void SavePlayerRecordSoon(PlayerStore& store, const CurrentSlot& currentslot, const MachineState& state);

// Reads slot 1..6 into the state as the mode says; false when a number was missing or unreadable.
bool LoadPlayerRecord(const PlayerStore& store, int slot, LoadMode mode, MachineState& state);

inline std::string ReadSlotName(const PlayerStore& store, int slot) { return store.ReadSlotName(slot); }

}  // namespace varlo
