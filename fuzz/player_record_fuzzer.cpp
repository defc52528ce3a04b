// Any bytes as the player records' file: every slot loads through the store as the game loads it,
// at start-up and on choosing the slot, and each field ends as its stored text says or as the
// load's mode leaves a field it cannot read. The file's text, written again as a save writes it,
// reads back as the same sections, keys and values, and a slot set in it reads back as set with
// the rest untouched. Names come back no longer than the line that held them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/decimal_oracle.h"
#include "players/player_store.h"
#include "players/records_file.h"
#include "players/settings_player_store.h"

namespace {

using varlo::LoadMode;
using varlo::MachineState;
using varlo::PlayerRecord;
using varlo::RecordKey;
using varlo::RecordsFile;
using varlo::fuzz::DecimalValue;
using varlo::fuzz::Require;

// A settings folder of the run's own.
void WriteStoreFile(const uint8_t* data, size_t size) {
  static QTemporaryDir scratch;
  static bool placed = [] {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    return QDir().mkpath(scratch.path() + QStringLiteral("/varlo"));
  }();
  Require(placed);
  QFile file(varlo::SettingsPlayerStore::FileName());
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
}

// A state whose every stored field holds a value no reading of the file is likely to give.
MachineState Marked() {
  MachineState s;
  s.winroll = 11, s.reelspeed = 7, s.amountinvested = 1234567, s.wager = 7654321;
  s.total = -3, s.bank = 424242, s.games = 99, s.currentplayer = "before";
  s.lines = 5, s.betperline = 3, s.freespins = 2, s.spinwin = 17;
  return s;
}

template <typename Field>
std::optional<Field> Expected(const std::string& text) {
  const auto value = DecimalValue(text);
  if (!value || *value < std::numeric_limits<Field>::min() || *value > std::numeric_limits<Field>::max())
    return std::nullopt;
  return static_cast<Field>(*value);
}

// Every numeric field but the speed as the record says or, unread, as `unread` holds it; the rest untouched.
void CheckLoaded(const PlayerRecord& record, const MachineState& loaded, const MachineState& unread, bool readAll) {
  bool all = true;
  auto check = [&](RecordKey key, auto MachineState::*field) {
    const auto expected = Expected<std::remove_reference_t<decltype(loaded.*field)>>(record[key]);
    all = all && expected.has_value();
    // The speed also tells of the other fields; the modes' checks below read it.
    if (key != RecordKey::reelspeed) Require(loaded.*field == (expected ? *expected : unread.*field));
  };
  check(RecordKey::winroll, &MachineState::winroll);
  check(RecordKey::reelspeed, &MachineState::reelspeed);
  check(RecordKey::amountinvested, &MachineState::amountinvested);
  check(RecordKey::wager, &MachineState::wager);
  check(RecordKey::total, &MachineState::total);
  check(RecordKey::bank, &MachineState::bank);
  check(RecordKey::games, &MachineState::games);
  Require(readAll == all);
  Require(loaded.currentplayer == record[RecordKey::currentplayer]);
  const MachineState before = Marked();
  Require(loaded.lines == before.lines && loaded.betperline == before.betperline);
  Require(loaded.freespins == before.freespins && loaded.spinwin == before.spinwin);
}

// Choosing a slot reads the keys in their order from a clean record, and a read that fails sets
// the speed to 1: a failure before the speed's own key is undone by reading it, one after is not.
int16_t SelectedSpeed(const PlayerRecord& record) {
  int16_t speed = 0;
  for (int key = 0; key < varlo::kRecordKeys; ++key) {
    const auto which = static_cast<RecordKey>(key);
    if (which == RecordKey::currentplayer) continue;
    const bool wide = which == RecordKey::amountinvested || which == RecordKey::wager || which == RecordKey::total ||
                      which == RecordKey::bank || which == RecordKey::games;
    const bool read = wide ? Expected<int32_t>(record[which]).has_value() : Expected<int16_t>(record[which]).has_value();
    if (!read) speed = 1;
    else if (which == RecordKey::reelspeed) speed = *Expected<int16_t>(record[which]);
  }
  return speed;
}

void CheckSlot(const varlo::SettingsPlayerStore& store, const RecordsFile& file, int slot, size_t size) {
  const PlayerRecord record = store.Load(slot);
  Require(record == file.Record(slot));
  const std::string& name = record[RecordKey::currentplayer];
  Require(store.ReadSlotName(slot) == name);
  // Undoing the quoting only ever makes a text shorter.
  Require(name.size() <= size);

  MachineState startUp = Marked();
  const bool startUpReadAll = varlo::LoadPlayerRecord(store, slot, LoadMode::StartUp, startUp);
  CheckLoaded(record, startUp, Marked(), startUpReadAll);
  // Start-up keeps the speed it had when the record's cannot be read.
  Require(startUp.reelspeed == Expected<int16_t>(record[RecordKey::reelspeed]).value_or(Marked().reelspeed));

  MachineState selected = Marked();
  // The record is the one just loaded, without reading the file again.
  const bool selectedReadAll = varlo::ApplyRecord(record, LoadMode::SlotSelection, selected);
  MachineState clean = Marked();
  clean.winroll = clean.reelspeed = 0;
  clean.amountinvested = clean.wager = clean.total = clean.bank = clean.games = 0;
  CheckLoaded(record, selected, clean, selectedReadAll);
  Require(selected.reelspeed == SelectedSpeed(record));
}

// The text a save writes holds everything the file held, and a slot set in it reads back as set.
void CheckWrittenAgain(const RecordsFile& file, const uint8_t* data, size_t size) {
  const std::string text = file.Text();
  const RecordsFile again = RecordsFile::Read(text);
  Require(again == file);
  Require(again.Text() == text);

  // A record of texts from the input itself, in the slot its first byte names.
  PlayerRecord record;
  for (size_t key = 0; key < record.values.size(); ++key)
    record.values[key] = std::string(reinterpret_cast<const char*>(data), size).substr(key * size / 8, size / 8);
  const int slot = size > 0 ? 1 + data[0] % varlo::kSlots : 1;
  RecordsFile saved = file;
  saved.SetRecord(slot, record);
  const RecordsFile read = RecordsFile::Read(saved.Text());
  Require(read.Record(slot) == record);
  for (int other = 1; other <= varlo::kSlots; ++other)
    if (other != slot) Require(read.Record(other) == file.Record(other));
  for (const auto& [name, keys] : file.sections())
    if (name != "player" + std::to_string(slot))
      Require(std::find(read.sections().begin(), read.sections().end(), RecordsFile::Section{name, keys}) != read.sections().end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteStoreFile(data, size);
  const varlo::SettingsPlayerStore store;
  const RecordsFile file = RecordsFile::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int slot = 1; slot <= varlo::kSlots; ++slot) CheckSlot(store, file, slot, size);
  for (int slot : {0, varlo::kSlots + 1}) Require(store.Load(slot) == PlayerRecord{});
  CheckWrittenAgain(file, data, size);
  return 0;
}
