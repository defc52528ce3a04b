// The game: one window, one machine, one source of chance.
#include <QApplication>

#include "core/random_source.h"
#include "display/display_mode_factory.h"
#include "display/ending_signals.h"
#include "players/settings_player_store.h"
#include "presentation/audio_sound_player.h"
#include "presentation/window_system.h"
#include "shell/game.h"
#include "shell/single_game.h"

int main(int argc, char* argv[]) {
  varlo::PrepareWindowSystem();
  // The launcher's note of this start; Qt takes it out of the environment as it starts.
  const QByteArray startupId = qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID") ? qgetenv("DESKTOP_STARTUP_ID")
                                                                               : qgetenv("XDG_ACTIVATION_TOKEN");
  QApplication app(argc, argv);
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
  varlo::AudioSoundPlayer sounds;
  varlo::SettingsPlayerStore store;
  const std::unique_ptr<varlo::DisplayMode> display = varlo::MakeDisplayMode();
  varlo::Game game({random, sounds, *display, store});
  single.onShowAsked = [&game](const QByteArray& id) { return game.ShowAgain(id); };
  QObject::connect(&game, &varlo::Game::Ended, &app, [] { QCoreApplication::exit(0); });
  QObject::connect(&endingSignals, &varlo::EndingSignals::EndingAsked, &game, &varlo::Game::EndAsked);
  // A session that ends quits the application without closing its windows.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &game, &varlo::Game::EndNow);
  if (!game.StartUp()) return 0;
  return QApplication::exec();
}
