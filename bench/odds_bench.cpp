// The odds program's two speeds: the full cycle counted for one line count and
// for all five, and paid spins played by simulated players, on every core. The CPU column is
// the whole process's: when it grows with the threads, they get in each other's way.
#include <benchmark/benchmark.h>

#include "tools/odds/par_sheet.h"
#include "tools/odds/simulation.h"
#include "tools/odds/work_pool.h"

namespace {

using namespace varlo::odds;

// Arg: threads. One iteration is the whole cycle of 22^5 stop combinations at nine lines, feature chain included.
void BM_FullCycleNineLines(benchmark::State& state) {
  ExactOptions options;
  options.lineCounts = {9};
  options.threads = static_cast<int>(state.range(0));
  uint64_t spins = 0;
  for (auto _ : state) {
    const ParSheet sheet = CountCycle(options);
    spins += sheet.spins;
    benchmark::DoNotOptimize(sheet.byLines.front().lineWin);
  }
  state.counters["combinations/s"] = benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullCycleNineLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Arg: threads. One iteration is what `varlo-odds exact` counts: the whole cycle at lines 1, 3, 5, 7
// and 9 with the ten largest wins, feature chain included.
void BM_FullCycleAllLines(benchmark::State& state) {
  ExactOptions options;
  options.threads = static_cast<int>(state.range(0));
  uint64_t spins = 0;
  for (auto _ : state) {
    const ParSheet sheet = CountCycle(options);
    spins += sheet.spins;
    benchmark::DoNotOptimize(sheet.byLines.back().lineWin);
  }
  state.counters["combinations/s"] = benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullCycleAllLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Args: threads, regulated. Eight players of 250,000 paid spins at nine lines, one coin a line.
void BM_PaidSpins(benchmark::State& state) {
  SimulationOptions options;
  options.player.spins = 250'000;
  options.player.regulation = {state.range(1) != 0, state.range(1) != 0};
  options.players = 8;
  options.threads = static_cast<int>(state.range(0));
  int64_t spins = 0;
  for (auto _ : state) {
    const Simulation sim = Simulate(options);
    for (const PlayerResult& player : sim.players) spins += player.spins;
    ++options.seed;
  }
  state.counters["paid spins/s"] = benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaidSpins)->Args({1, 1})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
