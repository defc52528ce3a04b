// The game: one window, one machine, one source of chance.
#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <cstdlib>

#include "core/random_source.h"
#include "display/display_mode_factory.h"
#include "display/ending_signals.h"
#include "display/switch_ahead.h"
#include "players/record_keeper.h"
#include "players/settings_player_store.h"
#include "presentation/font_configuration.h"
#include "presentation/loaded_sound_player.h"
#include "presentation/window_system.h"
#include "shell/game.h"
#include "shell/single_game.h"

namespace {

// What is waiting to be written when the program is ended by a call to exit(),
// as the window system's library does when the display goes away.
varlo::RecordKeeper* keeperAtExit = nullptr;

void WriteWhatIsWaiting() {
  if (keeperAtExit != nullptr) keeperAtExit->Flush();
}

// Gone before the keeper is: a normal return from main writes everything as the keeper goes.
struct KeeperAtExit {
  explicit KeeperAtExit(varlo::RecordKeeper& keeper) {
    keeperAtExit = &keeper;
    std::atexit(WriteWhatIsWaiting);
  }
  ~KeeperAtExit() { keeperAtExit = nullptr; }
  KeeperAtExit(const KeeperAtExit&) = delete;
  KeeperAtExit& operator=(const KeeperAtExit&) = delete;
};

}  // namespace

int main(int argc, char* argv[]) {
  varlo::PrepareWindowSystem();
  varlo::FontConfigurationReading fonts;
  // The launcher's note of this start; Qt takes it out of the environment as it starts.
  const QByteArray startupId = qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID") ? qgetenv("DESKTOP_STARTUP_ID")
                                                                               : qgetenv("XDG_ACTIVATION_TOKEN");
  QApplication app(argc, argv);
  // Qt lets the font configuration go with the application object, reading it afresh if none is
  // there yet: the reading ends first, however main returns (a second start returns at once).
  const auto fontsReadBeforeTheApplicationGoes = qScopeGuard([&fonts] { fonts.Wait(); });
  QApplication::setApplicationName(QStringLiteral("varlo"));
  QApplication::setDesktopFileName(QStringLiteral("varlo"));
  // Before anything is shown or the display is touched: a game already playing on these
  // records is brought to the front instead, and this start ends. It is not yet listening
  // for the ending signals, so one sent meanwhile ends it at once.
  varlo::SingleGame single(varlo::SettingsPlayerStore::FileName());
  if (!single.Claim(startupId)) return 0;
  // The game ends itself, through its one ending, whichever way it is asked to.
  QApplication::setQuitOnLastWindowClosed(false);
  varlo::EndingSignals endingSignals;

  varlo::SeededRandom random;
  // The sound player comes from a module of its own, loaded once the window is up: the audio
  // libraries it brings leave the start to the window. A sound asked for meanwhile plays then.
  varlo::LoadedSoundPlayer sounds(QCoreApplication::applicationDirPath() + QStringLiteral("/" VARLO_SOUND_MODULE));
  varlo::SettingsPlayerStore disk;
  // The records are written as play goes on, off the window's thread.
  varlo::RecordKeeper store(disk);
  const KeeperAtExit atExit(store);
  const std::unique_ptr<varlo::DisplayMode> display = varlo::MakeDisplayMode();
  // The start's switch of the screen, when it needs nothing of the window, is made while the
  // window is built.
  varlo::SwitchAhead screen(*display);
  if (varlo::Game::SwitchesScreenToItsSize()) screen.Start(varlo::Game::kScreenWidth, varlo::Game::kScreenHeight);
  // The window's fonts come next.
  fonts.Wait();
  varlo::Game game({random, sounds, screen, store});
  single.onShowAsked = [&game](const QByteArray& id) { return game.ShowAgain(id); };
  // A record that could not be saved is no clean end.
  QObject::connect(&game, &varlo::Game::Ended, &app, [&game] { QCoreApplication::exit(game.saved() ? 0 : 1); });
  QObject::connect(&endingSignals, &varlo::EndingSignals::EndingAsked, &game, &varlo::Game::EndAsked);
  // A session that ends quits the application without closing its windows.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &game, &varlo::Game::EndNow);
  if (!game.StartUp()) return 0;
  QTimer::singleShot(0, &app, [&sounds] { sounds.Load(); });
  return QApplication::exec();
}
