// The keeper writes the records as play goes on without holding play up: a
// record handed over returns at once while the disk is slow, the latest of a
// slot is the one written, a save the player waits for comes after everything
// before it, a record still waiting is what the slot reads as, and a failed
// write is told with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "players/record_keeper.h"

namespace varlo {
namespace {

using namespace std::chrono_literals;

PlayerRecord WithBank(int bank) {
  PlayerRecord record;
  record[RecordKey::bank] = std::to_string(bank);
  return record;
}

// A disk that takes each write only when the test lets it, and may refuse.
class HeldStore final : public PlayerStore {
 public:
  PlayerRecord Load(int slot) const override {
    const std::lock_guard lock(mutex_);
    const auto found = disk_.find(slot);
    return found == disk_.end() ? PlayerRecord{} : found->second;
  }
  bool Save(int slot, const PlayerRecord& record) override {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_; });
    written_.emplace_back(slot, record[RecordKey::bank]);
    if (full_) return false;
    disk_[slot] = record;
    return true;
  }
  std::string ReadSlotName(int slot) const override { return Load(slot)[RecordKey::currentplayer]; }
  SaveFailure LastFailure() const override { return {"/records/rare.ini", "No space left on device"}; }

  void Hold(bool held) {
    const std::lock_guard lock(mutex_);
    held_ = held;
    changed_.notify_all();
  }
  void Fill(bool full) {
    const std::lock_guard lock(mutex_);
    full_ = full;
  }
  // Waits until `count` writes have begun.
  bool Started(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [&] { return started_ >= count; });
  }
  std::vector<std::pair<int, std::string>> Written() const {
    const std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false, full_ = false;
  int started_ = 0;
  std::map<int, PlayerRecord> disk_;
  std::vector<std::pair<int, std::string>> written_;
};

TEST(RecordKeeper, PlayGoesOnWhileTheDiskIsSlowAndOnlyTheLatestRecordIsWritten) {
  HeldStore disk;
  disk.Hold(true);
  RecordKeeper keeper(disk);
  keeper.SaveSoon(1, WithBank(10));
  ASSERT_TRUE(disk.Started(1));  // the disk holds that write up: nothing below may wait for it
  for (int bank = 11; bank <= 20; ++bank) keeper.SaveSoon(1, WithBank(bank));
  keeper.SaveSoon(2, WithBank(7));
  EXPECT_EQ(keeper.Load(1)[RecordKey::bank], "20") << "a slot reads as its record still waiting";
  disk.Hold(false);
  EXPECT_TRUE(keeper.Flush());
  const std::vector<std::pair<int, std::string>> expected = {{1, "10"}, {1, "20"}, {2, "7"}};
  EXPECT_EQ(disk.Written(), expected);
  EXPECT_EQ(disk.Load(1)[RecordKey::bank], "20");
}

TEST(RecordKeeper, ASaveWaitedForComesAfterEverythingBeforeIt) {
  HeldStore disk;
  RecordKeeper keeper(disk);
  disk.Hold(true);
  keeper.SaveSoon(1, WithBank(5));
  ASSERT_TRUE(disk.Started(1));
  keeper.SaveSoon(4, WithBank(6));
  std::thread release([&] {
    std::this_thread::sleep_for(50ms);
    disk.Hold(false);
  });
  EXPECT_TRUE(keeper.Save(1, WithBank(9)));
  release.join();
  // Everything handed over before the save the player waited for is on the disk when it returns.
  EXPECT_EQ(disk.Load(1)[RecordKey::bank], "9");
  EXPECT_EQ(disk.Load(4)[RecordKey::bank], "6");
  EXPECT_EQ(disk.Written().size(), 3u);
}

TEST(RecordKeeper, ARecordAlreadyOnTheDiskIsNotWrittenAgain) {
  HeldStore disk;
  RecordKeeper keeper(disk);
  EXPECT_TRUE(keeper.Save(1, WithBank(3)));
  keeper.SaveSoon(1, WithBank(3));
  keeper.SaveSoon(1, WithBank(3));
  EXPECT_TRUE(keeper.Flush());
  EXPECT_EQ(disk.Written().size(), 1u);
}

TEST(RecordKeeper, AFailedWriteIsToldWithItsReasonAndTriedAgainByTheNext) {
  HeldStore disk;
  RecordKeeper keeper(disk);
  disk.Fill(true);
  keeper.SaveSoon(1, WithBank(40));
  EXPECT_FALSE(keeper.Flush());
  EXPECT_EQ(keeper.LastFailure().file, "/records/rare.ini");
  EXPECT_EQ(keeper.LastFailure().reason, "No space left on device");
  // The same record is written again at the next moment, not taken as already kept.
  keeper.SaveSoon(1, WithBank(40));
  EXPECT_FALSE(keeper.Save(1, WithBank(40)));
  disk.Fill(false);
  keeper.SaveSoon(1, WithBank(40));
  EXPECT_TRUE(keeper.Flush());
  EXPECT_EQ(disk.Load(1)[RecordKey::bank], "40");
}

TEST(RecordKeeper, GoingAwayWritesWhatIsStillWaiting) {
  HeldStore disk;
  {
    RecordKeeper keeper(disk);
    disk.Hold(true);
    keeper.SaveSoon(2, WithBank(1));
    ASSERT_TRUE(disk.Started(1));
    keeper.SaveSoon(2, WithBank(2));
    disk.Hold(false);
  }
  EXPECT_EQ(disk.Load(2)[RecordKey::bank], "2");
}

}  // namespace
}  // namespace varlo
