// What the PulseAudio null sink plays, recorded through `parec` on its monitor together with the
// moment each block arrived, so a test can read the sound back and a benchmark its timing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varlo::testing {

class MonitorRecording {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Starts `parec -d null.monitor`, 16-bit stereo at kRate in blocks of a few milliseconds.
  MonitorRecording();
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;

  // Waits until the monitor delivers; false when it does not (no server, no null sink).
  bool WaitForData(std::chrono::milliseconds timeout);
  // Ends the recording; the frames stay readable.
  void Finish();

  // Interleaved left/right samples recorded so far.
  std::vector<int16_t> Samples() const;
  int64_t Frames() const;
  // When the block holding `frame` came out of parec: no earlier than the sink played it.
  std::optional<Clock::time_point> ArrivalOf(int64_t frame) const;
  // The frame the sink was playing at `moment`, read on the recording's own clock: the monitor
  // delivers the sink's frames in real time without a break, so each block that came out of
  // parec bounds when frame 0 was played, and the least delayed block bounds it closest. The
  // frame given is never later than the one truly playing then, and earlier only by that block's
  // delay (a few milliseconds), whenever the sound that plays was asked for or began to be heard.
  // Empty before the first block.
  std::optional<int64_t> FrameAt(Clock::time_point moment) const;
  // The first frame from `from` on whose left or right sample reaches `level` in magnitude.
  std::optional<int64_t> FirstFrameReaching(int level, int64_t from = 0) const;

 private:
  void Read(int fd);

  pid_t pid_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
  // Each block's end (frames recorded after it) and the moment it came.
  std::vector<std::pair<int64_t, Clock::time_point>> arrivals_;
};

// The sox figures of a recording: its length with the silence at both ends trimmed away,
// and its RMS and peak amplitude (full scale is 1).
struct SoxFigures {
  double audibleSeconds = 0;
  double rms = 0;
  double peak = 0;
};
std::optional<SoxFigures> MeasureWithSox(const std::vector<int16_t>& stereo);

}  // namespace varlo::testing
