// A second program on the same store, for what one test process cannot show by
// itself: a fresh reading of the file, a save by another user, a save on a full
// disk, a save killed half-way, where the file is looked for.
//
//   store_child load <slot>          prints the record of the slot as JSON
//   store_child save <slot> <bank> [name]
//                                    loads the slot, sets the credit (and name),
//                                    saves, reads the slot again, prints
//                                    {"saved", "bank", "reloaded"};
//                                    VARLO_FILE_LIMIT caps the size of any file
//                                    it writes
//   store_child save-killed-at <step> <slot> <bank>
//                                    the same save, killed as the save's step
//                                    <step> (0 the first) begins
//   store_child where                prints {"store", "settings"}: the file the
//                                    store uses and the one Qt's settings name
//   store_child save-loop            checks slot 1 as a whole record, prints
//                                    "found <n> whole" or "found <n> mixed",
//                                    then saves records n+1, n+2, ... until
//                                    killed, printing "saved <n>" after each
#include <sys/resource.h>

#include <QCoreApplication>
#include <QSettings>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>
#include <string>

#include "players/settings_player_store.h"
#include "tests/players/looped_record.h"

namespace {

using varlo::RecordKey;

QJsonObject Json(const varlo::PlayerRecord& record) {
  QJsonObject json;
  for (int key = 0; key < varlo::kRecordKeys; ++key)
    json[QString::fromLatin1(varlo::kRecordKeyNames[static_cast<size_t>(key)])] =
        QString::fromStdString(record.values[static_cast<size_t>(key)]);
  return json;
}

void Print(const QJsonObject& json) {
  std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

int Load(int slot) {
  const varlo::SettingsPlayerStore store;
  QJsonObject json = Json(store.Load(slot));
  json["name"] = QString::fromStdString(varlo::ReadSlotName(store, slot));
  Print(json);
  return 0;
}

int Save(int slot, int32_t bank, const char* name, int killedAt = -1) {
  varlo::SettingsPlayerStore store;
  store.WatchSaveSteps([killedAt](varlo::SettingsPlayerStore::SaveStep step) {
    if (static_cast<int>(step) == killedAt) std::raise(SIGKILL);
  });
  varlo::MachineState state;
  varlo::LoadPlayerRecord(store, slot, varlo::LoadMode::StartUp, state);
  state.bank = bank;
  if (name) state.currentplayer = name;
  if (qEnvironmentVariableIsSet("VARLO_FILE_LIMIT")) {
    // A full disk, as the writer meets it: a write that cannot grow the file.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = qEnvironmentVariableIntValue("VARLO_FILE_LIMIT");
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  varlo::CurrentSlot current;
  current.Select(slot);
  const bool saved = varlo::SavePlayerRecord(store, current, state);
  varlo::MachineState reloaded;
  varlo::LoadPlayerRecord(store, slot, varlo::LoadMode::SlotSelection, reloaded);
  Print({{"saved", saved}, {"bank", state.bank}, {"reloaded", reloaded.bank}});
  return 0;
}

int Where() {
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, varlo::SettingsPlayerStore::kOrganization,
                           varlo::SettingsPlayerStore::kApplication);
  Print({{"store", varlo::SettingsPlayerStore::FileName()}, {"settings", settings.fileName()}});
  return 0;
}

int SaveLoop() {
  varlo::SettingsPlayerStore store;
  varlo::MachineState state;
  varlo::LoadPlayerRecord(store, 1, varlo::LoadMode::StartUp, state);
  const int32_t found = state.games;
  std::printf("found %d %s\n", found, varlo::testing::IsLoopedRecord(state) ? "whole" : "mixed");
  std::fflush(stdout);
  varlo::CurrentSlot current;
  for (int32_t n = found + 1;; ++n) {
    varlo::SavePlayerRecord(store, current, varlo::testing::LoopedRecord(n));
    std::printf("saved %d\n", n);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "load" && argc == 3) return Load(std::atoi(argv[2]));
  if (mode == "save" && (argc == 4 || argc == 5))
    return Save(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? argv[4] : nullptr);
  if (mode == "save-killed-at" && argc == 5)
    return Save(std::atoi(argv[3]), std::atoi(argv[4]), nullptr, std::atoi(argv[2]));
  if (mode == "where") return Where();
  if (mode == "save-loop") return SaveLoop();
  std::fprintf(stderr, "usage: store_child load <slot> | save <slot> <bank> [name] | save-killed-at <step> <slot> <bank> "
               "| where | save-loop\n");
  return 2;
}
