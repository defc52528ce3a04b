// The records on disk: a first run, awkward names read back by a fresh
// process, damaged files, a store that cannot be written, saves killed
// half-way, and the file as another INI reader sees it.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <random>

#include "players/settings_player_store.h"
#include "tests/players/looped_record.h"
#include "tests/players/scratch_config.h"

namespace varlo {
namespace {

using testing::ScratchConfig;

class StoreTest : public ::testing::Test {
 protected:
  static QString Key(RecordKey key) { return QString::fromLatin1(kRecordKeyNames[static_cast<size_t>(key)]); }

  // Runs a program to its end and gives its output.
  static QByteArray Run(const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
  }

  static QJsonObject Json(const QByteArray& line) { return QJsonDocument::fromJson(line).object(); }

  // The record as a program that has never seen the file before reads it.
  QJsonObject FreshLoad(int n) { return Json(Run(STORE_CHILD, {"load", QString::number(n)})); }

  void WriteFile(const QByteArray& bytes) {
    QDir().mkpath(config.folder());
    QFile file(SettingsPlayerStore::FileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  static QByteArray FileBytes() {
    QFile file(SettingsPlayerStore::FileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // What the records' folder holds besides the file itself.
  QStringList Leftovers() const {
    QStringList entries = QDir(config.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    entries.removeAll(QStringLiteral("rare.ini"));
    return entries;
  }

  // The lock files and what they say: who held them.
  std::string Described(const QStringList& files) const {
    std::string text;
    for (const QString& file : files) {
      QFile lock(config.folder() + QLatin1Char('/') + file);
      lock.open(QIODevice::ReadOnly);
      text += file.toStdString() + " [" + lock.read(40).replace('\n', ' ').toStdString() + "] ";
    }
    return text;
  }

  static MachineState Player(std::string name, int32_t bank) {
    MachineState s;
    s.winroll = 1;
    s.reelspeed = 4;
    s.amountinvested = 300;
    s.wager = 270;
    s.total = 120;
    s.bank = bank;
    s.games = 30;
    s.currentplayer = std::move(name);
    return s;
  }

  ScratchConfig config;
  SettingsPlayerStore store;
  CurrentSlot slot;
};

TEST_F(StoreTest, FirstRunFindsNothingAndItsSaveWritesAllEightKeys) {
  MachineState s;
  EXPECT_FALSE(LoadPlayerRecord(store, 1, LoadMode::StartUp, s));
  EXPECT_EQ(RecordOf(s), RecordOf(MachineState{}));
  for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(ReadSlotName(store, n), "");
  EXPECT_FALSE(QFile::exists(SettingsPlayerStore::FileName())) << "reading must not create the file";

  s.reelspeed = 1;  // as start-up raises it
  ASSERT_TRUE(SavePlayerRecord(store, slot, s));
  const QJsonObject stored = FreshLoad(1);
  for (RecordKey key : {RecordKey::winroll, RecordKey::amountinvested, RecordKey::wager, RecordKey::total,
                        RecordKey::bank, RecordKey::games})
    EXPECT_EQ(stored[Key(key)].toString(), "0") << Key(key).toStdString();
  EXPECT_EQ(stored["reelspeed"].toString(), "1");
  EXPECT_TRUE(stored.contains("currentplayer"));
  EXPECT_EQ(stored["currentplayer"].toString(), "");
}

TEST_F(StoreTest, SlotSelectionAndStartUpReadTheSameDamagedRecordDifferently) {
  WriteFile("[player3]\nwinroll=40000\nreelspeed=8\namountinvested=100\ntotal=87\nbank=80\ngames=4\n"
            "currentplayer=Sam\n");
  MachineState atStart;
  LoadPlayerRecord(store, 3, LoadMode::StartUp, atStart);
  EXPECT_EQ(atStart.reelspeed, 8);
  EXPECT_EQ(atStart.wager, 0);
  EXPECT_EQ(atStart.winroll, 0);
  EXPECT_EQ(atStart.bank, 80);

  MachineState selected = Player("Old", 5000);
  LoadPlayerRecord(store, 3, LoadMode::SlotSelection, selected);
  EXPECT_EQ(selected.reelspeed, 1);
  EXPECT_EQ(selected.wager, 0);
  EXPECT_EQ(selected.winroll, 0);
  EXPECT_EQ(selected.bank, 80);
  EXPECT_EQ(selected.total, 87);
  EXPECT_EQ(selected.currentplayer, "Sam");
}

class NameTest : public StoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NameTest, NameComesBackExactlyAsTyped) {
  const std::string name = GetParam();
  slot.Select(2);
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player(name, 1500)));
  const QJsonObject stored = FreshLoad(2);
  EXPECT_EQ(stored["currentplayer"].toString().toStdString(), name);
  EXPECT_EQ(stored["name"].toString().toStdString(), name);
  EXPECT_EQ(stored["bank"].toString(), "1500") << "the name must not spill into the next key";
  EXPECT_EQ(stored["games"].toString(), "30");
}

INSTANTIATE_TEST_SUITE_P(Awkward, NameTest,
                         ::testing::Values("Sam", "a=b", "x;y", "#1", ";comment", "\"quoted\"", "'", "back\\slash",
                                           "\\", " lead", "trail ", "   ", "a,b", "@Variant(x)", "[player1]",
                                           "Zoë Ångström", "ßẞ", "日本語の名前", "😀👨‍👩‍👧", "%41%", "tab\there",
                                           "\\x41\\n", "a\"b;c=d#e"),
                         [](const auto& row) { return "Name" + std::to_string(row.index); });

struct DamagedFile {
  friend void PrintTo(const DamagedFile& f, std::ostream* out) { *out << f.name; }
  const char* name;
  QByteArray bytes;
  std::vector<std::pair<RecordKey, std::string>> expected;  // slot 1's keys as they read
};

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, ReadsWhatItCanAndTheNextSaveRepairsIt) {
  WriteFile(GetParam().bytes);
  const PlayerRecord record = store.Load(1);
  for (const auto& [key, text] : GetParam().expected) EXPECT_EQ(record[key], text) << Key(key).toStdString();
  for (int n = 1; n <= kSlots; ++n) ReadSlotName(store, n);
  MachineState s;
  LoadPlayerRecord(store, 1, LoadMode::SlotSelection, s);

  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 4321)));
  const QJsonObject stored = FreshLoad(1);
  EXPECT_EQ(stored["bank"].toString(), "4321");
  EXPECT_EQ(stored["currentplayer"].toString(), "Sam");
  EXPECT_EQ(stored["reelspeed"].toString(), "4");
}

QByteArray Binary() {
  std::mt19937 chance(7);
  QByteArray bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(chance());
  return bytes;
}

using K = RecordKey;
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"Binary", Binary(), {}},
        DamagedFile{"Truncated",
                    "[player1]\nwinroll=1\nreelspeed=8\namountinvested=15\nwag",
                    {{K::winroll, "1"}, {K::reelspeed, "8"}, {K::amountinvested, "15"}, {K::wager, ""},
                     {K::bank, ""}, {K::currentplayer, ""}}},
        DamagedFile{"HandEdited",
                    "; my notes\n[player1]\n  bank =  250  \nwager=+5\ngames=3.0\ntotal=1,500\n"
                    "currentplayer = Sam \n# the end\n",
                    {{K::bank, "250"}, {K::wager, "+5"}, {K::games, "3.0"}, {K::currentplayer, "Sam"}}},
        DamagedFile{"CommaInName", "[player1]\ncurrentplayer=Smith, J\n", {{K::currentplayer, "Smith, J"}}},
        DamagedFile{"NulBytes", QByteArray("[player1]\nbank=12\0\0\0\nwager=5\n", 29),
                    {{K::wager, "5"}, {K::bank, std::string("12\0\0\0", 5)}}},
        DamagedFile{"Empty", "", {{K::bank, ""}}},
        DamagedFile{"OnlyHeaders", "[player1]\n[player2]\n[[[\n]]]\n=\n==\n", {{K::bank, ""}}},
        DamagedFile{"TypedValues", "[player1]\nbank=@Variant(\\0\\0\\0\\x7f)\nwager=@ByteArray(12)\n",
                    {{K::wager, "12"}}},
        DamagedFile{"LongLine", "[player1]\nbank=" + QByteArray(1 << 20, '9') + "\ngames=2\n",
                    {{K::games, "2"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Edited by hand: a section's name stands twice, once unclosed, and Qt reads such a section a
// piece at a time, as its keys are asked for. Every reading still sees the same record.
TEST_F(StoreTest, ASectionReadInPiecesReadsTheSameEveryTime) {
  WriteFile("[player6\\b\n[player6\nwinroll=0\n");
  const PlayerRecord first = store.Load(6);
  EXPECT_EQ(store.ReadSlotName(6), first[RecordKey::currentplayer]);
  const PlayerRecord again = store.Load(6);
  const QJsonObject fresh = FreshLoad(6);
  for (int key = 0; key < kRecordKeys; ++key) {
    const auto which = static_cast<RecordKey>(key);
    EXPECT_EQ(again[which], first[which]) << Key(which).toStdString();
    EXPECT_EQ(fresh[Key(which)].toString().toStdString(), first[which]) << Key(which).toStdString();
  }
}

TEST_F(StoreTest, StoreThatCannotBeWrittenKeepsItsFileAndPlayGoesOn) {
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 500)));
  const QByteArray before = FileBytes();
  // The child runs as a user the folder refuses; root would be let through.
  QString program = config.path() + QStringLiteral("/store_child");
  ASSERT_TRUE(QFile::copy(STORE_CHILD, program));
  QStringList command{program, "save", "1", "900"};
  if (geteuid() == 0) {
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty() || !getpwnam("nobody")) GTEST_SKIP() << "no unprivileged user to refuse the write to";
    const QByteArray owner = "nobody:" + QByteArray(getgrnam("nogroup") ? "nogroup" : "nobody");
    Run("chown", {"-R", owner, config.path()});
    command = QStringList{"--reuid=nobody", "--regid=" + owner.split(':')[1], "--clear-groups", "--"} + command;
    program = setpriv;
  } else {
    command.removeFirst();
  }
  QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(config.folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::ExeOther);

  const QJsonObject result = Json(Run(program, command));
  QFile::setPermissions(config.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(result["saved"], false);
  EXPECT_EQ(result["bank"], 900) << "the credit in memory stays as played";
  EXPECT_EQ(result["reloaded"], 900) << "reading the slot again must not give the credit back to the disk";
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(StoreTest, FullDiskKeepsTheOldFile) {
  for (int n = 1; n <= kSlots; ++n) {
    slot.Select(n);
    ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Player " + std::to_string(n), 500)));
  }
  const QByteArray before = FileBytes();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Room for the records as they were, not for the longer name: the new file
  // is cut short part-way, as on a disk that fills up during the save.
  env.insert("VARLO_FILE_LIMIT", QString::number(before.size() + 30));
  const QJsonObject result =
      Json(Run(STORE_CHILD, {"save", "1", "900", "a name far longer than the room left on the disk"}, env));
  EXPECT_EQ(result["saved"], false);
  EXPECT_EQ(result["bank"], 900);
  EXPECT_EQ(result["reloaded"], 900);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(StoreTest, SaveKilledAtAnyMomentLeavesAWholeRecord) {
  constexpr int kKills = 300;
  ASSERT_TRUE(SavePlayerRecord(store, slot, testing::LoopedRecord(1)));
  std::mt19937 chance(20240611);
  // Half the kills come within microseconds of the child's start, mostly inside
  // its first save; the others after one to three saves, somewhere in the next.
  std::uniform_int_distribution<int> soon(0, 5000), saves(1, 3), within(0, 20000);
  int whole = 0, kills = 0, advanced = 0, stalled = 0;
  int32_t last = 1;
  // Each child first checks the record the one before it left, then saves until it is killed.
  for (int round = 0; round <= kKills; ++round) {
    QProcess child;
    child.start(STORE_CHILD, {"save-loop"});
    ASSERT_TRUE(child.waitForReadyRead(30000));
    const QList<QByteArray> found = child.readLine().trimmed().split(' ');
    ASSERT_EQ(found.size(), 3);
    const int32_t n = found[1].toInt();
    EXPECT_EQ(found[2], "whole") << "record " << n << " after kill " << round;
    EXPECT_GE(n, last) << "a record went back";
    if (round > 0) {
      whole += found[2] == "whole";
      (n > last ? advanced : stalled) += 1;
    }
    last = n;
    if (round < kKills) {
      for (int saved = round % 2 ? 0 : saves(chance); saved > 0; --saved) {
        while (!child.canReadLine())
          ASSERT_TRUE(child.waitForReadyRead(30000)) << "a save hung; the folder holds " << Described(Leftovers());
        child.readLine();
      }
      QThread::usleep(static_cast<unsigned long>(round % 2 ? soon(chance) : within(chance)));
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    kills += round < kKills;
  }
  EXPECT_EQ(whole, kKills);
  // Kills between saves and kills before the first save was through both happened.
  EXPECT_GE(advanced, kKills / 2);
  EXPECT_GE(stalled, kKills / 20);
  std::printf("survived %d of %d kills whole; %d children saved, %d were killed before a save was through; "
              "records advanced from 1 to %d; left in the folder: %s\n",
              whole, kills, advanced, stalled, last, Leftovers().join(' ').toStdString().c_str());
}

TEST_F(StoreTest, AnotherIniReaderReadsThePlainFile) {
  const std::vector<MachineState> players = {Player("Sam", 0), Player("Zoë Ångström", 2147483647), Player("", -20),
                                             Player("Jo Jo", 15), Player("😀", 5000), Player("", 0)};
  for (int n = 1; n <= kSlots; ++n) {
    slot.Select(n);
    ASSERT_TRUE(SavePlayerRecord(store, slot, players[static_cast<size_t>(n - 1)]));
  }
  if (QString(PYTHON3).isEmpty()) GTEST_SKIP() << "python3 was not found when the tests were built";
  const QString script = QStringLiteral(
      "import configparser, json, sys\n"
      "p = configparser.ConfigParser(interpolation=None)\n"
      "p.optionxform = str\n"
      "with open(sys.argv[1], encoding='utf-8') as f: p.read_file(f)\n"
      "print(json.dumps({s: dict(p[s]) for s in p.sections()}))\n");
  const QJsonObject file = Json(Run(PYTHON3, {"-c", script, SettingsPlayerStore::FileName()}));
  ASSERT_EQ(file.keys(), QStringList({"player1", "player2", "player3", "player4", "player5", "player6"}));
  for (int n = 1; n <= kSlots; ++n) {
    const QJsonObject section = file[QStringLiteral("player%1").arg(n)].toObject();
    const PlayerRecord expected = RecordOf(players[static_cast<size_t>(n - 1)]);
    ASSERT_EQ(section.size(), kRecordKeys);
    for (int key = 0; key < kRecordKeys; ++key)
      EXPECT_EQ(section[Key(static_cast<RecordKey>(key))].toString().toStdString(), expected.values[static_cast<size_t>(key)])
          << "player" << n << " " << kRecordKeyNames[static_cast<size_t>(key)];
  }
}

}  // namespace
}  // namespace varlo

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
