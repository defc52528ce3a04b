#include "shell/main_window_host.h"

#include "presentation/twips.h"
#include "shell/menu_window.h"
#include "shell/screen_fit.h"

namespace varlo {

namespace {
constexpr int32_t kMainOuterWidth = 9765, kMainOuterHeight = 7365;
}  // namespace

void MainWindowHost::StandBeside(QWidget* window) { varlo::StandBeside(window, main_); }

void MainWindowHost::GiveBack() { varlo::GiveBack(main_); }

void MainWindowHost::ChooseScreenSize(int width, int height) {
  if (!main_) return display_.SetDisplayMode(width, height);
  QWidget* main = main_->window();
  SwitchScreenFor(display_, *main, width, height);
  // The size asked for is the outer one, title bar and borders included; a
  // window of fixed size keeps its own.
  const QSize frame = main->frameGeometry().size() - main->size();
  main->resize(QSize(Px(kMainOuterWidth), Px(kMainOuterHeight)) - frame);
  MoveToCorner(main);
}

}  // namespace varlo
