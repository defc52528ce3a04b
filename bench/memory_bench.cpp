// The game's resident memory, as the kernel counts it: VmRSS, and of it RssAnon (the memory the
// game wrote), RssFile (the pages of the program and its libraries it has read) and RssShmem (the
// buffers it shares with the sound server). Run under an X server with a sound server, as the
// private session of the tests gives them:
//   source scripts/private_session.sh; build/bench/memory_bench --benchmark_repetitions=5
// BM_GameProcess starts the game as a player does (build/shell/varlo, or the program VARLO_GAME
// names), on records of its own, and reads its memory once its window is on the screen and has
// stood three seconds. BM_ResidentOverSpins plays the real game's machine in this process, on its
// real window and sound player: its memory after the start, and after 100, 500 and 1,000 paid
// spins of one coin on nine lines at the fastest reel speed (about 20 minutes), the features
// played out and their wins taken.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/running_game.h"
#include "bench/x_windows.h"
#include "presentation/window_system.h"

namespace {

using varlo::bench::RunEventLoop;
using varlo::bench::RunningGame;
using namespace std::chrono_literals;

struct Resident {
  double totalMb = 0;
  double anonMb = 0;
  double fileMb = 0;
  double sharedMb = 0;  // RssShmem: the sound server's shared buffers
};

// The figures of /proc/PID/status, in MB of 2^20 bytes; nothing once the process is gone.
std::optional<Resident> ResidentOf(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  if (!status) return std::nullopt;
  Resident resident;
  bool found = false;
  for (std::string line; std::getline(status, line);) {
    auto figure = [&](const char* key, double& into) {
      if (line.rfind(key, 0) != 0) return;
      into = std::stod(line.substr(std::string(key).size())) / 1024;
      found = true;
    };
    figure("VmRSS:", resident.totalMb);
    figure("RssAnon:", resident.anonMb);
    figure("RssFile:", resident.fileMb);
    figure("RssShmem:", resident.sharedMb);
  }
  return found ? std::optional(resident) : std::nullopt;
}

void Report(benchmark::State& state, const std::string& when, const Resident& resident) {
  state.counters[when + "_rss_mb"] = resident.totalMb;
  state.counters[when + "_anon_mb"] = resident.anonMb;
  state.counters[when + "_file_mb"] = resident.fileMb;
  state.counters[when + "_shmem_mb"] = resident.sharedMb;
}

// The game as a player starts it, on records of its own; its memory once its window has stood
// for `settle` (the sound thread reads the sounds and finds the output meanwhile).
void BM_GameProcess(benchmark::State& state) {
  const char* named = std::getenv("VARLO_GAME");
  const std::string program = named && *named ? named : VARLO_GAME_PROGRAM;
  varlo::bench::XWindows windows;
  if (!windows.open()) return state.SkipWithError("no X display");
  for (auto _ : state) {
    QTemporaryDir records;
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_CONFIG_HOME", records.path().toLocal8Bit().constData(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    bool shown = false;
    for (auto until = std::chrono::steady_clock::now() + 30s; !shown && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(50ms);
      shown = windows.ShowsWindowOf(pid);
    }
    std::this_thread::sleep_for(3s);
    const auto resident = ResidentOf(std::to_string(pid));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown || !resident) {
      state.SkipWithError(("the game's window was never shown: " + program).c_str());
      break;
    }
    state.SetIterationTime(1);
    Report(state, "started", *resident);
  }
}
double Least(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }
double Most(const std::vector<double>& runs) { return *std::max_element(runs.begin(), runs.end()); }

BENCHMARK(BM_GameProcess)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Pays nine coins a spin; the credit is topped up by Quick Credit as a player would.
void BM_ResidentOverSpins(benchmark::State& state) {
  for (auto _ : state) {
    RunningGame game;
    if (!game.exposed()) return state.SkipWithError("the window was never shown");
    if (!game.WaitForSounds()) return state.SkipWithError("the sound player never got ready");
    RunEventLoop(3000);
    Report(state, "started", *ResidentOf("self"));
    for (int spin = 1; spin <= state.range(0); ++spin) {
      if (game.state().bank < 9) game.machine().QuickCredit();
      game.Spin();
      if (spin == 100 || spin == 500) Report(state, "spins" + std::to_string(spin), *ResidentOf("self"));
    }
    game.WaitForSilence();
    Report(state, "spins" + std::to_string(state.range(0)), *ResidentOf("self"));
    state.SetIterationTime(1);
  }
}
BENCHMARK(BM_ResidentOverSpins)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most)->ArgName("spins")->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
