// Shares numbered jobs out among worker threads and shows how far they have got.
// A job's result never depends on which worker ran it, so the figures are the
// same for every number of threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace varlo::odds {

// A bar on the terminal (standard error, only when it is one) for work that
// runs longer than a second.
class ProgressBar {
 public:
  ProgressBar(std::string label, uint64_t units);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar();

  void Add(uint64_t units) { done_.fetch_add(units, std::memory_order_relaxed); }
  void SetTotal(uint64_t units) { total_.store(units, std::memory_order_relaxed); }
  // Redraws the bar; called from the thread that waits for the workers.
  void Show();

 private:
  std::string label_;
  std::atomic<uint64_t> done_{0};
  std::atomic<uint64_t> total_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool terminal_;
  bool shown_ = false;
};

// The number of threads to use when none is asked for: every core.
int DefaultThreads();

// Runs run(job, worker) for job 0..jobs-1 on `threads` workers (worker
// 0..threads-1), each job once, and redraws `progress` while it waits.
void RunJobs(uint64_t jobs, int threads, const std::function<void(uint64_t job, int worker)>& run,
             ProgressBar* progress = nullptr);

}  // namespace varlo::odds
