/*
 * Saves turn the state into a record with RecordOf and file it under the current slot's number; a
 * load passes the slot's stored record to ApplyRecord.
 */
#include "players/player_store.h"

namespace varlo {

bool SavePlayerRecord(PlayerStore& store, const CurrentSlot& currentslot, const MachineState& state) {
  return store.Save(currentslot.number(), RecordOf(state));
}

void SavePlayerRecordSoon(PlayerStore& store, const CurrentSlot& currentslot, const MachineState& state) {
  store.SaveSoon(currentslot.number(), RecordOf(state));
}

bool LoadPlayerRecord(const PlayerStore& store, int slot, LoadMode mode, MachineState& state) {
  return ApplyRecord(store.Load(slot), mode, state);
}

}  // namespace varlo
