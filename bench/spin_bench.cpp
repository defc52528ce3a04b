// Settled base-game spins per second: the real reel stops and settling on a face that shows nothing.
#include <benchmark/benchmark.h>

#include "core/heart_feature.h"
#include "core/line_evaluation.h"
#include "core/machine.h"
#include "core/null_cabinet.h"
#include "core/reel_view.h"
#include "tests/support/machine_door.h"

namespace {

void BM_PaidSpin(benchmark::State& state) {
  varlo::NullCabinet face;
  varlo::SeededRandom random(2026);
  varlo::Machine machine(face, random);
  // The spin's steps alone, set up past the commands as the tests do.
  auto& s = varlo::testing::MachineDoor::State(machine);
  s.lines = static_cast<int16_t>(state.range(0));
  s.betperline = 1;
  s.reelspeed = 1;
  int64_t features = 0;
  for (auto _ : state) {
    s.bank = 1'000'000;
    varlo::testing::MachineDoor::SpinReels(machine);
    // A spin that starts the Heart feature is settled and counted; its free spins
    // are not paid spins, so the feature is closed at once and its win taken,
    // and every spin of this count is a paid one.
    if (s.freespins > 0) {
      ++features;
      s.freespinsplayed = s.freespins;
      machine.TakeWin();
    }
    benchmark::DoNotOptimize(s.spinwin);
  }
  state.SetItemsProcessed(state.iterations());
  // Each iteration one paid spin: games equals the iterations.
  state.counters["games"] = static_cast<double>(s.games);
  state.counters["features"] = static_cast<double>(features);
}
BENCHMARK(BM_PaidSpin)->Arg(1)->Arg(9);

// The least a settled paid spin must do, for scale: five draws read through the
// reels' views, the lines paid, the Heart trigger looked up, and the keep draw
// with its replacements; no meters, no record, no face. BM_PaidSpin over this
// is what the machine's bookkeeping costs.
void BM_SettledSpinFloor(benchmark::State& state) {
  varlo::SeededRandom random(2026);
  varlo::LineSymbols seen{};
  const int lines = static_cast<int>(state.range(0));
  int64_t won = 0;
  for (auto _ : state) {
    for (int attempt = 0;; ++attempt) {
      int heartsum = 0;
      for (int reel = 1; reel <= varlo::kReels; ++reel) {
        const varlo::ReelView& view = varlo::ViewAt(reel, random.Draw(varlo::kStops));
        seen[reel] = view.lines;
        heartsum += view.heartcode;
      }
      int win = 0;
      varlo::ForEachLinePay(seen, lines, [&](const varlo::LinePay& paid) { win += paid.pay; });
      win += varlo::TriggerRun(heartsum);
      if (random.Draw(7) <= 2 || win < 1 || attempt >= 1000) {
        won += win;
        break;
      }
    }
  }
  benchmark::DoNotOptimize(won);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettledSpinFloor)->Arg(1)->Arg(9);

}  // namespace

BENCHMARK_MAIN();
