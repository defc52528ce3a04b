// Reading the records' file as the game does at start-up, from the disk through the store,
// for files of many small sections: one made by hand or by another program, not by the game.
// The time should grow with the file and no faster; the fitted curve (BigO) says how it grows.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "players/settings_player_store.h"

namespace {

// A settings folder of the benchmark's own, holding a records' file of `sections` sections,
// each with one key, the last of them a player's.
class RecordsOnDisk {
 public:
  explicit RecordsOnDisk(int64_t sections) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    std::string text;
    for (int64_t n = 0; n < sections; ++n) text += "[notes" + std::to_string(n) + "]\nkept=" + std::to_string(n) + '\n';
    text += "[player1]\nbank=15\n";
    QDir().mkpath(dir_.path() + QStringLiteral("/varlo"));
    QFile file(varlo::SettingsPlayerStore::FileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
      return;
    bytes_ = static_cast<int64_t>(text.size());
  }
  int64_t bytes() const { return bytes_; }

 private:
  QTemporaryDir dir_;
  int64_t bytes_ = 0;
};

// Arg: sections in the file. One iteration is one slot's record read from it.
void BM_ReadRecordsOfManySections(benchmark::State& state) {
  const RecordsOnDisk disk(state.range(0));
  if (disk.bytes() == 0) {
    state.SkipWithError("the records' file could not be written");
    return;
  }
  const varlo::SettingsPlayerStore store;
  for (auto _ : state) {
    const varlo::PlayerRecord record = store.Load(1);
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(state.iterations() * disk.bytes());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRecordsOfManySections)
    ->RangeMultiplier(2)
    ->Range(16 << 10, 128 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
