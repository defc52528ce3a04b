// The game on a Wayland desktop: a native client of Weston, and an X client of XWayland. Each
// test starts a compositor of its own and skips, saying why, only where that compositor or Qt's
// Wayland platform cannot start.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "presentation/main_window.h"
#include "tests/shell/game_endings.h"
#include "tests/shell/game_process.h"
#include "tests/shell/player.h"
#include "tests/shell/weston_session.h"
#include "tests/support/quiet_offscreen.h"

namespace varlo::testing {
namespace {

const QString kGame = QStringLiteral(VARLO_GAME);

int Number(const StoredRecord& record, const std::string& key) {
  return record.count(key) ? std::stoi(record.at(key)) : -1;
}

// Whether the running program has loaded a library whose file name holds `name`.
bool Loaded(qint64 pid, const char* name) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The processes other than the game itself that carry its environment: a display guard would.
int Companions(const GameProcess& game) {
  const QByteArray mark = "XDG_CONFIG_HOME=" + game.ConfigFolder().toLocal8Bit();
  int count = 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number || pid == game.pid()) continue;
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(mark)) ++count;
  }
  return count;
}

// The five reels as the cabinet shows them at start, drawn by the window's own class offscreen.
QImage ReelsAtStart() {
  QuietOffscreenWarnings();
  MainWindow main;
  main.show();
  QRect reels;
  for (int reel = 1; reel <= 5; ++reel) {
    const QWidget* box = main.Find({Widget::back, static_cast<int16_t>(reel)});
    reels |= QRect(box->mapTo(&main, QPoint(0, 0)), box->size());
  }
  return main.grab(reels).toImage().convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 && std::abs(qBlue(a) - qBlue(b)) <= 24;
}

// Whether `part` shows somewhere in `whole`: a few points of it first, then nearly all of a grid.
bool Shows(const QImage& whole, const QImage& part) {
  if (whole.isNull() || part.isNull()) return false;
  const QImage screen = whole.convertToFormat(QImage::Format_RGB32);
  std::vector<QPoint> probes, grid;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) probes.emplace_back(part.width() * i / 4, part.height() * j / 4);
  for (int y = 0; y < part.height(); y += 7)
    for (int x = 0; x < part.width(); x += 7) grid.emplace_back(x, y);
  for (int top = 0; top + part.height() <= screen.height(); ++top)
    for (int left = 0; left + part.width() <= screen.width(); ++left) {
      const QPoint at(left, top);
      auto same = [&](QPoint p) { return Near(screen.pixel(at + p), part.pixel(p)); };
      if (!std::all_of(probes.begin(), probes.end(), same)) continue;
      if (std::count_if(grid.begin(), grid.end(), same) * 100 >= static_cast<long>(grid.size()) * 97) return true;
    }
  return false;
}

TEST(NativeWayland, StartsOnWaylandShowsTheCabinetAndSavesWhenTerminated) {
  if (!WaylandPlatformInstalled()) GTEST_SKIP() << "Qt's Wayland platform is not installed (qt6-wayland)";
  WestonSession weston(WestonSession::Kind::Headless);
  if (!weston.failure().empty()) GTEST_SKIP() << "Weston's headless backend did not start: " << weston.failure();
  GameProcess game;
  game.Store(1, {{"bank", "40"}, {"currentplayer", "Wayland"}, {"reelspeed", "3"}});
  ASSERT_TRUE(game.Start(kGame, weston.WaylandClient()));
  // Qt chose the platform by itself, from the session: Wayland, and no X.
  ASSERT_TRUE(WaitFor([&] { return Loaded(game.pid(), "libqwayland"); }, 30s))
      << "the game did not load Qt's Wayland platform; it said: " << (game.WaitForEnd(), game.output().toStdString());
  EXPECT_FALSE(Loaded(game.pid(), "libqxcb"));

  const QImage reels = ReelsAtStart();
  QImage shot;
  EXPECT_TRUE(WaitFor([&] { return Shows(shot = weston.Screenshot(), reels); }, 30s))
      << "the compositor does not show the cabinet; screenshot " << shot.width() << "x" << shot.height();

  game.Signal(SIGTERM);
  ASSERT_TRUE(game.WaitForCleanEnd()) << game.output().toStdString();
  const StoredRecord stored = game.Stored(1);
  EXPECT_EQ(Number(stored, "bank"), 40);
  EXPECT_EQ(Number(stored, "reelspeed"), 3);
  EXPECT_EQ(stored.count("currentplayer") ? stored.at("currentplayer") : "", "Wayland");
  // Written at the end, not there before.
  EXPECT_EQ(Number(stored, "winroll"), 0);
  // What Wayland does not let a client do (place itself, raise itself, switch the mode) is
  // left undone without a word.
  EXPECT_FALSE(game.output().contains(QStringLiteral("wayland"), Qt::CaseInsensitive)) << game.output().toStdString();
}

// Whether `window` stays where it is for a whole second, within half a minute.
bool StandsStill(const XSession& screen, unsigned long window) {
  using Clock = std::chrono::steady_clock;
  QRect last = screen.Geometry(window);
  Clock::time_point since = Clock::now();
  return WaitFor(
      [&] {
        if (const QRect now = screen.Geometry(window); now != last) {
          last = now;
          since = Clock::now();
        }
        return Clock::now() - since >= 1s;
      },
      30s);
}

class XWayland : public ::testing::TestWithParam<Ending> {};

// XWayland's mode list is the compositor's and its changes are only make-believe for one
// client's full-screen windows: the game plays at its own size and leaves the modes alone.
TEST_P(XWayland, PlaysByTheKeyboardAndEndsWithTheRecordKept) {
  WestonSession weston(WestonSession::Kind::XWayland);
  if (!weston.failure().empty()) GTEST_SKIP() << "Weston with XWayland did not start: " << weston.failure();
  XSession screen(weston.xDisplay());
  ASSERT_FALSE(screen.display().empty()) << "XWayland at " << weston.xDisplay() << " took no connection";
  const ScreenLook before = screen.Look();
  GameProcess game(screen);
  ASSERT_TRUE(game.Start(kGame));
  const std::optional<unsigned long> window = game.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << "no game window; the game said: " << (game.WaitForEnd(), game.output().toStdString());
  // Each window keeps its own picture; the root shows none of them.
  screen.GrabFrom(*window);
  static const ControlPlaces places;
  ASSERT_EQ(screen.Geometry(*window).size(), places.window());
  // XWayland's window manager frames and places the window in its own time after it shows, and
  // makes it the active one once the compositor shows it; on some starts its shell then moves it
  // to a place of its own choosing a moment later. Play starts once the window is active and has
  // stood still a while, and the player finds the buttons wherever the window is at each step.
  ASSERT_TRUE(WaitFor([&] { return screen.ActiveWindow() == *window; }, 30s)) << "active: " << screen.ActiveWindow();
  ASSERT_TRUE(StandsStill(screen, *window)) << "the window kept moving";
  const Player player(screen, places, *window);

  ASSERT_TRUE(player.PutCoinsIn());
  ASSERT_TRUE(player.PutCoinsIn());
  ASSERT_TRUE(player.Click(Payline(1)));
  ASSERT_TRUE(player.SpinWithMouse(1));
  for (int spin = 0; spin < 2; ++spin) ASSERT_TRUE(player.SpinWithSpaceBar()) << "space bar spin " << spin + 1;
  // No mode was asked of XWayland, so no guard stands by to give one back.
  EXPECT_EQ(Companions(game), 0);

  // Each settled spin is kept as play goes on, before any ending.
  ASSERT_TRUE(WaitFor([&] { return Number(game.Stored(1), "games") == 3; }, 30s));

  GetParam().end(screen, game, player, *window);
  if (GetParam().clean) {
    ASSERT_TRUE(game.WaitForCleanEnd()) << game.output().toStdString();
  } else {
    ASSERT_TRUE(game.WaitForEnd());
  }
  EXPECT_EQ(screen.Look(), before);
  const StoredRecord stored = game.Stored(1);
  EXPECT_EQ(Number(stored, "amountinvested"), 30);
  EXPECT_EQ(Number(stored, "games"), 3);
  EXPECT_EQ(Number(stored, "wager"), 3);
  EXPECT_GE(Number(stored, "total"), 0);
  EXPECT_EQ(Number(stored, "bank"), 30 - 3 + Number(stored, "total"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, XWayland,
    EveryEnding(),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing
