// The records on disk: a first run, awkward names read back by a fresh
// process and by the settings reader of earlier versions, lines edited by
// hand, damaged files, a store that cannot be written, a nearly full disk,
// saves killed at every step, and the file as another INI reader sees it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include "players/records_file.h"
#include "players/settings_player_store.h"
#include "tests/players/looped_record.h"
#include "tests/players/scratch_config.h"
#include "tests/players/small_disk.h"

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

  // The files left in the folder and how each begins.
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

  // Earlier versions read and wrote the file through Qt's settings: they read the name as it was
  // written here, and what they wrote reads here as they meant it.
  {
    QSettings earlier(SettingsPlayerStore::FileName(), QSettings::IniFormat);
    EXPECT_EQ(earlier.value("player2/currentplayer").toString().toStdString(), name);
    EXPECT_EQ(earlier.value("player2/bank").toString(), "1500");
    earlier.setValue("player3/currentplayer", QString::fromStdString(name));
    earlier.setValue("player3/bank", "77");
  }
  const QJsonObject theirs = FreshLoad(3);
  EXPECT_EQ(theirs["currentplayer"].toString().toStdString(), name);
  EXPECT_EQ(theirs["bank"].toString(), "77");
  EXPECT_EQ(FreshLoad(2)["currentplayer"].toString().toStdString(), name);
}

INSTANTIATE_TEST_SUITE_P(Awkward, NameTest,
                         ::testing::Values("Sam", "a=b", "x;y", "#1", ";comment", "\"quoted\"", "'", "back\\slash",
                                           "\\", " lead", "trail ", "   ", "a,b", "@Variant(x)", "[player1]",
                                           "Zoë Ångström", "ßẞ", "日本語の名前", "😀👨‍👩‍👧", "%41%", "tab\there",
                                           "\\x41\\n", "a\"b;c=d#e", "Sam;Jr", "Sam,Jr", "@Invalid()", "@@",
                                           "@String(x)", "\"Sam", "Sam\\", "x\x01" "a", "\x7f", "= ; ,", "\"\""),
                         [](const auto& row) { return "Name" + std::to_string(row.index); });

// A name edited by hand, on its own line between the numbers as the game lays the section out:
// it reads as the line holds it, or as the store's own quoting says where the line is in that
// form, and costs none of the numbers beside it, on reading or on the next save.
struct HandEditedName {
  friend void PrintTo(const HandEditedName& row, std::ostream* out) { *out << row.name; }
  const char* name;
  const char* line;
  std::string reads;
};

class HandEditedNameTest : public StoreTest, public ::testing::WithParamInterface<HandEditedName> {};

TEST_P(HandEditedNameTest, ReadsAsItsLineHoldsItAndKeepsTheNumbersBesideIt) {
  WriteFile(QByteArray("[player1]\namountinvested=300\nbank=1500\ncurrentplayer=") + GetParam().line +
            "\ngames=30\nreelspeed=4\ntotal=120\nwager=270\nwinroll=1\n\n[player2]\nbank=40\ncurrentplayer=Jo\n");
  const PlayerRecord expected = RecordOf(Player(GetParam().reads, 1500));
  MachineState s;
  EXPECT_TRUE(LoadPlayerRecord(store, 1, LoadMode::SlotSelection, s)) << "a number beside the name was lost";
  EXPECT_EQ(RecordOf(s), expected);
  EXPECT_EQ(ReadSlotName(store, 1), GetParam().reads);

  // Opening the options window saves the slot as it was read.
  ASSERT_TRUE(SavePlayerRecord(store, slot, s));
  const QJsonObject stored = FreshLoad(1);
  for (int key = 0; key < kRecordKeys; ++key)
    EXPECT_EQ(stored[Key(static_cast<RecordKey>(key))].toString().toStdString(), expected.values[static_cast<size_t>(key)])
        << kRecordKeyNames[static_cast<size_t>(key)];
  EXPECT_EQ(FreshLoad(2)["currentplayer"].toString(), "Jo");
  EXPECT_EQ(FreshLoad(2)["bank"].toString(), "40");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HandEditedNameTest,
    ::testing::Values(HandEditedName{"StrayQuote", "\"Sam", "\"Sam"},
                      HandEditedName{"StrayQuoteInside", "Sam \"the man", "Sam \"the man"},
                      HandEditedName{"QuotesInside", "Sam \"the man\" Smith", "Sam \"the man\" Smith"},
                      HandEditedName{"Semicolon", "Sam;Jr", "Sam;Jr"},
                      HandEditedName{"Comma", "Sam,Jr", "Sam,Jr"},
                      HandEditedName{"CommaBlank", "Sam, Jr", "Sam, Jr"},
                      HandEditedName{"Commas", "a,,b,", "a,,b,"},
                      HandEditedName{"InvalidMark", "@Invalid()", "@Invalid()"},
                      HandEditedName{"VariantMark", "@Variant(\\0\\0)", "@Variant(\\0\\0)"},
                      HandEditedName{"ByteArrayMark", "@ByteArray(Sam)", "@ByteArray(Sam)"},
                      HandEditedName{"Equals", "a=b", "a=b"},
                      HandEditedName{"EqualsFirst", "=Sam", "=Sam"},
                      HandEditedName{"Hash", "#1 Sam", "#1 Sam"},
                      HandEditedName{"SemicolonFirst", ";Sam", ";Sam"},
                      HandEditedName{"SectionLike", "[player2]", "[player2]"},
                      HandEditedName{"UnknownEscape", "C:\\Sam", "C:\\Sam"},
                      HandEditedName{"TrailingBackslash", "Sam\\", "Sam\\"},
                      HandEditedName{"BlanksAround", "   Sam Smith  ", "Sam Smith"},
                      // The store's own quoting, as it writes names that need it.
                      HandEditedName{"Quoted", "\"Sam;Jr\"", "Sam;Jr"},
                      HandEditedName{"QuotedBlanks", "\" Sam \"", " Sam "},
                      HandEditedName{"EscapedQuotes", "\\\"Sam\\\"", "\"Sam\""},
                      HandEditedName{"EscapedBackslash", "back\\\\slash", "back\\slash"},
                      HandEditedName{"DoubledAt", "@@Sam", "@Sam"},
                      HandEditedName{"EmptyQuotes", "\"\"", ""}),
    [](const auto& row) { return std::string(row.param.name); });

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
                    {{K::bank, "@Variant(\\0\\0\\0\\x7f)"}, {K::wager, "@ByteArray(12)"}}},
        DamagedFile{"LongLine", "[player1]\nbank=" + QByteArray(1 << 20, '9') + "\ngames=2\n",
                    {{K::games, "2"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// What stands at the records' name is no plain file: a pipe would hold the game for ever before
// any window, a link to a device would give bytes without end. The game reads no record from it
// and plays on; a save is refused, keeping the player's record with the game, and the thing
// stays where the person put it.
struct OddFile {
  friend void PrintTo(const OddFile& row, std::ostream* out) { *out << row.name; }
  const char* name;
  std::function<int(const char* at)> make;  // 0 when made
  mode_t kind;
};

class OddFileTest : public StoreTest, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFileTest, ReadsAsNoRecordsAndIsNotReplaced) {
  QDir().mkpath(config.folder());
  const QByteArray file = QFile::encodeName(SettingsPlayerStore::FileName());
  ASSERT_EQ(GetParam().make(file.constData()), 0) << std::strerror(errno);

  // Each child is given 30 seconds to answer, and killed after them.
  const QJsonObject loaded = FreshLoad(1);
  EXPECT_EQ(loaded["bank"].toString(), "");
  EXPECT_EQ(loaded["currentplayer"].toString(), "");
  const QJsonObject result = Json(Run(STORE_CHILD, {"save", "1", "900"}));
  EXPECT_EQ(result["saved"], false);
  EXPECT_EQ(result["reloaded"], 900);

  struct stat info {};
  ASSERT_EQ(::stat(file.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & S_IFMT, GetParam().kind);
  EXPECT_EQ(Leftovers(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddFileTest,
    ::testing::Values(OddFile{"Pipe", [](const char* at) { return ::mkfifo(at, 0600); }, S_IFIFO},
                      OddFile{"LinkToZeroes", [](const char* at) { return ::symlink("/dev/zero", at); }, S_IFCHR},
                      OddFile{"Folder", [](const char* at) { return ::mkdir(at, 0700); }, S_IFDIR}),
    [](const auto& row) { return std::string(row.param.name); });

// A file far larger than six records, made by another program: its first bytes are read, to the
// last line that ends in them, as of a damaged file; the save writes those and the slot's record.
constexpr qsizetype kLargest = static_cast<qsizetype>(SettingsPlayerStore::kLargestFile);

// `head`, lines of padding, then `across` beginning `before` bytes short of the largest size,
// and a player past it.
QByteArray Oversized(const QByteArray& head, qsizetype before, const QByteArray& across) {
  QByteArray bytes = head + "[padding]\n";
  for (int n = 0; bytes.size() < kLargest - before - 200; ++n)
    bytes += "line" + QByteArray::number(n) + '=' + QByteArray(80, 'x') + '\n';
  bytes += QByteArray(kLargest - before - bytes.size() - 1, '#') + '\n';
  return bytes + across + "[player3]\nbank=9\n" + QByteArray(1 << 20, '\n');
}

struct OversizedFile {
  friend void PrintTo(const OversizedFile& row, std::ostream* out) { *out << row.name; }
  const char* name;
  QByteArray bytes;
  std::string player1Bank, player2Name;
};

class OversizedFileTest : public StoreTest, public ::testing::WithParamInterface<OversizedFile> {};

TEST_P(OversizedFileTest, ReadsToTheLastWholeLineWithinTheLargestSize) {
  WriteFile(GetParam().bytes);
  EXPECT_EQ(FreshLoad(1)["bank"].toString().toStdString(), GetParam().player1Bank);
  EXPECT_EQ(FreshLoad(2)["currentplayer"].toString().toStdString(), GetParam().player2Name);
  EXPECT_EQ(FreshLoad(3)["bank"].toString(), "") << "past the largest size";

  EXPECT_EQ(Json(Run(STORE_CHILD, {"save", "4", "900"}))["saved"], true);
  EXPECT_LE(QFileInfo(SettingsPlayerStore::FileName()).size(), kLargest + 200);
  EXPECT_EQ(FreshLoad(4)["bank"].toString(), "900");
  EXPECT_EQ(FreshLoad(1)["bank"].toString().toStdString(), GetParam().player1Bank);
  EXPECT_EQ(FreshLoad(2)["currentplayer"].toString().toStdString(), GetParam().player2Name);
  EXPECT_EQ(FreshLoad(3)["bank"].toString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizedFileTest,
    ::testing::Values(
        // The largest size falls inside the name: the line is not whole, and no part of it is read.
        OversizedFile{"CutInAName", Oversized("[player1]\nbank=15\n", 20, "[player2]\ncurrentplayer=Samantha Jones\n"), "15", ""},
        // Between the two characters that end a line: the line is whole.
        OversizedFile{"CutInALineEnd", Oversized("[player1]\r\nbank=15\r\n", 29, "[player2]\r\ncurrentplayer=Sam\r\n"), "15", "Sam"},
        // No line ends within it after the first.
        OversizedFile{"OneLongLine", "[player1]\nbank=15" + QByteArray(kLargest, '5') + "\n[player2]\ncurrentplayer=Sam\n" +
                                         "[player3]\nbank=9\n", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The records, the new file of each save and the folder the game makes are the player's alone;
// a file already there keeps the mode its owner gave it, a folder already there too.
struct Modes {
  friend void PrintTo(const Modes& row, std::ostream* out) { *out << row.name; }
  const char* name;
  std::optional<mode_t> folderBefore, fileBefore;
  mode_t folderAfter, fileAfter;
};

class ModesTest : public StoreTest, public ::testing::WithParamInterface<Modes> {
 protected:
  // A common umask, which lets others read what is made as readable by all.
  void SetUp() override { umask_ = ::umask(022); }
  void TearDown() override { ::umask(umask_); }
  static mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  mode_t umask_ = 0;
};

TEST_P(ModesTest, NewOnesAreThePlayersAloneAndOldOnesKeepTheirs) {
  const Modes& row = GetParam();
  if (row.folderBefore) {
    ASSERT_TRUE(QDir().mkpath(config.folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(config.folder()).constData(), *row.folderBefore), 0);
  }
  if (row.fileBefore) {
    WriteFile("[player2]\nbank=40\n");
    ASSERT_EQ(::chmod(QFile::encodeName(SettingsPlayerStore::FileName()).constData(), *row.fileBefore), 0);
  }
  // Two saves: the second replaces a file the game made itself.
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 500)));
  EXPECT_EQ(ModeOf(SettingsPlayerStore::FileName()), row.fileAfter);
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 600)));
  EXPECT_EQ(ModeOf(SettingsPlayerStore::FileName()), row.fileAfter);
  EXPECT_EQ(ModeOf(config.folder()), row.folderAfter);
  EXPECT_EQ(FreshLoad(1)["bank"].toString(), "600");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModesTest,
    ::testing::Values(Modes{"FirstSave", std::nullopt, std::nullopt, 0700, 0600},
                      Modes{"FolderThere", 0755, std::nullopt, 0755, 0600},
                      Modes{"FileReadableByAll", 0755, 0644, 0755, 0644},
                      Modes{"FileReadableByGroup", 0750, 0640, 0750, 0640}),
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

// The records' file beside whatever else a person put into it: a save of one slot keeps the
// other sections and keys, in the file's order.
TEST_F(StoreTest, ASaveKeepsWhatElseTheFileHolds) {
  WriteFile("; kept by hand\nvolume=3\n[notes]\nbest=Sam, 5000\n[player1]\nbank=15\ncurrentplayer=Jo\nmood=\"happy\"\n");
  slot.Select(2);
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 500)));
  const RecordsFile file = RecordsFile::Read(FileBytes().toStdString());
  std::vector<std::string> order;
  for (const auto& [name, keys] : file.sections()) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"General", "notes", "player1", "player2"}));
  const auto keys = [&](size_t n) { return file.sections().at(n).second; };
  EXPECT_EQ(keys(0), (RecordsFile::Keys{{"volume", "3"}}));
  EXPECT_EQ(keys(1), (RecordsFile::Keys{{"best", "Sam, 5000"}}));
  EXPECT_EQ(keys(2), (RecordsFile::Keys{{"bank", "15"}, {"currentplayer", "Jo"}, {"mood", "happy"}}));
  EXPECT_EQ(FreshLoad(2)["bank"].toString(), "500");
}

// The file a person keeps elsewhere and links into the settings folder stays theirs: the link
// is kept, and the file it points to takes the records.
TEST_F(StoreTest, ALinkedRecordsFileStaysALink) {
  const QString kept = config.path() + QStringLiteral("/kept");
  QDir().mkpath(kept);
  QDir().mkpath(config.folder());
  {
    QFile file(kept + QStringLiteral("/rare.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[player1]\nbank=15\ncurrentplayer=Jo\n");
  }
  ASSERT_EQ(::symlink("../kept/rare.ini", QFile::encodeName(SettingsPlayerStore::FileName()).constData()), 0);
  slot.Select(2);
  ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Sam", 500)));
  EXPECT_TRUE(QFileInfo(SettingsPlayerStore::FileName()).isSymLink());
  EXPECT_EQ(FreshLoad(1)["currentplayer"].toString(), "Jo");
  EXPECT_EQ(FreshLoad(2)["bank"].toString(), "500");
  EXPECT_EQ(QDir(kept).entryList(QDir::Files | QDir::Hidden), QStringList({"rare.ini"}));
}

// Where earlier versions, reading through Qt's settings, kept the records.
TEST_F(StoreTest, TheFileIsWhereEarlierVersionsKeptIt) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Unset, relative to the working folder, absolute with a slash at the end. Only the names are asked for.
  for (const QString& home : {QString(), QStringLiteral("relative/config"), config.path() + QStringLiteral("/absolute/")}) {
    if (home.isEmpty()) {
      env.remove("XDG_CONFIG_HOME");
      env.insert("HOME", config.path());
    } else {
      env.insert("XDG_CONFIG_HOME", home);
    }
    const QJsonObject where = Json(Run(STORE_CHILD, {"where"}, env));
    EXPECT_EQ(where["store"], where["settings"]);
    EXPECT_TRUE(where["store"].toString().endsWith("/varlo/rare.ini")) << where["store"].toString().toStdString();
  }
}

// A nearly full disk of its own: a save either replaces the records whole or leaves the file as
// it was, byte for byte, with nothing left beside it and no block taken; once there is room
// again, the next save goes through.
enum class Holder : uint8_t { Nobody, HardLink, OpenHandle };

struct NearlyFull {
  friend void PrintTo(const NearlyFull& row, std::ostream* out) { *out << row.name; }
  const char* name;
  bool twoBlocks;  // the records take two blocks of the disk, or one
  long freeBlocks;
  Holder holder;
  bool saves;
};

class NearlyFullDiskTest : public StoreTest, public ::testing::WithParamInterface<NearlyFull> {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
  }
  testing::SmallDisk disk{config.path().toStdString()};
};

TEST_P(NearlyFullDiskTest, ASaveReplacesTheFileWholeOrLeavesItByteForByte) {
  const NearlyFull& row = GetParam();
  const std::string padding(row.twoBlocks ? 700 : 0, 'n');
  const auto name = [&](int n) { return "Player " + std::to_string(n) + padding; };
  for (int n = 1; n <= kSlots; ++n) {
    slot.Select(n);
    ASSERT_TRUE(SavePlayerRecord(store, slot, Player(name(n), 500)));
  }
  const QByteArray before = FileBytes();
  ASSERT_EQ(before.size() > testing::SmallDisk::kBlock, row.twoBlocks) << before.size() << " bytes";
  ASSERT_TRUE(disk.LeaveFree(row.freeBlocks)) << disk.FreeBlocks() << " blocks free";

  const QByteArray file = QFile::encodeName(SettingsPlayerStore::FileName());
  const QByteArray link = QFile::encodeName(config.path() + QStringLiteral("/linked.ini"));
  int handle = -1;
  if (row.holder == Holder::HardLink) {
    ASSERT_EQ(::link(file.constData(), link.constData()), 0);
  }
  if (row.holder == Holder::OpenHandle) {
    ASSERT_GE(handle = ::open(file.constData(), O_RDONLY | O_CLOEXEC), 0);
  }

  slot.Select(1);
  EXPECT_EQ(SavePlayerRecord(store, slot, Player(name(1), 900)), row.saves);
  EXPECT_EQ(Leftovers(), QStringList());
  if (row.saves) {
    EXPECT_EQ(FreshLoad(1)["bank"].toString(), "900");
  } else {
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(FreshLoad(1)["bank"].toString(), "500");
    EXPECT_EQ(disk.FreeBlocks(), row.freeBlocks) << "a refused save kept blocks";
    // The player is told which file and why.
    EXPECT_EQ(store.LastFailure().file, file.toStdString());
    EXPECT_EQ(store.LastFailure().reason, std::strerror(ENOSPC));
  }
  for (int n = 2; n <= kSlots; ++n) EXPECT_EQ(FreshLoad(n)["currentplayer"].toString().toStdString(), name(n));
  if (row.holder == Holder::HardLink) {
    QFile linked(QFile::decodeName(link));
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_EQ(linked.readAll(), before) << "the other name of the old file";
  }
  if (handle >= 0) ::close(handle);

  ASSERT_TRUE(disk.Empty());
  if (!row.saves) {
    // The record the disk refused goes in with the next save, whichever slot that is for.
    slot.Select(2);
    EXPECT_TRUE(SavePlayerRecord(store, slot, Player(name(2), 600)));
    EXPECT_EQ(FreshLoad(1)["bank"].toString(), "900");
    EXPECT_EQ(FreshLoad(2)["bank"].toString(), "600");
    slot.Select(1);
  }
  EXPECT_TRUE(SavePlayerRecord(store, slot, Player(name(1), 900)));
  EXPECT_EQ(FreshLoad(1)["bank"].toString(), "900");
  EXPECT_EQ(FreshLoad(6)["currentplayer"].toString().toStdString(), name(6));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, NearlyFullDiskTest,
    ::testing::Values(NearlyFull{"OneBlockFileOneFreeBlock", false, 1, Holder::Nobody, true},
                      NearlyFull{"OneBlockFileNoFreeBlock", false, 0, Holder::Nobody, false},
                      NearlyFull{"OneFreeBlock", true, 1, Holder::Nobody, false},
                      NearlyFull{"OneFreeBlockHardLinked", true, 1, Holder::HardLink, false},
                      NearlyFull{"OneFreeBlockHeldOpen", true, 1, Holder::OpenHandle, false},
                      NearlyFull{"TwoFreeBlocksHardLinked", true, 2, Holder::HardLink, true},
                      NearlyFull{"TwoFreeBlocksHeldOpen", true, 2, Holder::OpenHandle, true}),
    [](const auto& row) { return std::string(row.param.name); });

// A save killed as each of its steps begins: up to the renaming the file is the old one byte
// for byte, after it the new one whole; either way every slot loads, and the next save clears
// what the killed one left and goes through.
class KilledAtStepTest : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(KilledAtStepTest, LeavesTheOldFileOrTheNewOneWhole) {
  using Step = SettingsPlayerStore::SaveStep;
  for (int n = 1; n <= kSlots; ++n) {
    slot.Select(n);
    ASSERT_TRUE(SavePlayerRecord(store, slot, Player("Player " + std::to_string(n), 500)));
  }
  const QByteArray before = FileBytes();
  QProcess child;
  child.start(STORE_CHILD, {"save-killed-at", QString::number(GetParam()), "1", "900"});
  ASSERT_TRUE(child.waitForFinished(30000));
  ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the save did not reach the step: " << child.readAll().toStdString();

  const bool renamed = GetParam() > static_cast<int>(Step::Rename);
  if (!renamed) {
    EXPECT_EQ(FileBytes(), before);
  }
  EXPECT_EQ(FreshLoad(1)["bank"].toString(), renamed ? "900" : "500");
  EXPECT_EQ(FreshLoad(1)["currentplayer"].toString(), "Player 1");
  for (int n = 2; n <= kSlots; ++n) EXPECT_EQ(FreshLoad(n)["currentplayer"].toString().toStdString(), "Player " + std::to_string(n));

  EXPECT_EQ(Json(Run(STORE_CHILD, {"save", "2", "700"}))["saved"], true);
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_EQ(FreshLoad(2)["bank"].toString(), "700");
  EXPECT_EQ(FreshLoad(1)["bank"].toString(), renamed ? "900" : "500");
}

std::string StepName(const ::testing::TestParamInfo<int>& step) {
  static constexpr const char* kNames[] = {"Lock",  "Read",  "Create", "Write",       "Flush",
                                           "Check", "Close", "Rename", "FlushFolder", "Unlock"};
  static_assert(std::size(kNames) == SettingsPlayerStore::kSaveSteps);
  return kNames[step.param];
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledAtStepTest, ::testing::Range(0, SettingsPlayerStore::kSaveSteps), StepName);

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
