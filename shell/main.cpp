// The game: one window, one machine, one source of chance.
#include <QApplication>

#include "core/random_source.h"
#include "presentation/machine_window.h"
#include "presentation/sound_player.h"
#include "presentation/window_system.h"
#include "shell/start_up.h"

int main(int argc, char* argv[]) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("varlo"));
  QApplication::setDesktopFileName(QStringLiteral("varlo"));

  varlo::SeededRandom random;
  varlo::SilentSoundPlayer sounds;
  varlo::MachineWindow window(random, sounds);
  QObject::connect(&window, &varlo::MachineWindow::ExitChosen, &app, &QApplication::quit);
  varlo::StartUp(window);
  return QApplication::exec();
}
