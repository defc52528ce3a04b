// Stands in for the game at start-up: measures the screen, then, given a width and a
// height, switches the display and holds it until its input closes, then gives it back.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "display/display_mode_factory.h"
#include "display/screen_dpi.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  int32_t screendpi = 0;
  const bool small = varlo::IsScreenFontSmall(screendpi);
  std::printf("%s %d %s\n", qPrintable(QGuiApplication::platformName()), screendpi, small ? "small" : "large");
  std::fflush(stdout);
  if (argc < 3) return 0;
  std::unique_ptr<varlo::DisplayMode> mode = varlo::MakeDisplayMode(VARLO_DISPLAY_GUARD);
  mode->SetDisplayMode(std::atoi(argv[1]), std::atoi(argv[2]));
  std::puts("set");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  mode->RestoreDisplayMode();
  return 0;
}
