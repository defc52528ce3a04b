// A player store in memory, for tests of the game that need records but no disk.
#pragma once

#include <map>

#include "players/player_store.h"

namespace varlo::testing {

class MemoryPlayerStore final : public PlayerStore {
 public:
  PlayerRecord Load(int slot) const override {
    const auto found = records.find(slot);
    return found == records.end() ? PlayerRecord{} : found->second;
  }
  bool Save(int slot, const PlayerRecord& record) override {
    records[slot] = record;
    ++saves;
    return true;
  }
  std::string ReadSlotName(int slot) const override { return Load(slot)[RecordKey::currentplayer]; }

  std::map<int, PlayerRecord> records;
  int saves = 0;
};

}  // namespace varlo::testing
