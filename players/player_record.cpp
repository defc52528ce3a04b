/*
 * Carries a player's fields between the machine's state and the store's text record, and keeps the
 * number of the slot in use. RecordOf writes each number as decimal text. ApplyRecord parses each
 * number in the type of the field it fills and copies the name as it stands. Its mode decides what
 * a failed read leaves behind.
 */
#include "players/player_record.h"

#include "players/record_number.h"

namespace varlo {

PlayerRecord RecordOf(const MachineState& state) {
  PlayerRecord record;
  record[RecordKey::winroll] = std::to_string(state.winroll);
  record[RecordKey::reelspeed] = std::to_string(state.reelspeed);
  record[RecordKey::amountinvested] = std::to_string(state.amountinvested);
  record[RecordKey::wager] = std::to_string(state.wager);
  record[RecordKey::total] = std::to_string(state.total);
  record[RecordKey::bank] = std::to_string(state.bank);
  record[RecordKey::games] = std::to_string(state.games);
  record[RecordKey::currentplayer] = state.currentplayer;
  return record;
}

bool ApplyRecord(const PlayerRecord& record, LoadMode mode, MachineState& state) {
  const bool selecting = mode == LoadMode::SlotSelection;
  if (selecting) {
    // Selecting a slot starts every field at zero, so a number that cannot be read is left at 0.
    state.winroll = state.reelspeed = 0;
    state.amountinvested = state.wager = state.total = state.bank = state.games = 0;
    state.currentplayer.clear();
  }
  bool readAll = true;
  auto read = [&](RecordKey key, auto& field) {
    // The field's own type picks the parse, so each number is read in the width it is stored in.
    if (const auto value = ReadRecordNumber<std::remove_reference_t<decltype(field)>>(record[key])) {
      field = *value;
      return;
    }
    readAll = false;
    // The keys are read in order, so a later read can overwrite this. If winroll fails and
    // reelspeed reads "4", the speed ends at 4; if wager fails, the speed ends at 1.
    if (selecting) state.reelspeed = 1;
  };
  read(RecordKey::winroll, state.winroll);
  read(RecordKey::reelspeed, state.reelspeed);
  read(RecordKey::amountinvested, state.amountinvested);
  read(RecordKey::wager, state.wager);
  read(RecordKey::total, state.total);
  read(RecordKey::bank, state.bank);
  read(RecordKey::games, state.games);
  // The name is copied unchecked; a key the store lacks gives an empty name.
  state.currentplayer = record[RecordKey::currentplayer];
  return readAll;
}

bool CurrentSlot::Select(int slot) {
  if (slot < 1 || slot > kSlots) return false;
  number_ = slot;
  return true;
}

}  // namespace varlo
