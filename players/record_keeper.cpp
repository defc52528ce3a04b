/*
 * Puts a background writer in front of another PlayerStore. Callers queue records in waiting_
 * under mutex_ and signal wake_. Run moves the lowest-numbered slot into writing_, releases mutex_
 * and writes it under storeMutex_, then notes the outcome in kept_ or failed_. Save and Flush wait
 * on written_ until nothing is queued or in flight.
 */
#include "players/record_keeper.h"

namespace varlo {

// thread_ is the last member, so every field Run uses is built before the thread starts.
RecordKeeper::RecordKeeper(PlayerStore& store) : store_(store), thread_([this] { Run(); }) {}

RecordKeeper::~RecordKeeper() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // Run returns only once waiting_ is empty, so the join waits for every queued record.
  thread_.join();
}

PlayerRecord RecordKeeper::Load(int slot) const {
  {
    const std::lock_guard lock(mutex_);
    if (const auto found = waiting_.find(slot); found != waiting_.end()) return found->second;
    if (writing_ && writing_->first == slot) return writing_->second;
  }
  const std::lock_guard lock(storeMutex_);
  return store_.Load(slot);
}

void RecordKeeper::SaveSoon(int slot, const PlayerRecord& record) {
  {
    const std::lock_guard lock(mutex_);
    const auto kept = kept_.find(slot);
    const bool inFlight = writing_ && writing_->first == slot;
    // An unchanged record is dropped only when nothing for the slot is queued or being written;
    // otherwise an older record written after it would stay.
    if (kept != kept_.end() && kept->second == record && !waiting_.contains(slot) && !inFlight) return;
    waiting_[slot] = record;
  }
  wake_.notify_one();
}

bool RecordKeeper::Save(int slot, const PlayerRecord& record) {
  {
    const std::lock_guard lock(mutex_);
    waiting_[slot] = record;
  }
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return waiting_.empty() && !writing_; });
  // The wait covers the whole queue, not only this record; failed_ holds the slot's latest
  // outcome.
  return !failed_[slot];
}

bool RecordKeeper::Flush() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return waiting_.empty() && !writing_; });
  for (const auto& [slot, failed] : failed_)
    if (failed) return false;
  return true;
}

SaveFailure RecordKeeper::LastFailure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

void RecordKeeper::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    writing_ = *waiting_.begin();
    waiting_.erase(waiting_.begin());
    const auto [slot, record] = *writing_;
    lock.unlock();
    bool saved = false;
    SaveFailure why;
    {
      const std::lock_guard store(storeMutex_);
      saved = store_.Save(slot, record);
      if (!saved) why = store_.LastFailure();
    }
    lock.lock();
    writing_.reset();
    failed_[slot] = !saved;
    if (saved) kept_[slot] = record;
    else failure_ = std::move(why);
    if (waiting_.empty()) written_.notify_all();
  }
}

}  // namespace varlo
