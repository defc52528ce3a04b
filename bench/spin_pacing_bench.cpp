// How closely a spin on the real window keeps to the pauses it asks for: the
// wall time of one reel animation divided by the sum of its pauses. Drawing
// the frames is the only cost on top; the ratio shows what it adds.
// Run under an X server (DISPLAY) for the figures a player sees.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "core/random_source.h"
#include "core/machine.h"
#include "presentation/main_window.h"
#include "presentation/sound_player.h"
#include "presentation/widget_face.h"
#include "presentation/window_system.h"
#include "tests/support/machine_door.h"

namespace {

// The window's face as it is, counting the pauses the spin asks of it.
class PacedFace final : public varlo::WidgetFace {
 public:
  using WidgetFace::WidgetFace;
  void Sleep(int milliseconds) override {
    askedMs += milliseconds;
    WidgetFace::Sleep(milliseconds);
  }
  int64_t askedMs = 0;
};

void BM_AnimateReels(benchmark::State& state) {
  varlo::SeededRandom random(7);
  varlo::SilentSoundPlayer sounds;
  varlo::MainWindow window;
  PacedFace face(window, sounds);
  varlo::Machine machine(face, random);
  window.move(0, 0);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was never shown");
  // The spin's steps alone, set up past the commands as the tests do.
  auto& s = varlo::testing::MachineDoor::State(machine);
  s.reelspeed = static_cast<int16_t>(state.range(0));

  int spin = 0;
  double wallMs = 0;
  for (auto _ : state) {
    // Different stops every spin, as the first reel's stop sets the length of the run.
    for (int reel = 1; reel <= varlo::kReels; ++reel)
      s.reelstop[reel] = static_cast<int16_t>((spin * 7 + reel * 5) % varlo::kStops + 1);
    ++spin;
    QElapsedTimer clock;
    clock.start();
    varlo::testing::MachineDoor::AnimateReels(machine);
    wallMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
  state.counters["wall_ms"] = benchmark::Counter(wallMs, benchmark::Counter::kAvgIterations);
  state.counters["paused_ms"] =
      benchmark::Counter(static_cast<double>(face.askedMs), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = wallMs / static_cast<double>(face.askedMs);
}
BENCHMARK(BM_AnimateReels)->ArgName("reelspeed")->Arg(1)->Iterations(22)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimateReels)->ArgName("reelspeed")->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
