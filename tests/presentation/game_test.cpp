// The game as a player meets it: start-up on the records the store holds, the
// keyboard, the double-up through the real buttons, the menu's guards, and the
// money in play when the game ends.
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "core/cards.h"
#include "presentation/twips.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

PlayerRecord Record(std::initializer_list<std::pair<RecordKey, const char*>> values) {
  PlayerRecord record;
  for (const auto& [key, text] : values) record[key] = text;
  return record;
}

// Ends the game by its close box and lets the ending run to its save.
void CloseAndWait(Player& player) {
  QSignalSpy ended(player.game.get(), &Game::Ended);
  player.window->close();
  QTRY_COMPARE(ended.count(), 1);
}

// A key as the player's keyboard gives it: to the control with the focus, or to
// the window when none has it.
void Press(Player& player, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focused = player.window->focusWidget();
  QTest::keyClick(focused ? focused : player.window, key, modifiers);
}

QString Focused(const Player& player) {
  const QWidget* focused = player.window->focusWidget();
  return focused ? focused->objectName() : QString();
}

// The controls the focus visits, one Tab (or Shift+Tab) at a time.
QStringList Walk(Player& player, int presses, bool back = false) {
  QStringList visited;
  for (int i = 0; i < presses; ++i) {
    Press(player, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    visited << Focused(player);
  }
  return visited;
}

}  // namespace

class GameTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpTakesSlotOne_data() {
    QTest::addColumn<PlayerRecord>("record");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<int>("reelspeed");
    QTest::addColumn<int>("winroll");
    QTest::newRow("empty store") << PlayerRecord{} << "Current Player       " << "0" << 1 << 0;
    QTest::newRow("speed 0") << Record({{RecordKey::reelspeed, "0"}, {RecordKey::bank, "1500"}, {RecordKey::currentplayer, "Ann"}})
                             << "Current Player       Ann" << "1500" << 1 << 0;
    QTest::newRow("speed 10") << Record({{RecordKey::reelspeed, "10"}, {RecordKey::winroll, "1"}, {RecordKey::bank, "15"}})
                              << "Current Player       " << "15" << 10 << 1;
  }

  void startUpTakesSlotOne() {
    QFETCH(PlayerRecord, record);
    QFETCH(QString, caption);
    QFETCH(QString, credit);
    QFETCH(int, reelspeed);
    QFETCH(int, winroll);
    Player player({{1, record}, {2, Record({{RecordKey::bank, "999"}})}});
    QCOMPARE(player.window->windowTitle(), caption);
    QCOMPARE(player.Caption({Widget::PANELBANK}), credit);
    QCOMPARE(player.state().reelspeed, reelspeed);
    QCOMPARE(player.state().winroll, winroll);
    QCOMPARE(player.state().lines, 9);
    QCOMPARE(player.display.asked, QStringList{QStringLiteral("800x600")});
    QCOMPARE(player.sounds.asked.last(), QStringLiteral("sound102"));
    QCOMPARE(player.window->pos(), QPoint(0, 0));

    // The first run writes the record whole at the end, the speed raised to 1.
    CloseAndWait(player);
    QCOMPARE(player.display.asked.last(), QStringLiteral("restore"));
    const PlayerRecord saved = player.store.records[1];
    QCOMPARE(QString::fromStdString(saved[RecordKey::bank]), credit);
    QCOMPARE(QString::fromStdString(saved[RecordKey::reelspeed]), QString::number(reelspeed));
    QCOMPARE(player.store.records[2][RecordKey::bank], std::string("999"));
  }

  void spaceBarHeldThroughASpinPlaysOneRound() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 21, 18, 1});  // the mouse chooses the bet
    QCOMPARE(player.state().games, 1);
    // The space bar repeats it; the key held down keeps arriving at every event point.
    int pressesInside = 0;
    player.face->onEvents = [&] {
      if (player.machine().phase() != Phase::Round) return;
      ++pressesInside;
      QTest::keyClick(player.window, Qt::Key_Space);
      QTest::keyClick(player.window, Qt::Key_A);
    };
    player.random.Stops({1, 1, 21, 18, 1}).Keep(1);
    QTest::keyClick(player.window, Qt::Key_Space);
    QVERIFY(pressesInside > 0);
    QCOMPARE(player.state().games, 2);
    QCOMPARE(player.state().keycount, 0);
    QCOMPARE(player.random.Left(), size_t{0});
  }

  // Tab and Shift+Tab walk the cabinet's buttons that may be pressed now, as a
  // player reads them, and round again; they are no keys of the machine's, so
  // even with the credit short of the bet they warn of nothing.
  void tabWalksTheButtonsInReadingOrder() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});  // a win, so DOUBLE UP is lit
    QVERIFY(player[{Widget::doublebutton}]->isEnabled());
    player.state().bank = 1;
    player.sounds.asked.clear();
    player[Payline(1)]->setFocus();
    const QStringList forward = {"payline(2)", "payline(3)", "payline(4)", "payline(5)", "play(1)", "play(2)",
                                 "play(3)", "play(4)", "play(5)", "COINSIN", "doublebutton", "payline(1)"};
    QCOMPARE(Walk(player, 12), forward);
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward << "payline(1)";
    QCOMPARE(Walk(player, 12, true), backward);
    QCOMPARE(player.sounds.asked, QStringList());
    QVERIFY(!player[{Widget::SSPanel1}]->isVisible());
    QCOMPARE(player.state().keycount, 0);
  }

  // Any key but the space bar presses the focused button: Enter on "Play 5"
  // chooses five lines, a letter on "Bet 2" spins at two coins a line; the
  // space bar then repeats that bet wherever the focus is. The focus stays
  // where the player put it through the spin that greyed its button.
  void aKeyPressesTheFocusedButton() {
    Player player;
    player.PutCoins(2);
    QCOMPARE(Focused(player), QStringLiteral("payline(5)"));
    QCOMPARE(Walk(player, 2, true), QStringList({"payline(4)", "payline(3)"}));
    Press(player, Qt::Key_Return);
    QCOMPARE(player.state().lines, 5);
    QCOMPARE(player.state().games, 0);
    QCOMPARE(player.PictureOf(Marker(6)), QStringLiteral("imglinmarks(15)"));

    QCOMPARE(Walk(player, 4), QStringList({"payline(4)", "payline(5)", "play(1)", "play(2)"}));
    player.random.Stops({1, 1, 21, 18, 1}).Keep(1);
    Press(player, Qt::Key_B);
    QCOMPARE(player.state().games, 1);
    QCOMPARE(player.state().betperline, 2);
    QCOMPARE(player.state().wager, 10);
    QCOMPARE(player.state().keycount, 0);
    QCOMPARE(Focused(player), QStringLiteral("play(2)"));

    player[Payline(1)]->setFocus();
    player.random.Stops({1, 1, 21, 18, 1}).Keep(1);
    Press(player, Qt::Key_Space);
    QCOMPARE(Focused(player), QStringLiteral("payline(1)"));
    QCOMPARE(player.state().games, 2);
    QCOMPARE(player.state().lines, 5);
    QCOMPARE(player.state().wager, 20);
    QCOMPARE(player.random.Left(), size_t{0});
  }

  // Once the keyboard has opened the gamble, Tab walks the panel's buttons
  // alone; the machine's keys stay off, whatever the focus, and only Return
  // pressed afresh presses the focused button: a guess, then TAKE WIN.
  void inTheGambleTabWalksThePanelAndKeysStayOff() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    const int32_t win = player.state().spinwin;
    player[{Widget::doublebutton}]->setFocus();
    Press(player, Qt::Key_Return);
    QCOMPARE(player.machine().phase(), Phase::Gambling);
    QCOMPARE(player.state().atrisk, win);
    QCOMPARE(Focused(player), QStringLiteral("suitbet(1)"));
    QCOMPARE(Walk(player, 7), QStringList({"suitbet(2)", "suitbet(3)", "suitbet(4)", "betred", "cancelbet",
                                           "betblack", "suitbet(1)"}));
    QCOMPARE(Walk(player, 1, true), QStringList({"betblack"}));
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_R})
      for (Control control : {Control{Widget::betred}, Control{Widget::cancelbet}, Control{Widget::suitbet, 2}}) {
        player[control]->setFocus();
        Press(player, key);
      }
    // Return held down from DOUBLE UP repeats: a repeated press guesses nothing.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(player.window->focusWidget(), &held);
    QCOMPARE(player.machine().phase(), Phase::Gambling);
    QCOMPARE(player.state().atrisk, win);
    QCOMPARE(player.random.Left(), size_t{0});

    player.random.Value(ScriptedRandom::Outcome(1, kCards));  // a heart: red is right
    player[{Widget::betred}]->setFocus();
    Press(player, Qt::Key_Return);
    QCOMPARE(player.state().atrisk, 2 * win);
    const int32_t bank = player.state().bank;
    player[{Widget::cancelbet}]->setFocus();
    Press(player, Qt::Key_Return);
    QCOMPARE(player.machine().phase(), Phase::Idle);
    QCOMPARE(player.state().bank, bank + 2 * win);
  }

  // With the credit short of the bet every key only warns; the menu bar, taken by Alt, still
  // walks by its arrows and chooses by Return, so a player at the keyboard can put credit in.
  void theMenuBarTakesTheKeyboardWhileTheCreditIsShort() {
    Player player;
    player.state().lines = 9;
    player.state().betperline = 1;
    player.state().bank = 0;
    Press(player, Qt::Key_Alt);
    QCOMPARE(player.window->focusWidget(), static_cast<QWidget*>(player.window->menuBar()));
    // From "exit" to "Quick Credit".
    for (int entry = 0; entry < 5; ++entry) Press(player, Qt::Key_Right);
    Press(player, Qt::Key_Return);
    QCOMPARE(player.state().bank, 5000);
    QVERIFY(!player[{Widget::SSPanel1}]->isVisible());
    QVERIFY(player.machine().phase() == Phase::Idle);
  }

  void spaceBarAtTheFeaturesEndWaitsForTheTakeWin() {
    Player player;
    player.PutCoins(2);
    player.state().wager = 100000;
    player.state().betperline = 1;
    player.state().featuretotal = 0;
    player.random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({1, 1, 1});
    QTest::keyClick(player.window, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(player.machine().phase(), Phase::FeatureWon, 20000);
    const int32_t won = player.state().featuretotal;
    QVERIFY(won > 0);
    // Whatever the machine's keys do now, nothing plays and the feature's win stays,
    // even with the focus on the take win button; Return there takes it.
    QTest::keyClick(player.window, Qt::Key_Space);
    QTest::keyClick(player.window, Qt::Key_Space);
    player[{Widget::takewin}]->setFocus();
    QCOMPARE(Focused(player), QStringLiteral("takewin"));
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_T}) Press(player, key);
    QCOMPARE(player.state().featuretotal, won);
    QCOMPARE(player.random.Left(), size_t{0});
    const int32_t bank = player.state().bank;
    Press(player, Qt::Key_Return);
    QCOMPARE(player.machine().phase(), Phase::Idle);
    QCOMPARE(player.state().bank, bank + won);
  }

  void keysBeforeAnyBetOnlyCount() {
    Player player;
    player.PutCoins(1);
    QTest::keyClick(player.window, Qt::Key_Space);
    QCOMPARE(player.state().keycount, 1);
    QCOMPARE(player.state().games, 0);
    // The focused play button does not take the space for a click of its own.
    QTest::keyClick(player.window->focusWidget(), Qt::Key_Space);
    QCOMPARE(player.state().games, 0);
  }

  // Enter, Escape and Backspace make characters too: with the credit short of the bet they warn like any key.
  void everyCharacterKeyChecksTheCredit_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("a letter") << int(Qt::Key_A);
  }

  void everyCharacterKeyChecksTheCredit() {
    QFETCH(int, key);
    Player player;
    player.PutCoins(1);
    player.state().betperline = 2;  // nine lines at 2: 18 coins, 15 in the credit
    player.sounds.asked.clear();
    QTest::keyClick(player.window, static_cast<Qt::Key>(key));
    QCOMPARE(player.sounds.asked, QStringList{QStringLiteral("sound109")});
    QVERIFY(player[{Widget::SSPanel1}]->isVisible());
    QCOMPARE(player.state().games, 0);
  }

  // While a menu window is open over the machine, neither the space bar nor the
  // play buttons start a round, whatever reaches the main window; the feature
  // cannot start under it either. Once the window has closed the same press plays.
  void noRoundUnderAMenuWindow_data() {
    QTest::addColumn<int>("entry");
    QTest::newRow("Options") << int(Widget::mnuplayer);
    QTest::newRow("Paytable") << int(Widget::mnuptble);
    QTest::newRow("about") << int(Widget::mnuvarloabout);
  }

  void noRoundUnderAMenuWindow() {
    QFETCH(int, entry);
    Player player;
    player.PutCoins(4);
    player.state().wager = 100000;  // the return cap lets the feature's trigger stand
    player.Spin(1, {1, 2, 3, 4, 5});
    const int32_t bank = player.state().bank;
    player.window->MenuEntry(static_cast<Widget>(entry))->trigger();
    QCOMPARE(player.machine().phase(), Phase::Menu);
    QWidget* opened = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != player.window && top->isVisible()) opened = top;
    QVERIFY(opened);

    player.random.Stops({1, 9, 1, 1, 1});  // Hearts on reels 1 and 2, if a spin ever ran
    for (int press = 0; press < 4; ++press) QTest::keyClick(player.window, Qt::Key_Space);
    player.machine().PressPlay(1);
    QCOMPARE(player.state().games, 1);
    QCOMPARE(player.state().bank, bank);
    QCOMPARE(player.random.Left(), size_t{5});

    opened->close();
    QTRY_COMPARE(player.machine().phase(), Phase::Idle);
    QVERIFY(player.window->isEnabled());
    QTest::keyClick(player.window, Qt::Key_Space);
    QCOMPARE(player.state().games, 2);
    QCOMPARE(player.machine().phase(), Phase::FreeSpins);
  }

  void doubleUpThroughTheButtons() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    const int32_t win = player.state().spinwin;
    QVERIFY(win > 0);
    QVERIFY(player[{Widget::doublebutton}]->isEnabled());
    player.Click({Widget::doublebutton});
    QVERIFY(player[{Widget::pandouble}]->isVisible());
    QCOMPARE(player.Caption({Widget::risklab}), QStringLiteral("At Risk  %1").arg(win));
    QCOMPARE(player.Caption({Widget::lblblackred}), QStringLiteral("Black/Red Win = %1").arg(2 * win));
    // The menu's windows stay shut while the stake is at risk.
    player.window->MenuEntry(Widget::mnuplayer)->trigger();
    player.window->MenuEntry(Widget::mnuptble)->trigger();
    QVERIFY(player.window->isEnabled());
    player.random.Value(ScriptedRandom::Outcome(1, kCards));  // a red card
    player.Click({Widget::betred});
    QCOMPARE(player.state().atrisk, 2 * win);
    QVERIFY(player[{Widget::gamblewin}]->isVisible());
    QCOMPARE(player[{Widget::gamblewin}]->pos(), TwipsPoint(700, 5000));
    const int32_t bank = player.state().bank;
    player.Click({Widget::cancelbet});
    QCOMPARE(player.state().bank, bank + 2 * win);
    QVERIFY(!player[{Widget::pandouble}]->isVisible());
    QCOMPARE(player.random.Left(), size_t{0});
  }

  void endingSavesTheMoneyInPlay_data() {
    QTest::addColumn<bool>("feature");
    QTest::newRow("stake at risk") << false;
    QTest::newRow("feature's win not taken") << true;
  }

  void endingSavesTheMoneyInPlay() {
    QFETCH(bool, feature);
    Player player;
    player.PutCoins(2);
    int32_t inPlay = 0;
    if (feature) {
      player.state().wager = 100000;
      player.Spin(1, {1, 9, 1, 1, 1}, false);
      QCOMPARE(player.machine().phase(), Phase::FreeSpins);
      inPlay = player.state().featuretotal;
    } else {
      player.Spin(1, {1, 1, 10, 9, 10});
      player.Click({Widget::doublebutton});
      QCOMPARE(player.machine().phase(), Phase::Gambling);
      inPlay = player.state().atrisk;
    }
    QVERIFY(inPlay > 0);
    const int32_t bank = player.state().bank;
    CloseAndWait(player);
    QCOMPARE(player.store.records[1][RecordKey::bank], std::to_string(bank + inPlay));
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::GameTest)
#include "game_test.moc"
