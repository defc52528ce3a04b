// A session at the installed game, played through the X server as a player plays it:
// coins in, spins by mouse and by space bar, the paytable and options looked at, the window
// closed; then the record the next start reads, and the screen as it was before.
#include <QFile>
#include <gtest/gtest.h>

#include "tests/shell/game_process.h"
#include "tests/shell/player.h"

namespace varlo::testing {
namespace {

int Number(const StoredRecord& record, const std::string& key) {
  return record.count(key) ? std::stoi(record.at(key)) : -1;
}

TEST(InstalledGame, PlayedSessionIsStoredAndTheScreenGivenBack) {
  const QString game = QString::fromLocal8Bit(qgetenv("VARLO_INSTALLED_GAME"));
  ASSERT_TRUE(QFile::exists(game)) << "VARLO_INSTALLED_GAME names no program: " << game.toStdString();
  XSession screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  GameProcess process(screen);
  ASSERT_TRUE(process.Start(game));
  const std::optional<unsigned long> window = process.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << "no game window";
  const ControlPlaces places;
  // The window must be laid out as the places were measured, or every click misses.
  ASSERT_EQ(screen.Geometry(*window).size(), places.window());
  const Player player(screen, places, screen.Geometry(*window).topLeft());
  EXPECT_EQ(screen.Look().pictureWidth, 800);

  ASSERT_TRUE(player.PutCoinsIn());
  ASSERT_TRUE(player.PutCoinsIn());
  // One line, one coin a line; the space bar repeats it.
  ASSERT_TRUE(player.Click(Payline(1)));
  ASSERT_TRUE(player.SpinWithMouse(1));
  for (int spin = 0; spin < 3; ++spin) ASSERT_TRUE(player.SpinWithSpaceBar()) << "space bar spin " << spin + 1;
  // Two coins a line on three lines.
  ASSERT_TRUE(player.Click(Payline(2)));
  ASSERT_TRUE(player.SpinWithMouse(2));

  ASSERT_TRUE(player.Choose(Widget::mnuptble));
  ASSERT_TRUE(screen.WaitForWindow("PAYTABLE"));
  ASSERT_TRUE(screen.Click(screen.Geometry(*screen.FindWindow("PAYTABLE")).topLeft() + ControlPlaces::ClosePaytable()));
  ASSERT_TRUE(screen.WaitUntilGone("PAYTABLE"));

  ASSERT_TRUE(player.Choose(Widget::mnuplayer));
  const std::optional<unsigned long> options = screen.WaitForWindow("Dezodi Options");
  ASSERT_TRUE(options.has_value());
  ASSERT_TRUE(screen.Click(screen.Geometry(*options).topLeft() + ControlPlaces::CloseOptions()));
  ASSERT_TRUE(screen.WaitUntilGone("Dezodi Options"));

  // The main window takes clicks again: one more spin after the windows closed.
  ASSERT_TRUE(player.SpinWithSpaceBar());
  screen.AskToClose(*window);
  ASSERT_TRUE(process.WaitForCleanEnd()) << process.output().toStdString();
  EXPECT_TRUE(WaitFor([&] { return screen.Look() == XSession::Untouched(); }, 30s))
      << ::testing::PrintToString(screen.Look());

  const StoredRecord stored = process.Stored(1);
  constexpr int kCoinsIn = 30;
  constexpr int kBets = 1 + 3 * 1 + 3 * 2 + 3 * 2;
  EXPECT_EQ(Number(stored, "amountinvested"), kCoinsIn);
  EXPECT_EQ(Number(stored, "games"), 6);
  EXPECT_EQ(Number(stored, "wager"), kBets);
  EXPECT_GE(Number(stored, "total"), 0);
  EXPECT_EQ(Number(stored, "bank"), kCoinsIn - kBets + Number(stored, "total"));
}

}  // namespace
}  // namespace varlo::testing
