// The game: one window, one machine, one source of chance.
#include <QApplication>

#include "core/random_source.h"
#include "presentation/sound_player.h"
#include "presentation/window_system.h"
#include "shell/game.h"

int main(int argc, char* argv[]) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("varlo"));
  QApplication::setDesktopFileName(QStringLiteral("varlo"));
  // The game ends itself, through its one ending, whichever way it is asked to.
  QApplication::setQuitOnLastWindowClosed(false);

  varlo::SeededRandom random;
  varlo::SilentSoundPlayer sounds;
  varlo::Game game(random, sounds);
  QObject::connect(&game, &varlo::Game::Ended, &app, [] { QCoreApplication::exit(0); });
  game.StartUp();
  return QApplication::exec();
}
