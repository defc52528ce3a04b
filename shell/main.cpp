// The game: one window, one machine, one source of chance.
#include <QApplication>

#include "core/random_source.h"
#include "display/display_mode_factory.h"
#include "display/ending_signals.h"
#include "players/settings_player_store.h"
#include "presentation/audio_sound_player.h"
#include "presentation/window_system.h"
#include "shell/game.h"

int main(int argc, char* argv[]) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("varlo"));
  QApplication::setDesktopFileName(QStringLiteral("varlo"));
  // The game ends itself, through its one ending, whichever way it is asked to.
  QApplication::setQuitOnLastWindowClosed(false);
  varlo::EndingSignals endingSignals;

  varlo::SeededRandom random;
  varlo::AudioSoundPlayer sounds;
  varlo::SettingsPlayerStore store;
  const std::unique_ptr<varlo::DisplayMode> display = varlo::MakeDisplayMode();
  varlo::Game game({random, sounds, *display, store});
  QObject::connect(&game, &varlo::Game::Ended, &app, [] { QCoreApplication::exit(0); });
  QObject::connect(&endingSignals, &varlo::EndingSignals::EndingAsked, &game, &varlo::Game::EndAsked);
  // A session that ends quits the application without closing its windows.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &game, &varlo::Game::EndNow);
  if (!game.StartUp()) return 0;
  return QApplication::exec();
}
