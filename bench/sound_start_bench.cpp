// How soon a sound is heard: from the PlaySound call to the block of the null sink's monitor that
// holds the sound's first audible frame, less the sound's own lead-in. The figure is an upper
// bound: it includes parec's 5 ms blocks and the pipe. Run with the null sink of scripts/test.sh:
//   build/bench/sound_start_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <algorithm>
#include <cmath>

#include "presentation/audio_sound_player.h"
#include "sound/output_samples.h"
#include "tests/support/monitor_recording.h"

namespace {

using varlo::AudioSoundPlayer;
using varlo::Sound;
using varlo::testing::MonitorRecording;
using namespace std::chrono_literals;

constexpr int kAudible = 328;

int64_t LeadIn(Sound sound) {
  static const varlo::SoundBank bank;
  const auto samples = bank.Samples(sound);
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::abs(samples[i]) >= kAudible) return static_cast<int64_t>(i) / varlo::kOutputChannels;
  return 0;
}

bool WaitFor(auto condition, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QThread::usleep(500);
  }
  return true;
}

// A sound started on a quiet channel, as the win sound after the reels stop.
void StartLatency(benchmark::State& state) {
  const auto sound = static_cast<Sound>(state.range(0));
  AudioSoundPlayer player;
  MonitorRecording recording;
  if (!recording.WaitForData(5s) || !WaitFor([&] { return player.Ready(); }, 5s) || !player.HasOutput()) {
    state.SkipWithError("no null sink: run with the PulseAudio null sink of scripts/test.sh");
    return;
  }
  const auto leadIn = std::chrono::duration<double>(static_cast<double>(LeadIn(sound)) / MonitorRecording::kRate);
  double worst = 0;
  for (auto _ : state) {
    player.Stop();
    WaitFor([&] { return !player.IsPlaying(); }, 5s);
    QThread::msleep(300);
    const int64_t from = recording.Frames();
    const auto asked = std::chrono::steady_clock::now();
    player.PlaySound(sound, false);
    std::optional<int64_t> heard;
    if (!WaitFor([&] { return (heard = recording.FirstFrameReaching(kAudible, from)).has_value(); }, 3s)) {
      state.SkipWithError("the sound never reached the monitor");
      return;
    }
    const auto arrived = recording.ArrivalOf(*heard);
    const double seconds = std::chrono::duration<double>(*arrived - asked - leadIn).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(StartLatency)->Arg(101)->Arg(107)->Arg(106)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The call itself on the window's thread: it only hands the request over.
void PlaySoundCall(benchmark::State& state) {
  AudioSoundPlayer player;
  WaitFor([&] { return player.Ready(); }, 5s);
  for (auto _ : state) {
    const auto asked = std::chrono::steady_clock::now();
    player.PlaySound(Sound::sound107, false);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    QThread::msleep(2);
  }
  player.Stop();
}
BENCHMARK(PlaySoundCall)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// Reading the eleven sounds, as the sound thread does once at start-up.
void LoadSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(varlo::SoundBank().Frames(Sound::sound108));
}
BENCHMARK(LoadSounds)->Unit(benchmark::kMillisecond);

// Building the player on the window's thread, and until its thread has the sounds and the output.
void ConstructPlayer(benchmark::State& state) {
  double ready = 0;
  for (auto _ : state) {
    const auto asked = std::chrono::steady_clock::now();
    AudioSoundPlayer player;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    WaitFor([&] { return player.Ready(); }, 5s);
    ready += std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  }
  state.counters["ready_ms"] = ready * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(ConstructPlayer)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
