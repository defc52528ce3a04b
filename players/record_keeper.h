// The player records written as play goes on, without holding play up.
//
// A save reaches the disk only after it was flushed there, which on a busy
// disk can take far longer than a spin may wait. The keeper writes on a thread
// of its own: SaveSoon hands a record over and returns; a later record of the
// same slot replaces one still waiting, since only the latest matters. Save
// waits until everything handed over before it, and its own record, is
// written, so the saves the player waits for (the options window's, the last
// one) keep their order with the ones before them. Loads see the records still
// waiting, so reading a slot back never brings older meters.
//
// Everything but the writing runs on the caller's thread; the store behind the
// keeper is only ever used by one thread at a time.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "players/player_store.h"

namespace varlo {

class RecordKeeper final : public PlayerStore {
 public:
  explicit RecordKeeper(PlayerStore& store);
  // Writes what is still waiting, then stops.
  ~RecordKeeper() override;
  RecordKeeper(const RecordKeeper&) = delete;
  RecordKeeper& operator=(const RecordKeeper&) = delete;

  PlayerRecord Load(int slot) const override;
  std::string ReadSlotName(int slot) const override { return Load(slot)[RecordKey::currentplayer]; }
  bool Save(int slot, const PlayerRecord& record) override;
  void SaveSoon(int slot, const PlayerRecord& record) override;
  SaveFailure LastFailure() const override;

  // Waits until every record handed over is written; false when the last
  // write of any slot failed.
  bool Flush();

 private:
  void Run();

  PlayerStore& store_;
  // Held while the store is used, by either thread.
  mutable std::mutex storeMutex_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::map<int, PlayerRecord> waiting_;
  std::optional<std::pair<int, PlayerRecord>> writing_;
  // What the store last took for each slot, so that the same record is not written twice.
  std::map<int, PlayerRecord> kept_;
  // Slots whose last write failed, and why the latest failure did.
  std::map<int, bool> failed_;
  SaveFailure failure_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace varlo
