// Settled base-game spins per second: the real reel stops and settling on a face that shows nothing.
#include <benchmark/benchmark.h>

#include "core/machine.h"
#include "core/null_cabinet.h"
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

}  // namespace

BENCHMARK_MAIN();
