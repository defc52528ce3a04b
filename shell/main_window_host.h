// What the game's main window does for the options window: stand it beside
// the main window, give the main window back, switch the screen size.
#pragma once

#include <QPointer>
#include <QWidget>

#include "display/display_mode.h"
#include "players/options_window.h"

namespace varlo {

class MainWindowHost final : public OptionsHost {
 public:
  MainWindowHost(QWidget* main, DisplayMode& display) : main_(main), display_(display) {}

  void StandBeside(QWidget* window) override;
  void GiveBack() override;
  // The display mode first, at the desktop's scale; then the main window takes its outer size
  // and goes to the corner.
  void ChooseScreenSize(int width, int height) override;

 private:
  QPointer<QWidget> main_;
  DisplayMode& display_;
};

}  // namespace varlo
