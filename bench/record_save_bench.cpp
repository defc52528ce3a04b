// What keeping the records as play goes on costs. A save on the disk (written, flushed,
// read back, renamed, the folder flushed) takes milliseconds, more on a busy disk; the play
// thread only hands the record to the keeper, whose thread writes it. The figures: a save's
// time on the disk (median and worst), the hand-over's time on the play thread (median and
// worst), and a whole paid round with its rest kept by nobody, through the keeper, and
// written on the play thread itself, as it would be without a keeper.
// The records go to a scratch folder (XDG_CONFIG_HOME is set to one for the run).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/machine.h"
#include "core/quiet_cabinet.h"
#include "core/random_source.h"
#include "players/record_keeper.h"
#include "players/settings_player_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// The records' folder of this run, made before any store looks for it.
const QTemporaryDir& Scratch() {
  static const QTemporaryDir dir = [] {
    QTemporaryDir made;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(made.path()));
    return made;
  }();
  return dir;
}

varlo::PlayerRecord Record(int bank) {
  varlo::PlayerRecord record;
  record[varlo::RecordKey::bank] = std::to_string(bank);
  record[varlo::RecordKey::currentplayer] = "Bench";
  return record;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}

void BM_SaveOnTheDisk(benchmark::State& state) {
  Scratch();
  varlo::SettingsPlayerStore store;
  std::vector<double> ms;
  int bank = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!store.Save(1, Record(++bank))) state.SkipWithError("the save failed");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_SaveOnTheDisk)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_HandOverToTheKeeper(benchmark::State& state) {
  Scratch();
  varlo::SettingsPlayerStore disk;
  varlo::RecordKeeper keeper(disk);
  std::vector<double> ms;
  int bank = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    keeper.SaveSoon(1, Record(++bank));
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // A round takes far longer than a save: the keeper is given the time a round would give it.
    state.PauseTiming();
    keeper.Flush();
    state.ResumeTiming();
  }
  Report(state, ms);
}
BENCHMARK(BM_HandOverToTheKeeper)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The round's rest, kept as the game keeps it.
class Keeping final : public varlo::RestListener {
 public:
  explicit Keeping(varlo::PlayerStore* store, bool soon) : store_(store), soon_(soon) {}
  void Rested(const varlo::MachineState& kept) override {
    if (store_ == nullptr) return;
    varlo::PlayerRecord record = Record(kept.bank);
    record[varlo::RecordKey::games] = std::to_string(kept.games);
    if (soon_) store_->SaveSoon(1, record);
    else store_->Save(1, record);
  }

 private:
  varlo::PlayerStore* store_;
  bool soon_;
};

// 0: nobody keeps the record; 1: the keeper; 2: written on the play thread.
void BM_PaidRound(benchmark::State& state) {
  Scratch();
  varlo::QuietCabinet face;
  varlo::SeededRandom random(2026);
  varlo::Machine machine(face, random);
  varlo::SettingsPlayerStore disk;
  varlo::RecordKeeper keeper(disk);
  varlo::PlayerStore* store = state.range(0) == 0 ? nullptr : state.range(0) == 1 ? static_cast<varlo::PlayerStore*>(&keeper) : &disk;
  Keeping keeping(store, state.range(0) == 1);
  machine.KeepWith(&keeping);
  std::vector<double> ms;
  for (auto _ : state) {
    for (int coin = 0; coin < 2; ++coin) machine.CoinIn();  // each is a rest of its own
    const auto start = Clock::now();
    machine.PressPlay(1);
    if (machine.phase() == varlo::Phase::FeatureWon) machine.TakeWin();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  keeper.Flush();
  Report(state, ms);
}
BENCHMARK(BM_PaidRound)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
