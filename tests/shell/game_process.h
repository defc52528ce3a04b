// The game as a separate program on a private X server (or a Wayland compositor), with a
// settings store of its own and no sound server, as a player's desktop starts it.
#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/shell/x_session.h"

namespace varlo::testing {

// One stored record: key -> text, as the INI file holds it.
using StoredRecord = std::map<std::string, std::string>;

class GameProcess {
 public:
  static constexpr char kCaption[] = "Current Player       ";

  explicit GameProcess(const XSession& screen) : screen_(&screen) {}
  // A second start of the game as the same user on the same machine: the same records and
  // the same runtime folder as `first`, which must outlive it.
  GameProcess(const XSession& screen, const GameProcess& first) : screen_(&screen), first_(&first) {}
  // On a desktop the test does not reach through X: the caller's environment names it, and
  // Qt chooses its platform by itself.
  GameProcess() = default;
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Puts a record into the store before the game starts, as an earlier run left it.
  void Store(int slot, const StoredRecord& record) const;
  // Starts `program`; `environment` adds to (or overrides) what it gets.
  bool Start(const QString& program, const std::vector<std::pair<QString, QString>>& environment = {});
  // The main window, once start-up has named it after the player.
  std::optional<unsigned long> WaitForMainWindow() const;

  void Signal(int signal) const;
  qint64 pid() const { return game_.processId(); }
  // True when the program ended by itself with status 0.
  bool WaitForCleanEnd();
  bool WaitForEnd();
  // The status the program ended with, once it has.
  int ExitCode() const { return game_.exitCode(); }
  // Asks the system, not what the process object last heard: the tests run no event loop.
  bool Running() { return game_.state() != QProcess::NotRunning && !game_.waitForFinished(0); }

  QString ConfigFolder() const { return first_ != nullptr ? first_->ConfigFolder() : config_.path(); }
  QString RuntimeFolder() const { return first_ != nullptr ? first_->RuntimeFolder() : runtime_.path(); }
  QString StoreFile() const { return ConfigFolder() + QStringLiteral("/varlo/rare.ini"); }
  StoredRecord Stored(int slot) const;
  QString output() const { return output_; }

 private:
  const XSession* screen_ = nullptr;
  const GameProcess* first_ = nullptr;
  QTemporaryDir config_;
  QTemporaryDir runtime_;
  QProcess game_;
  QString output_;
};

}  // namespace varlo::testing
