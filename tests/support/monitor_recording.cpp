/*
 * Records what the null sink's monitor plays by running parec as a child process whose standard
 * output is a pipe. A reader thread appends each whole stereo frame to a shared buffer and notes,
 * for each block, how many frames had arrived and when. The mutex guards the samples and that
 * arrival list, which the query methods read while the reader may still be writing. Finish stops
 * parec so the pipe reaches end of file and the reader thread can be joined; the destructor calls
 * it. MeasureWithSox writes a recording to a temporary raw file and parses the figures sox prints
 * about it.
 */
#include "tests/support/monitor_recording.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

// The current environment is passed on to the spawned parec, so it sees the same sound server
// settings as the test.
extern char** environ;

namespace varlo::testing {

MonitorRecording::MonitorRecording() {
  int pipeFds[2];
  // Without a pipe there is no child and no reader thread, so Frames stays 0 and WaitForData
  // returns false.
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // The child closes its read end, so the parent's reader thread is the only reader.
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const char* argv[] = {"parec", "-d", "null.monitor", "--raw", "--format=s16le", "--rate=44100",
                        "--channels=2", "--latency-msec=5", nullptr};
  // On a failed spawn pid_ is -1, so Finish sends no signal; the reader still starts and sees end
  // of file once the write end is closed below.
  if (posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never return 0 after parec exits and joining
  // the reader would hang.
  close(pipeFds[1]);
  reader_ = std::thread([this, fd = pipeFds[0]] { Read(fd); });
}

MonitorRecording::~MonitorRecording() { Finish(); }

// The carry buffer keeps bytes from a block that ended mid-frame. For example, 4095 bytes give
// whole = 4092 (a multiple of 2 channels × 2 bytes), and 3 bytes wait for the next read.
void MonitorRecording::Read(int fd) {
  std::vector<char> block(4096);
  std::vector<char> carry;
  for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;) {
    // The moment is taken as soon as read returns, before waiting on the lock, so contention does
    // not delay the recorded arrival.
    const auto now = Clock::now();
    carry.insert(carry.end(), block.begin(), block.begin() + got);
    const size_t whole = carry.size() / (kChannels * sizeof(int16_t)) * (kChannels * sizeof(int16_t));
    std::lock_guard lock(mutex_);
    const size_t before = samples_.size();
    samples_.resize(before + whole / sizeof(int16_t));
    std::memcpy(samples_.data() + before, carry.data(), whole);
    carry.erase(carry.begin(), carry.begin() + static_cast<ptrdiff_t>(whole));
    // Each entry holds the total frames recorded after this block, so the list never decreases and
    // ArrivalOf can binary-search it.
    arrivals_.emplace_back(static_cast<int64_t>(samples_.size() / kChannels), now);
  }
  close(fd);
}

bool MonitorRecording::WaitForData(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (Frames() > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// SIGTERM ends parec, and waitpid reaps it, so the pipe closes and the reader's loop ends before
// the join. Resetting pid_ and the join make a second call do nothing.
void MonitorRecording::Finish() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (reader_.joinable()) reader_.join();
}

std::vector<int16_t> MonitorRecording::Samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

int64_t MonitorRecording::Frames() const {
  std::lock_guard lock(mutex_);
  return static_cast<int64_t>(samples_.size() / kChannels);
}

// upper_bound finds the first block whose end lies past the frame, which is the block holding it.
// With ends 1024 and 2048, frame 1024 falls in the second block; a frame not yet recorded gives
// nullopt.
std::optional<MonitorRecording::Clock::time_point> MonitorRecording::ArrivalOf(int64_t frame) const {
  std::lock_guard lock(mutex_);
  const auto block = std::upper_bound(arrivals_.begin(), arrivals_.end(), frame,
                                      [](int64_t f, const auto& arrival) { return f < arrival.first; });
  if (block == arrivals_.end()) return std::nullopt;
  return block->second;
}

std::optional<int64_t> MonitorRecording::FrameAt(Clock::time_point moment) const {
  std::lock_guard lock(mutex_);
  if (arrivals_.empty()) return std::nullopt;
  // A block ending at frame e came at t: frame 0 was played no later than t - e / kRate.
  auto startedBy = [](const auto& arrival) {
    return arrival.second - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                static_cast<double>(arrival.first) / kRate));
  };
  Clock::time_point start = startedBy(arrivals_.front());
  for (const auto& arrival : arrivals_) start = std::min(start, startedBy(arrival));
  // The elapsed microseconds are converted to frames: 10 ms after the start gives 10000 × 44100 /
  // 1000000 = 441. A moment before the start gives a negative frame.
  return std::chrono::duration_cast<std::chrono::microseconds>(moment - start).count() * kRate / 1000000;
}

std::optional<int64_t> MonitorRecording::FirstFrameReaching(int level, int64_t from) const {
  std::lock_guard lock(mutex_);
  // A negative from is clamped to 0; i / kChannels turns a sample index back into its frame.
  // std::abs works on the int promotion, so -32768 counts as 32768.
  for (size_t i = static_cast<size_t>(std::max<int64_t>(from, 0)) * kChannels; i < samples_.size(); ++i)
    if (std::abs(samples_[i]) >= level) return static_cast<int64_t>(i / kChannels);
  return std::nullopt;
}

std::optional<SoxFigures> MeasureWithSox(const std::vector<int16_t>& stereo) {
  const auto dir = std::filesystem::temp_directory_path();
  // The process id in the name keeps test processes that run at once from sharing a file.
  const std::string raw = (dir / ("varlo-sound-" + std::to_string(getpid()) + ".raw")).string();
  const std::string out = raw + ".txt";
  {
    std::ofstream file(raw, std::ios::binary);
    file.write(reinterpret_cast<const char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * 2));
  }
  // The silence effect trims below 1 % of full scale at the start, then, reversed, at the end.
  const std::string command = "sox -t raw -r 44100 -e signed -b 16 -c 2 " + raw +
                              " -n silence 1 0.002 1% reverse silence 1 0.002 1% reverse stat 2>" + out;
  const int status = std::system(command.c_str());
  std::ifstream report(out);
  const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
  // Both files are removed before the status is checked, so a failed sox run leaves nothing
  // behind.
  std::filesystem::remove(raw);
  std::filesystem::remove(out);
  if (status != 0) return std::nullopt;
  auto figure = [&text](const std::string& name) -> std::optional<double> {
    std::smatch match;
    // Each figure is the number that follows its name and a colon in sox's stat report.
    if (!std::regex_search(text, match, std::regex(name + R"(:\s*([-0-9.e]+))"))) return std::nullopt;
    return std::stod(match[1]);
  };
  const auto length = figure(R"(Length \(seconds\))");
  const auto rms = figure(R"(RMS\s+amplitude)");
  const auto peak = figure(R"(Maximum amplitude)");
  // A recording that is silence throughout is trimmed to nothing, and sox then reports no figures.
  return SoxFigures{length.value_or(0), rms.value_or(0), peak.value_or(0)};
}

}  // namespace varlo::testing
