// The screen size the options window asks for on a desktop Qt draws twice as large: the test
// runs with QT_SCALE_FACTOR=2. Each size is asked for at that scale, and never smaller than
// the main window as the desktop draws it.
#include <QApplication>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "display/display_mode.h"
#include "shell/main_window_host.h"

namespace varlo::testing {
namespace {

class AskedDisplayMode final : public DisplayMode {
 public:
  void SetDisplayMode(int width, int height) override { set.emplace_back(width, height); }
  void FitDisplayMode(int width, int height) override { fitted.emplace_back(width, height); }
  void RestoreDisplayMode() override {}
  std::vector<QSize> set;
  std::vector<QSize> fitted;
};

struct Choice {
  const char* name;
  QSize size;
  friend void PrintTo(const Choice& row, std::ostream* out) { *out << row.name; }
};

class ScreenChoiceAtScale2 : public ::testing::TestWithParam<Choice> {};

TEST_P(ScreenChoiceAtScale2, HoldsTheSizeAndTheWholeMainWindowAtTheScale) {
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
  QWidget main;
  main.setFixedSize(644, 475);  // the cabinet as its layout draws it
  main.show();
  AskedDisplayMode display;
  MainWindowHost host(&main, display);
  const QSize frame = main.frameGeometry().size();
  host.ChooseScreenSize(GetParam().size.width(), GetParam().size.height());
  EXPECT_TRUE(display.set.empty());
  ASSERT_EQ(display.fitted.size(), 1u);
  // The least that holds both the size and the window with its frame, each at the scale.
  const QSize fitted = display.fitted.front();
  EXPECT_EQ(fitted, (GetParam().size * 2).expandedTo(frame * 2)) << "frame " << frame.width() << "x" << frame.height();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ScreenChoiceAtScale2,
    ::testing::Values(Choice{"Small", {800, 600}},
                      // 640 x 480 at the scale would cut the window, 644 pixels wide before scaling.
                      Choice{"Large", {640, 480}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
