// Starts the game with nothing of the test's own desktop: its display, its store, no sound.
#include "tests/shell/game_process.h"

#include <signal.h>

#include <QFile>
#include <QSettings>

namespace varlo::testing {

namespace {

// The only keys Stored reads back; a key the game writes outside this list never reaches a test.
constexpr const char* kRecordKeys[] = {"winroll", "reelspeed", "amountinvested", "wager",
                                       "total",   "bank",      "games",          "currentplayer"};

}  // namespace

// A game still running when this object goes is killed and reaped, so no program outlives its
// test.
GameProcess::~GameProcess() {
  if (game_.state() == QProcess::NotRunning) return;
  game_.kill();
  game_.waitForFinished();
}

// Each key lands in the group "player<slot>": slot 1 and key "bank" give "player1/bank". Keys not
// in `record` keep their stored values.
void GameProcess::Store(int slot, const StoredRecord& record) const {
  QSettings store(StoreFile(), QSettings::IniFormat);
  for (const auto& [key, value] : record)
    store.setValue(QStringLiteral("player%1/%2").arg(slot).arg(QString::fromStdString(key)), QString::fromStdString(value));
}

bool GameProcess::Start(const QString& program, const std::vector<std::pair<QString, QString>>& environment) {
  QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
  // Scaling and desktop-session settings from the test's own environment are dropped so the game's
  // window keeps the size ControlPlaces measured.
  for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCREEN_SCALE_FACTORS",
                           "QT_AUTO_SCREEN_SCALE_FACTOR", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                           "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
    settings.remove(QString::fromLatin1(name));
  // With a screen the game is pinned to the xcb platform on its display; without one both are
  // removed and Qt chooses for itself.
  if (screen_ != nullptr) {
    settings.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    settings.insert(QStringLiteral("DISPLAY"), QString::fromStdString(screen_->display()));
  } else {
    settings.remove(QStringLiteral("QT_QPA_PLATFORM"));
    settings.remove(QStringLiteral("DISPLAY"));
  }
  settings.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
  settings.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
  // A sound server that is not there: the game plays on in silence.
  settings.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/varlo-no-sound-server"));
  // Inserted last, so the caller's pairs override everything set above.
  for (const auto& [name, value] : environment) settings.insert(name, value);
  game_.setProcessEnvironment(settings);
  // Error output joins standard output, so output() holds the messages the durability tests
  // search.
  game_.setProcessChannelMode(QProcess::MergedChannels);
  game_.start(program, {});
  return game_.waitForStarted(30000);
}

std::optional<unsigned long> GameProcess::WaitForMainWindow() const {
  if (screen_ == nullptr) return std::nullopt;
  return screen_->WaitForWindow(kCaption, false);
}

// Any signal number goes straight to the pid, since QProcess itself sends only SIGTERM or SIGKILL.
void GameProcess::Signal(int signal) const { ::kill(static_cast<pid_t>(game_.processId()), signal); }

bool GameProcess::WaitForEnd() {
  const bool ended = game_.state() == QProcess::NotRunning || game_.waitForFinished(60000);
  // Output is collected only here, so output() is empty until a wait for the end has run.
  output_ += QString::fromLocal8Bit(game_.readAll());
  return ended;
}

bool GameProcess::WaitForCleanEnd() {
  return WaitForEnd() && game_.exitStatus() == QProcess::NormalExit && game_.exitCode() == 0;
}

StoredRecord GameProcess::Stored(int slot) const {
  StoredRecord record;
  // No file yet gives an empty record, which is how an unsaved ending shows.
  if (!QFile::exists(StoreFile())) return record;
  const QSettings store(StoreFile(), QSettings::IniFormat);
  for (const char* key : kRecordKeys) {
    const QString path = QStringLiteral("player%1/%2").arg(slot).arg(QLatin1String(key));
    // Absent keys are left out, not stored as empty text, so callers test count() before reading.
    if (store.contains(path)) record[key] = store.value(path).toString().toStdString();
  }
  return record;
}

}  // namespace varlo::testing
