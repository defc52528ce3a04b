/*
 * Shares numbered jobs among worker threads and draws a progress bar on standard error while they
 * run. Each worker takes the next job number from an atomic counter until the numbers run out,
 * then counts itself done under a mutex. The calling thread waits on a condition variable,
 * redrawing the bar every 100 ms, and joins the workers once the last one is done. The bar stays
 * hidden unless standard error is a terminal and a second has passed.
 */
#include "tools/odds/work_pool.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace varlo::odds {

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;
}  // namespace

ProgressBar::ProgressBar(std::string label, uint64_t units)
    : label_(std::move(label)), total_(units), terminal_(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() {
  // Clears the line only if a bar was drawn, so output that is not a terminal stays untouched.
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Show() {
  if (!terminal_) return;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  if (elapsed < kQuietStart) return;
  // The total is at least 1 to avoid dividing by zero, and the share is capped at 1 in case more
  // is done than the total.
  const double total = static_cast<double>(std::max<uint64_t>(total_.load(std::memory_order_relaxed), 1));
  const double share = std::min(1.0, static_cast<double>(done_.load(std::memory_order_relaxed)) / total);
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const int filled = static_cast<int>(share * kBarWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kBarWidth - filled), '.');
  // The time left is estimated only past 1%: a quarter done after 10 s shows about 30 s left.
  if (share > 0.01)
    std::fprintf(stderr, "\r%s [%s] %3.0f%%  %.1f s, about %.1f s left\033[K", label_.c_str(), bar.c_str(),
                 100 * share, seconds, seconds * (1 - share) / share);
  else
    std::fprintf(stderr, "\r%s [%s] %3.0f%%  %.1f s\033[K", label_.c_str(), bar.c_str(), 100 * share, seconds);
  std::fflush(stderr);
  shown_ = true;
}

int DefaultThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void RunJobs(uint64_t jobs, int threads, const std::function<void(uint64_t job, int worker)>& run,
             ProgressBar* progress) {
  // Threads are kept between 1 and the job count: 8 threads for 3 jobs become 3, and no jobs still
  // start one worker.
  threads = static_cast<int>(std::clamp<uint64_t>(static_cast<uint64_t>(std::max(threads, 1)), 1, std::max<uint64_t>(jobs, 1)));
  std::atomic<uint64_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads));
  for (int worker = 0; worker < threads; ++worker)
    workers.emplace_back([&, worker] {
      // Each increment of the atomic counter hands out a distinct number, so every job runs
      // exactly once.
      for (uint64_t job = next++; job < jobs; job = next++) run(job, worker);
      const std::lock_guard lock(mutex);
      // The count drops under the mutex, so the waiting thread cannot miss the last worker's
      // notice between checking the count and sleeping.
      if (--running == 0) finished.notify_one();
    });
  {
    // Woken by the last worker at once, not at the next redraw: a short count must not wait out a tick.
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kRedraw, [&] { return running == 0; }))
      if (progress) progress->Show();
  }
  // The threads are joined only after they have all counted themselves done.
  for (auto& worker : workers) worker.join();
}

}  // namespace varlo::odds
