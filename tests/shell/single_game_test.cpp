// One game a set of records, as far as other users and odd files can reach it: nothing planted
// at the lock's name is followed, and the channel to the running game is made only where no
// one but the player could have made a file first.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>

#include "shell/single_game.h"

namespace varlo {
namespace {

class SingleGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    runtimeBefore_ = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    if (hadRuntime_) qputenv("XDG_RUNTIME_DIR", runtimeBefore_);
    else qunsetenv("XDG_RUNTIME_DIR");
  }

  // A later start on the same records, run to its end while this process, the running game,
  // answers it: what it printed, "played" or "ended".
  static QByteArray LaterStart(const QString& records) {
    QProcess child;
    child.start(QStringLiteral(SINGLE_GAME_CHILD), {records});
    QElapsedTimer waited;
    waited.start();
    while (!child.waitForFinished(10) && child.state() != QProcess::NotRunning && waited.elapsed() < 30000)
      QCoreApplication::processEvents();
    EXPECT_EQ(child.state(), QProcess::NotRunning) << "the later start did not end within 30 s";
    return child.readAllStandardOutput().trimmed();
  }

  // The sockets in the folder, by name.
  static std::vector<std::string> Sockets(const QString& folder) {
    std::vector<std::string> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString(), error))
      if (entry.is_socket()) sockets.push_back(entry.path().filename().string());
    return sockets;
  }

  static ino_t Inode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
  }

  QTemporaryDir dir_;
  bool hadRuntime_ = false;
  QByteArray runtimeBefore_;
};

// A link at the lock's name, whoever put it there: the start neither makes nor locks what it
// points to, and plays as it would where no lock can be made.
struct LinkAtLock {
  friend void PrintTo(const LinkAtLock& row, std::ostream* out) { *out << row.name; }
  const char* name;
  bool targetThere;
};

class LinkAtLockTest : public SingleGameTest, public ::testing::WithParamInterface<LinkAtLock> {};

TEST_P(LinkAtLockTest, IsNotFollowed) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  const QString records = dir_.path() + QStringLiteral("/config/varlo/rare.ini");
  const QByteArray target = QFile::encodeName(dir_.path() + QStringLiteral("/elsewhere"));
  if (GetParam().targetThere) {
    QFile file(QFile::decodeName(target));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("someone's file\n");
  }
  SingleGame game(records);
  ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(game.lockFile()).constData()), 0);

  EXPECT_TRUE(game.Claim("first"));
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(game.lockFile()).constData(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  if (!GetParam().targetThere) {
    EXPECT_FALSE(QFile::exists(QFile::decodeName(target))) << "the link was followed";
    return;
  }
  QFile file(QFile::decodeName(target));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "someone's file\n");
  // Locked by the game, the file would refuse this process a lock of its own.
  EXPECT_EQ(::flock(file.handle(), LOCK_EX | LOCK_NB), 0) << "the file the link points to was locked";
}

INSTANTIATE_TEST_SUITE_P(Links, LinkAtLockTest,
                         ::testing::Values(LinkAtLock{"ToNoFile", false}, LinkAtLock{"ToAFile", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// Where the channel to the running game is made. A runtime folder that others may write in, or
// that is another user's, stands for the shared one where anyone may make the socket first:
// what was planted there is neither used nor touched, and the channel goes beside the records.
struct ChannelPlace {
  friend void PrintTo(const ChannelPlace& row, std::ostream* out) { *out << row.name; }
  const char* name;
  bool runtimeSet;
  std::function<int(const char* runtime)> spoil;  // none: the runtime folder is the player's alone
  bool longRecordsPath;                           // too long for a socket beside the records
  bool inRuntime;
};

class ChannelPlaceTest : public SingleGameTest, public ::testing::WithParamInterface<ChannelPlace> {};

TEST_P(ChannelPlaceTest, OnlyWhereThePlayerAloneCouldMakeIt) {
  const ChannelPlace& row = GetParam();
  const QString runtime = dir_.path() + QStringLiteral("/runtime");
  ASSERT_TRUE(QDir().mkdir(runtime));
  ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
  const QString folder = dir_.path() + QStringLiteral("/config") +
                         (row.longRecordsPath ? QLatin1Char('/') + QString(120, QLatin1Char('d')) : QString()) +
                         QStringLiteral("/varlo");
  const QString records = folder + QStringLiteral("/rare.ini");

  std::unique_ptr<QLocalServer> planted;
  QString plantedName;
  if (!row.runtimeSet) {
    qunsetenv("XDG_RUNTIME_DIR");
  } else {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (row.spoil) {
      // The name the game gives its socket in a runtime folder it trusts, taken first.
      plantedName = SingleGame(records).serverName();
      ASSERT_TRUE(plantedName.startsWith(runtime + QLatin1Char('/'))) << plantedName.toStdString();
      if (row.spoil(QFile::encodeName(runtime).constData()) != 0) GTEST_SKIP() << "cannot stand for another user here";
      planted = std::make_unique<QLocalServer>();
      ASSERT_TRUE(planted->listen(plantedName)) << planted->errorString().toStdString();
    }
  }
  const ino_t plantedInode = planted ? Inode(plantedName) : 0;

  SingleGame game(records);
  QByteArrayList asked;
  game.onShowAsked = [&asked](const QByteArray& id) {
    asked << id;
    return true;
  };
  ASSERT_TRUE(game.Claim("first"));
  const std::vector<std::string> there = Sockets(row.inRuntime ? runtime : folder);
  EXPECT_EQ(there.size(), 1u) << "the game's socket is not in the " << (row.inRuntime ? "runtime" : "records'") << " folder";
  std::vector<std::string> elsewhere = Sockets(row.inRuntime ? folder : runtime);
  if (planted) {
    EXPECT_EQ(elsewhere, std::vector<std::string>{QFile::encodeName(plantedName.section(QLatin1Char('/'), -1)).toStdString()});
    EXPECT_EQ(Inode(plantedName), plantedInode) << "the planted socket was replaced";
  } else {
    EXPECT_EQ(elsewhere, std::vector<std::string>{});
  }

  EXPECT_EQ(LaterStart(records), "ended");
  EXPECT_EQ(asked, QByteArrayList{"child-start"}) << "the later start's request did not reach the game";
  if (planted) {
    EXPECT_FALSE(planted->waitForNewConnection(0)) << "the later start asked the planted socket";
  }
}

int OpenTo(const char* folder, mode_t mode) { return ::chmod(folder, mode); }

INSTANTIATE_TEST_SUITE_P(
    Folders, ChannelPlaceTest,
    ::testing::Values(
        ChannelPlace{"RuntimeFolderThePlayers", true, nullptr, false, true},
        ChannelPlace{"RuntimeFolderOpenToAll", true, [](const char* f) { return OpenTo(f, 0777); }, false, false},
        ChannelPlace{"RuntimeFolderOpenToAllSticky", true, [](const char* f) { return OpenTo(f, 01777); }, false, false},
        ChannelPlace{"RuntimeFolderOpenToGroup", true, [](const char* f) { return OpenTo(f, 0770); }, false, false},
        // Root stands for the player; 65534, Debian's "nobody", for another user.
        ChannelPlace{"RuntimeFolderAnotherUsers", true,
                     [](const char* f) { return ::getuid() == 0 ? ::chown(f, 65534, 65534) : -1; }, false, false},
        ChannelPlace{"NoRuntimeFolder", false, nullptr, false, false},
        ChannelPlace{"NoRuntimeFolderAndALongPath", false, nullptr, true, false},
        ChannelPlace{"RuntimeFolderOpenToAllAndALongPath", true, [](const char* f) { return OpenTo(f, 0777); }, true,
                     false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
