// The program as a desktop runs it: start-up on each kind of store, every way of ending,
// the screen switched and given back, the record each ending leaves, and a second start
// on the same records.
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

#include "tests/shell/game_endings.h"
#include "tests/shell/game_process.h"
#include "tests/shell/player.h"

namespace varlo::testing {
namespace {

const QString kGame = QStringLiteral(VARLO_GAME);

ScreenLook Switched(const XSession& screen) {
  ScreenLook look = screen.Look();
  look.modes = 0;  // the server's own mode stays listed beside the game's
  return look;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(screen_.display().empty()) << "Xvfb did not start";
    ASSERT_EQ(screen_.Look(), XSession::Untouched());
  }

  // Starts the game and waits for its window; the screen is then at 800 x 600.
  unsigned long StartGame() {
    EXPECT_TRUE(game_.Start(kGame));
    const std::optional<unsigned long> window = game_.WaitForMainWindow();
    EXPECT_TRUE(window.has_value()) << "no game window; the game said: " << Said();
    return window.value_or(0);
  }

  bool ScreenGivenBack() const {
    return WaitFor([&] { return screen_.Look() == XSession::Untouched(); }, 30s);
  }

  std::string Said() {
    game_.WaitForEnd();
    return game_.output().toStdString();
  }

  static const ControlPlaces& Places() {
    static const ControlPlaces places;
    return places;
  }

  XSession screen_;
  GameProcess game_{screen_};
};

class Endings : public ProgramTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, GiveTheScreenBackAndKeepTheCoins) {
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(Switched(screen_), Showing(800, 600, 0));
  const Player player(screen_, Places(), screen_.Geometry(window).topLeft());
  ASSERT_TRUE(player.PutCoinsIn());
  ASSERT_TRUE(player.PutCoinsIn());
  // The coins are kept as they come in, before any ending.
  ASSERT_TRUE(WaitFor([&] { return game_.Stored(1)["amountinvested"] == "30"; }, 30s));

  GetParam().end(screen_, game_, player, window);
  if (GetParam().clean) {
    EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  } else {
    EXPECT_TRUE(game_.WaitForEnd());
  }
  EXPECT_TRUE(ScreenGivenBack()) << ::testing::PrintToString(screen_.Look());

  const StoredRecord stored = game_.Stored(1);
  EXPECT_EQ(stored.at("bank"), "30");
  EXPECT_EQ(stored.at("amountinvested"), "30");
  EXPECT_EQ(stored.at("games"), "0");
  EXPECT_EQ(stored.at("reelspeed"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Program, Endings,
    EveryEnding(),
    [](const auto& row) { return std::string(row.param.name); });

struct Store {
  const char* name;
  StoredRecord before;  // empty: no store at all
  std::string caption;
  StoredRecord after;   // the keys to compare once the window is closed; one at least not stored before
  friend void PrintTo(const Store& row, std::ostream* out) { *out << row.name; }
};

class StartUp : public ProgramTest, public ::testing::WithParamInterface<Store> {};

TEST_P(StartUp, ReadsTheStoreAndWritesItBackAtClose) {
  if (!GetParam().before.empty()) game_.Store(1, GetParam().before);
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(screen_.Caption(window), GetParam().caption);
  screen_.AskToClose(window);
  ASSERT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  const StoredRecord stored = game_.Stored(1);
  for (const auto& [key, value] : GetParam().after) EXPECT_EQ(stored.count(key) ? stored.at(key) : "(none)", value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Program, StartUp,
    ::testing::Values(
        Store{"Empty", {}, "Current Player       ",
              {{"bank", "0"}, {"reelspeed", "1"}, {"games", "0"}, {"currentplayer", ""}}},
        Store{"SpeedZero", {{"reelspeed", "0"}, {"bank", "40"}}, "Current Player       ", {{"reelspeed", "1"}, {"bank", "40"}}},
        Store{"SpeedTen", {{"reelspeed", "10"}}, "Current Player       ", {{"reelspeed", "10"}, {"bank", "0"}}},
        Store{"NamedPlayer", {{"currentplayer", "ann Lee"}, {"bank", "250"}, {"games", "7"}, {"reelspeed", "3"}},
              "Current Player       ann Lee",
              {{"currentplayer", "ann Lee"}, {"bank", "250"}, {"games", "7"}, {"reelspeed", "3"}, {"winroll", "0"}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProgramTest, LargeFontsAreRefusedWithoutTouchingAnything) {
  ASSERT_TRUE(game_.Start(kGame, {{QStringLiteral("QT_FONT_DPI"), QStringLiteral("120")},
                                  {QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0")}}));
  const std::optional<unsigned long> box = screen_.WaitForWindow("               LARGE FONTS BEING USED !!!");
  ASSERT_TRUE(box.has_value()) << "no message; the game said: " << Said();
  EXPECT_FALSE(screen_.FindWindow("Current Player", false).has_value());
  EXPECT_EQ(screen_.Look(), XSession::Untouched());

  ASSERT_TRUE(screen_.FocusAndKey(*box, "Return"));
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  EXPECT_EQ(screen_.Look(), XSession::Untouched());
  EXPECT_FALSE(QFile::exists(game_.StoreFile()));
}

// The machine played by keyboard alone: Tab walks the buttons as a player reads them and the
// focused one shows its mark; Enter or a letter presses it, and the space bar repeats the bet.
TEST_F(ProgramTest, PlayedByKeyboardAlone) {
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  const QPoint corner = screen_.Geometry(window).topLeft();
  const Player player(screen_, Places(), corner);
  auto keys = [&](std::initializer_list<const char*> pressed) {
    for (const char* key : pressed)
      if (!screen_.FocusAndKey(window, key)) return false;
    return true;
  };
  auto look = [&](Control control) { return screen_.Grab(Places().Place(control).translated(corner)); };
  auto stored = [&](const char* key, const char* value) {
    return WaitFor([&] { return game_.Stored(1)[key] == value; }, 30s);
  };
  // The focus starts on "Bet 1"; the buttons it reaches below are seen unmarked first.
  const QImage play5 = look(Payline(3)), bet2 = look(Play(2)), line6 = look(Marker(6));

  // COINS is five Tabs on, then six from "Play 9", where a coin puts the focus.
  ASSERT_TRUE(keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Return"}));
  ASSERT_TRUE(stored("amountinvested", "15"));
  ASSERT_TRUE(keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"}));
  ASSERT_TRUE(stored("amountinvested", "30"));

  ASSERT_TRUE(keys({"shift+Tab", "shift+Tab"}));
  EXPECT_TRUE(WaitFor([&] { return look(Payline(3)) != play5; }, 30s)) << "no mark on Play 5";
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_TRUE(WaitFor([&] { return look(Marker(6)) != line6; }, 30s)) << "line 6 still lit";

  ASSERT_TRUE(keys({"Tab", "Tab", "Tab", "Tab"}));
  EXPECT_TRUE(WaitFor([&] { return look(Play(2)) != bet2; }, 30s)) << "no mark on Bet 2";
  ASSERT_TRUE(player.Spin([&] { return keys({"b"}); }));
  EXPECT_TRUE(stored("wager", "10")) << "five lines at two coins";
  ASSERT_TRUE(player.SpinWithSpaceBar());
  EXPECT_TRUE(stored("wager", "20"));

  screen_.AskToClose(window);
  ASSERT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  const StoredRecord record = game_.Stored(1);
  EXPECT_EQ(record.at("games"), "2");
  EXPECT_EQ(record.at("wager"), "20");
  EXPECT_EQ(std::stoi(record.at("bank")), 30 - 20 + std::stoi(record.at("total")));
}

// A second start on the same records, as the same user: had it played, each game would write
// back at its end the record it read at its start, and the later would wipe out the earlier.
class SecondStart : public ProgramTest {
 protected:
  // The window that has the keyboard is `window`, on top of every other, and `under` (when
  // given) comes right below it. Each look is taken afresh until it holds or the time is up:
  // the stack may be seen halfway through its change, or with a window that is just going.
  bool InFront(unsigned long window, unsigned long under = 0) const {
    return WaitFor([&] {
      const std::vector<unsigned long> stack = screen_.Stacking();
      return !stack.empty() && stack.back() == window && screen_.Focused() == window &&
             (under == 0 || (stack.size() >= 2 && stack[stack.size() - 2] == under));
    }, 30s);
  }

  GameProcess second_{screen_, game_};
};

TEST_F(SecondStart, ShowsTheRunningGameAndEndsWithoutTouchingItsRecord) {
  game_.Store(1, {{"bank", "5000"}, {"currentplayer", "ann"}});
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  const Player player(screen_, Places(), screen_.Geometry(window).topLeft());
  ASSERT_TRUE(player.PutCoinsIn());
  screen_.Cover(screen_.Geometry(window));
  ASSERT_NE(screen_.Focused(), window);

  ASSERT_TRUE(second_.Start(kGame));
  EXPECT_TRUE(second_.WaitForCleanEnd()) << second_.output().toStdString();
  EXPECT_TRUE(InFront(window)) << "focus on " << screen_.Focused();
  EXPECT_EQ(screen_.CountWindows("Current Player"), 1);
  EXPECT_EQ(Switched(screen_), Showing(800, 600, 0));
  ASSERT_TRUE(game_.Running());

  // The first game plays on, and its coins are what the records keep.
  ASSERT_TRUE(player.PutCoinsIn());
  screen_.AskToClose(window);
  ASSERT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  EXPECT_EQ(game_.Stored(1).at("bank"), "5030");
  EXPECT_TRUE(ScreenGivenBack());

  // Once it has ended, the records are free: the next start plays on what it saved.
  GameProcess third(screen_, game_);
  ASSERT_TRUE(third.Start(kGame));
  const std::optional<unsigned long> next = third.WaitForMainWindow();
  ASSERT_TRUE(next.has_value()) << third.output().toStdString();
  EXPECT_EQ(screen_.Caption(*next), "Current Player       ann");
  screen_.AskToClose(*next);
  ASSERT_TRUE(third.WaitForCleanEnd()) << third.output().toStdString();
  EXPECT_EQ(third.Stored(1).at("bank"), "5030");
}

TEST_F(SecondStart, ShowsAnOpenOptionsWindowOverTheGame) {
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  const Player player(screen_, Places(), screen_.Geometry(window).topLeft());
  ASSERT_TRUE(player.Choose(Widget::mnuplayer));
  const std::optional<unsigned long> options = screen_.WaitForWindow("Dezodi Options");
  ASSERT_TRUE(options.has_value());
  screen_.Cover(screen_.Geometry(window));

  // The game waits for the options window; were it raised over that window, the player
  // would face a game that takes no clicks and a window out of sight.
  ASSERT_TRUE(second_.Start(kGame));
  EXPECT_TRUE(second_.WaitForCleanEnd()) << second_.output().toStdString();
  EXPECT_TRUE(InFront(*options, window)) << ::testing::PrintToString(screen_.Stacking()) << " game " << window;

  ASSERT_TRUE(screen_.Click(screen_.Geometry(*options).topLeft() + ControlPlaces::CloseOptions()));
  ASSERT_TRUE(screen_.WaitUntilGone("Dezodi Options"));
  screen_.AskToClose(window);
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
}

TEST_F(SecondStart, WhileTheFontMessageWaitsShowsItAndTouchesNothing) {
  ASSERT_TRUE(game_.Start(kGame, {{QStringLiteral("QT_FONT_DPI"), QStringLiteral("120")},
                                  {QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0")}}));
  const std::string title = "               LARGE FONTS BEING USED !!!";
  const std::optional<unsigned long> box = screen_.WaitForWindow(title);
  ASSERT_TRUE(box.has_value()) << "no message; the game said: " << Said();
  screen_.Cover(screen_.Geometry(*box));

  // At 96 pixels per inch a start of its own would switch the screen and show the game.
  ASSERT_TRUE(second_.Start(kGame));
  EXPECT_TRUE(second_.WaitForCleanEnd()) << second_.output().toStdString();
  EXPECT_TRUE(InFront(*box));
  EXPECT_EQ(screen_.CountWindows(title), 1);
  EXPECT_EQ(screen_.CountWindows("Current Player"), 0);
  EXPECT_EQ(screen_.Look(), XSession::Untouched());

  ASSERT_TRUE(screen_.FocusAndKey(*box, "Return"));
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  EXPECT_FALSE(QFile::exists(game_.StoreFile()));
}

TEST_F(SecondStart, AfterAKilledGamePlaysAndAnswersTheNextStart) {
  game_.Store(1, {{"bank", "700"}});
  ASSERT_NE(StartGame(), 0u);
  game_.Signal(SIGKILL);
  ASSERT_TRUE(game_.WaitForEnd());
  ASSERT_TRUE(ScreenGivenBack());

  // The killed game's lock went with it; the socket file it left is cleared by the next.
  ASSERT_TRUE(second_.Start(kGame));
  const std::optional<unsigned long> window = second_.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << "no game window; the game said: " << second_.output().toStdString();
  screen_.Cover(screen_.Geometry(*window));
  GameProcess third(screen_, game_);
  ASSERT_TRUE(third.Start(kGame));
  EXPECT_TRUE(third.WaitForCleanEnd()) << third.output().toStdString();
  EXPECT_TRUE(InFront(*window));

  screen_.AskToClose(*window);
  ASSERT_TRUE(second_.WaitForCleanEnd()) << second_.output().toStdString();
  EXPECT_EQ(second_.Stored(1).at("bank"), "700");
}

TEST_F(SecondStart, WaitsWhileTheRecordsAreHeldWithoutAnAnswerAndPlaysOnceFree) {
  // A holder of the lock that does not answer: a game busy ending, or one whose socket failed.
  QDir().mkpath(game_.ConfigFolder() + QStringLiteral("/varlo"));
  QProcess holder;
  holder.start(QStringLiteral("flock"), {game_.ConfigFolder() + QStringLiteral("/varlo/rare.running"),
                                         QStringLiteral("-c"), QStringLiteral("echo held; sleep 5")});
  ASSERT_TRUE(holder.waitForReadyRead(30000));

  ASSERT_TRUE(game_.Start(kGame));
  EXPECT_FALSE(screen_.WaitForWindow("Current Player", false, 3s).has_value());
  EXPECT_TRUE(game_.Running());
  EXPECT_EQ(screen_.Look(), XSession::Untouched());

  ASSERT_TRUE(holder.waitForFinished(30000));
  const std::optional<unsigned long> window = game_.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << "no game window; the game said: " << Said();
  screen_.AskToClose(*window);
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
}

// A running game that cannot answer, stopped as a debugger or a job control stop leaves it: the
// later start gives up within 10 s of being launched, showing nothing, and the game, once going
// again, plays on.
TEST_F(SecondStart, EndsWithinTenSecondsWhenTheRunningGameIsStopped) {
  const unsigned long window = StartGame();
  ASSERT_NE(window, 0u);
  game_.Signal(SIGSTOP);
  QElapsedTimer took;
  took.start();
  const bool started = second_.Start(kGame);
  const bool ended = started && second_.WaitForCleanEnd();
  const qint64 ms = took.elapsed();
  game_.Signal(SIGCONT);
  ASSERT_TRUE(started);
  EXPECT_TRUE(ended) << second_.output().toStdString();
  EXPECT_LT(ms, 10000) << "the later start took " << ms << " ms";
  std::printf("the later start ended %lld ms after its launch\n", static_cast<long long>(ms));
  EXPECT_EQ(screen_.CountWindows("Current Player"), 1);

  screen_.AskToClose(window);
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
}

// How the player put the running game out of sight before starting it again.
struct PutAway {
  const char* name;
  std::function<void(const XSession&, unsigned long game)> away;
  friend void PrintTo(const PutAway& row, std::ostream* out) { *out << row.name; }
};

class SecondStartUnderAWindowManager : public SecondStart, public ::testing::WithParamInterface<PutAway> {};

TEST_P(SecondStartUnderAWindowManager, BringsTheGameBack) {
  ASSERT_TRUE(screen_.StartWindowManager());
  ASSERT_TRUE(game_.Start(kGame));
  unsigned long window = 0;
  ASSERT_TRUE(WaitFor([&] {
    window = screen_.ActiveWindow();
    return window != 0 && screen_.Caption(window).rfind(GameProcess::kCaption, 0) == 0;
  }, 30s)) << "no active game window; the game said: " << Said();
  GetParam().away(screen_, window);
  ASSERT_TRUE(WaitFor([&] { return screen_.ActiveWindow() != window; }, 30s));

  // The window manager decides; the game asks it with a time it takes as the player's.
  ASSERT_TRUE(second_.Start(kGame));
  EXPECT_TRUE(second_.WaitForCleanEnd()) << second_.output().toStdString();
  EXPECT_TRUE(WaitFor([&] { return screen_.Viewable(window) && screen_.ActiveWindow() == window; }, 30s));

  screen_.AskToClose(window);
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Program, SecondStartUnderAWindowManager,
    ::testing::Values(PutAway{"Minimised", [](const XSession& screen, unsigned long game) { screen.Minimize(game); }},
                      PutAway{"BehindAnother", [](const XSession& screen, unsigned long) {
                                screen.Activate(screen.Cover({0, 0, 1000, 800}));
                              }}),
    [](const auto& row) { return std::string(row.param.name); });

// The game under a window manager (openbox), with the frames it draws around each window.
class UnderAWindowManager : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(screen_.StartWindowManager());
  }

  // Starts the game and waits for its main window with a frame in the screen's corner.
  unsigned long StartFramed() {
    EXPECT_TRUE(game_.Start(kGame));
    const std::optional<unsigned long> window = screen_.WaitForManaged(GameProcess::kCaption);
    EXPECT_TRUE(window.has_value()) << "no game window; the game said: " << Said();
    if (!window) return 0;
    EXPECT_TRUE(InTheCorner(*window)) << Print(screen_.FrameGeometry(*window)) << " around "
                                      << Print(screen_.Geometry(*window));
    return *window;
  }

  // The window manager has drawn the frame, and its top-left corner is the screen's.
  bool InTheCorner(unsigned long window) const {
    return WaitFor([&] {
      const QRect frame = screen_.FrameGeometry(window);
      return frame != screen_.Geometry(window) && frame.topLeft() == QPoint(0, 0);
    }, 30s);
  }

  // What the window manager has done with a click is seen once it has acted on a request
  // sent after it: the player's turn to another window.
  void LetTheWindowManagerCatchUp() const {
    const unsigned long other = screen_.Cover({700, 550, 40, 30});
    screen_.Activate(other);
    ASSERT_TRUE(WaitFor([&] { return screen_.ActiveWindow() == other; }, 30s));
  }

  static std::string Print(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + (r.x() < 0 ? "" : "+") +
           std::to_string(r.x()) + (r.y() < 0 ? "" : "+") + std::to_string(r.y());
  }
};

TEST_F(UnderAWindowManager, TheMainWindowsTitleBarAndCloseBoxAreOnTheScreen) {
  const unsigned long window = StartFramed();
  ASSERT_NE(window, 0u);
  const QRect frame = screen_.FrameGeometry(window);
  const QRect client = screen_.Geometry(window);
  std::printf("main window: frame %s, client area %s\n", Print(frame).c_str(), Print(client).c_str());
  EXPECT_EQ(client.size(), Places().window());
  // The title bar lies above the client area, inside the 800 x 600 screen the game asked for.
  EXPECT_GT(client.top(), frame.top());
  EXPECT_TRUE(QRect(0, 0, 800, 600).contains(frame)) << Print(frame);

  // The close box sits at the title bar's right end; the player's click there ends the game.
  const QPoint closeBox(frame.right() - (client.top() - frame.top()) / 2, frame.top() + (client.top() - frame.top()) / 2);
  ASSERT_TRUE(screen_.Click(closeBox));
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
  EXPECT_TRUE(ScreenGivenBack());
}

struct MenuWindowCase {
  const char* name;
  Widget entry;
  std::string caption;
  friend void PrintTo(const MenuWindowCase& row, std::ostream* out) { *out << row.name; }
};

class MenuWindowUnderAWindowManager : public UnderAWindowManager,
                                      public ::testing::WithParamInterface<MenuWindowCase> {};

TEST_P(MenuWindowUnderAWindowManager, StaysAboveTheGreyedCabinetWhenTheCabinetIsClicked) {
  const unsigned long window = StartFramed();
  ASSERT_NE(window, 0u);
  const Player player(screen_, Places(), screen_.Geometry(window).topLeft());
  ASSERT_TRUE(player.Choose(GetParam().entry));
  const std::optional<unsigned long> menu = screen_.WaitForManaged(GetParam().caption);
  ASSERT_TRUE(menu.has_value());
  EXPECT_TRUE(InTheCorner(*menu)) << Print(screen_.FrameGeometry(*menu));

  // A corner of the cabinet that the menu window leaves in sight.
  const QPoint cabinet = screen_.Geometry(window).bottomRight() - QPoint(1, 1);
  ASSERT_FALSE(screen_.FrameGeometry(*menu).contains(cabinet));
  ASSERT_TRUE(screen_.Click(cabinet));
  LetTheWindowManagerCatchUp();
  const std::vector<unsigned long> stack = screen_.ManagedStacking();
  const auto at = [&](unsigned long w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
  EXPECT_GT(at(*menu), at(window)) << "the cabinet was raised over " << GetParam().caption;

  screen_.AskToClose(*menu);
  ASSERT_TRUE(WaitFor([&] { return !screen_.Viewable(*menu); }, 30s));
  screen_.AskToClose(window);
  EXPECT_TRUE(game_.WaitForCleanEnd()) << game_.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Program, MenuWindowUnderAWindowManager,
    ::testing::Values(MenuWindowCase{"Options", Widget::mnuplayer, "Dezodi Options"},
                      MenuWindowCase{"Paytable", Widget::mnuptble, "PAYTABLE"},
                      MenuWindowCase{"About", Widget::mnuvarloabout, "About slot_varlo"},
                      MenuWindowCase{"History", Widget::mnuhistory, "History"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SecondStart, TwoStartsAtOnceMakeOneGame) {
  ASSERT_TRUE(game_.Start(kGame));
  ASSERT_TRUE(second_.Start(kGame));
  // One of them ends by itself; the other is the game.
  ASSERT_TRUE(WaitFor([&] { return !game_.Running() || !second_.Running(); }, 60s));
  GameProcess& ended = game_.Running() ? second_ : game_;
  GameProcess& playing = game_.Running() ? game_ : second_;
  EXPECT_TRUE(ended.WaitForCleanEnd()) << ended.output().toStdString();
  const std::optional<unsigned long> window = playing.WaitForMainWindow();
  ASSERT_TRUE(window.has_value()) << playing.output().toStdString();
  EXPECT_EQ(screen_.CountWindows("Current Player"), 1);
  EXPECT_TRUE(playing.Running());
  screen_.AskToClose(*window);
  EXPECT_TRUE(playing.WaitForCleanEnd()) << playing.output().toStdString();
  EXPECT_TRUE(ScreenGivenBack());
}

}  // namespace
}  // namespace varlo::testing
