// What the game pays to start its display guard, in a process that has Qt loaded and 9 MiB of
// its own written, about what the game itself has written once its window is up:
//   BM_GuardStart         the call that starts the guard, until it returns to the game;
//   BM_WritesAfterStart   the game writing its 9 MiB again while the guard lives (a guard
//                         forked from the game shares those pages until each is written).
// Each guard is stood down before the next. Run under an X server that can switch modes:
//   source scripts/private_session.sh; build/bench/display_guard_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "display/display_guard.h"

namespace {

constexpr size_t kGameBytes = 9u << 20;

// The guard as this build makes it: given its program, or forked when it takes none.
template <typename Guard>
std::unique_ptr<Guard> MakeGuard() {
  if constexpr (std::is_constructible_v<Guard, std::string>) {
    return std::make_unique<Guard>(VARLO_DISPLAY_GUARD);
  } else {
    return std::make_unique<Guard>();
  }
}

struct Game {
  Display* display = XOpenDisplay(nullptr);
  std::vector<char> memory = std::vector<char>(kGameBytes, 1);
  ~Game() {
    if (display != nullptr) XCloseDisplay(display);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_GuardStart(benchmark::State& state) {
  Game& game = TheGame();
  if (game.display == nullptr) return state.SkipWithError("no X display");
  const std::optional<varlo::ScreenSetting> original = varlo::RandrScreen(game.display).Current();
  if (!original) return state.SkipWithError("no screen setting");
  for (auto _ : state) {
    auto guard = MakeGuard<varlo::DisplayGuard>();
    const auto start = std::chrono::steady_clock::now();
    const bool started = guard->Start(game.display, *original);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!started) return state.SkipWithError("no guard started");
    state.SetIterationTime(took.count());
    guard->StandDown();
  }
}
BENCHMARK(BM_GuardStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WritesAfterStart(benchmark::State& state) {
  Game& game = TheGame();
  if (game.display == nullptr) return state.SkipWithError("no X display");
  const std::optional<varlo::ScreenSetting> original = varlo::RandrScreen(game.display).Current();
  if (!original) return state.SkipWithError("no screen setting");
  char value = 2;
  for (auto _ : state) {
    auto guard = MakeGuard<varlo::DisplayGuard>();
    if (!guard->Start(game.display, *original)) return state.SkipWithError("no guard started");
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < game.memory.size(); at += 4096) game.memory[at] = value;
    benchmark::DoNotOptimize(game.memory.data());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    guard->StandDown();
    ++value;
  }
}
BENCHMARK(BM_WritesAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char* argv[]) {
  // Qt's libraries mapped and its platform connected, as in the game.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
