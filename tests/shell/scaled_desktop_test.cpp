// The game on a desktop that draws every window larger (Qt's scale factor, or the X resources'
// dots per inch): the screen takes a mode that holds the whole cabinet, every button is in
// reach of the mouse, and the user's own mode comes back at the end.
#include <QRect>
#include <QSize>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "tests/shell/game_process.h"
#include "tests/shell/player.h"

namespace varlo::testing {
// Named, not anonymous: the other program tests are built into the same unit.
namespace scaled_desktop {

struct Desktop {
  const char* name;
  QSize screen;  // the server's own size, the user's mode
  std::vector<std::pair<QString, QString>> environment;
  std::string resource;  // merged into the X resources when not empty
  bool windowManager;
  double scale;
  QSize mode;  // the smallest listed mode that holds 800 x 600 at the scale
  friend void PrintTo(const Desktop& row, std::ostream* out) { *out << row.name; }
};

// What the output lists beside the server's own size, as a monitor lists its sizes; Xvfb takes
// none larger than its own.
const std::vector<QSize> kListed = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

std::vector<Control> Buttons() {
  std::vector<Control> buttons{{Widget::COINSIN}, {Widget::doublebutton}};
  for (int k = 1; k <= 5; ++k) buttons.push_back(Payline(k)), buttons.push_back(Play(k));
  return buttons;
}

class ScaledDesktop : public ::testing::TestWithParam<Desktop> {
 protected:
  static const ControlPlaces& Places() {
    static const ControlPlaces places;
    return places;
  }
  QSize ShownSize() const {
    const ScreenLook look = screen_.Look();
    return {look.pictureWidth, look.pictureHeight};
  }
  bool ScreenIs(QSize size) const {
    return WaitFor([&] {
      const ScreenLook look = screen_.Look();
      return look.screenWidth == size.width() && look.screenHeight == size.height() && ShownSize() == size;
    }, 30s);
  }

  XSession screen_{GetParam().screen};
  GameProcess game_{screen_};
};

TEST_P(ScaledDesktop, ShowsTheWholeCabinetPlaysEveryButtonAndGivesTheModeBack) {
  const Desktop& desktop = GetParam();
  ASSERT_FALSE(screen_.display().empty()) << "Xvfb did not start";
  for (const QSize size : kListed) {
    if (size.width() > desktop.screen.width() || size.height() > desktop.screen.height()) continue;
    ASSERT_TRUE(screen_.ListMode(size)) << size.width() << "x" << size.height();
  }
  if (!desktop.resource.empty()) {
    ASSERT_TRUE(screen_.MergeResource(desktop.resource));
  }
  if (desktop.windowManager) {
    ASSERT_TRUE(screen_.StartWindowManager());
  }

  ASSERT_TRUE(game_.Start(QStringLiteral(VARLO_GAME), desktop.environment));
  const std::optional<unsigned long> window = desktop.windowManager ? screen_.WaitForManaged(GameProcess::kCaption)
                                                                    : game_.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << "no game window; the game said: " << game_.output().toStdString();
  EXPECT_TRUE(ScreenIs(desktop.mode)) << "the screen shows " << ShownSize().width() << "x" << ShownSize().height();

  // The desktop draws the window at its scale, and the screen holds all of it, frame and all.
  const QRect client = screen_.Geometry(*window);
  const QRect frame = screen_.FrameGeometry(*window);
  const QRect shown(QPoint(0, 0), ShownSize());
  std::printf("%s: screen %dx%d, window %dx%d%+d%+d, frame %dx%d%+d%+d\n", desktop.name, shown.width(),
              shown.height(), client.width(), client.height(), client.x(), client.y(), frame.width(), frame.height(),
              frame.x(), frame.y());
  EXPECT_LE(std::abs(client.width() - Places().window().width() * desktop.scale), 1.0) << client.width();
  EXPECT_LE(std::abs(client.height() - Places().window().height() * desktop.scale), 1.0) << client.height();
  EXPECT_TRUE(shown.contains(frame));
  const Player player(screen_, Places(), client.topLeft(), desktop.scale);
  for (const Control button : Buttons()) {
    EXPECT_TRUE(shown.contains(player.OnScreen(Places().Place(button))))
        << static_cast<int>(button.widget) << " " << button.index;
  }

  // Every line button and every bet button, clicked where the player sees them.
  ASSERT_TRUE(player.PutCoinsIn());
  ASSERT_TRUE(player.Choose(Widget::mnuquickcredit));
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(player.Click(Payline(k)));
    ASSERT_TRUE(player.SpinWithMouse(k)) << "bet " << k;
  }

  screen_.AskToClose(*window);
  ASSERT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  EXPECT_TRUE(ScreenIs(desktop.screen));
  const StoredRecord stored = game_.Stored(1);
  EXPECT_EQ(stored.at("games"), "5");
  // 1 line at 1 coin, 3 at 2, 5 at 3, 7 at 5 and 9 at 10: each button did its part.
  EXPECT_EQ(stored.at("wager"), "147");
}

INSTANTIATE_TEST_SUITE_P(
    Program, ScaledDesktop,
    ::testing::Values(
        Desktop{"QtScaleFactor2", {2048, 1536}, {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}}, "", false,
                2.0, {1600, 1200}},
        Desktop{"XftDpi192", {2048, 1536}, {}, "Xft.dpi: 192", false, 2.0, {1600, 1200}},
        Desktop{"XftDpi120", {1280, 1024}, {}, "Xft.dpi: 120", false, 1.25, {1024, 768}},
        Desktop{"XftDpi120UnderAWindowManager", {1280, 1024}, {}, "Xft.dpi: 120", true, 1.25, {1024, 768}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace scaled_desktop
}  // namespace varlo::testing
