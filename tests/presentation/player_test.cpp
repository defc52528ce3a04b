// A player at the window: coins in, lines chosen, paid spins with the mouse,
// and what the meters, markers and reels show afterwards.
#include <QTest>

#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

// Each test builds its own Player, so every game starts up fresh on an empty record store, with no
// real pauses and a silent sound player that lists what it is asked.
class PlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAsAFreshPlayerFindsIt() {
    Player player;
    QVERIFY(player.Exposed());
    QCOMPARE(player.window->windowTitle(), QStringLiteral("Current Player       "));
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("0"));
    QCOMPARE(player.Caption({Widget::Lblcredit}), QStringLiteral("$ 0"));
    QCOMPARE(player.window->focusWidget(), player[Play(1)]);
    for (int line = 1; line <= 9; ++line) {
      QCOMPARE(player.PictureOf(Marker(line)), QStringLiteral("imglinmarks(%1)").arg(line));
      QCOMPARE(player.PictureOf(Marker(line + 9)), QStringLiteral("imglinmarks(%1)").arg(line));
    }
    // Starting up asks for this one sound; later tests compare against lists that begin with it.
    QCOMPARE(player.sounds.asked, QStringList{"sound102"});
  }

  void coinsGoIntoTheCredit() {
    Player player;
    player.PutCoins(1);
    // One coin is 15 credits and a credit is a cent: 7 coins make 105 credits, shown as $ 1.05.
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("15"));
    QCOMPARE(player.Caption({Widget::Lblcredit}), QStringLiteral("$ 0.15"));
    player.PutCoins(6);
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("105"));
    QCOMPARE(player.Caption({Widget::Lblcredit}), QStringLiteral("$ 1.05"));
    QCOMPARE(player.window->focusWidget(), player[Payline(5)]);
  }

  void paidSpinShowsItsOutcome_data() {
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<int>("bet");
    QTest::addColumn<QString>("win");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("dollars");
    QTest::addColumn<QStringList>("sounds");
    const QStringList clicks = {"sound106", "sound107", "sound107", "sound107", "sound107", "sound107"};
    // Seven coins give 105 credits and one a line on 9 lines costs 9, so a loss leaves 96; a win
    // of 5 brings it to 101.
    QTest::newRow("no win") << QList<int>{1, 1, 21, 18, 1} << 1 << "No Win" << "96" << "$ 0.96" << clicks;
    QTest::newRow("5 on line 1") << QList<int>{1, 1, 10, 9, 10} << 1 << "5" << "101" << "$ 1.01"
                                 << clicks + QStringList{"sound101"};
    // At 2 a line the spin costs 18: 105 - 18 = 87, plus the win of 20 gives 107.
    QTest::newRow("lines 3 and 7 at 2 a line") << QList<int>{8, 14, 10, 12, 13} << 2 << "20" << "107" << "$ 1.07"
                                               << clicks + QStringList{"sound101"};
  }
  void paidSpinShowsItsOutcome() {
    QFETCH(QList<int>, stops);
    QFETCH(int, bet);
    QFETCH(QString, win);
    QFETCH(QString, credit);
    QFETCH(QString, dollars);
    QFETCH(QStringList, sounds);
    Player player;
    player.PutCoins(7);
    // Spin clears the recorded sounds, so only the sounds of this spin are compared below.
    player.Spin(bet, {stops[0], stops[1], stops[2], stops[3], stops[4]});
    // Both the five stops and the keep draw have been used up: the spin took exactly the draws
    // scripted for it.
    QCOMPARE(player.random.Left(), size_t{0});
    QCOMPARE(player.sounds.asked, sounds);
    // The last bet meter shows the whole stake over all 9 lines, 9 times the bet per line.
    QCOMPARE(player.Caption({Widget::LABLAST}), QString::number(9 * bet));
    QCOMPARE(player.Caption({Widget::PANELBANK}), credit);
    // The win meter counts up on its timer; the credit in dollars follows when it is done.
    QTRY_COMPARE(player.Caption({Widget::LABWIN}), win);
    QTRY_COMPARE(player.Caption({Widget::Lblcredit}), dollars);
    for (int k = 1; k <= 5; ++k) QVERIFY(player[Play(k)]->isEnabled());
    QVERIFY(player[{Widget::COINSIN}]->isEnabled());
  }

  void betBeyondTheCreditIsRefusedWithThePanel() {
    Player player;
    QVERIFY(player.Exposed());
    player.Click(Play(1));
    QVERIFY(player[{Widget::SSPanel1}]->isVisible());
    // mid(1) skips the start-up sound, and no filmed frames means the reels never moved.
    QCOMPARE(player.sounds.asked.mid(1), (QStringList{"sound106", "sound109"}));
    QVERIFY(player.face->frames.empty());
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("0"));
    player.PutCoins(1);
    // A single coin is enough credit for the bet, and the refusal panel goes away.
    QVERIFY(!player[{Widget::SSPanel1}]->isVisible());
  }

  void lineButtonsLightTheirMarkers_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("lines");
    QTest::newRow("Play 1") << 1 << 1;
    QTest::newRow("Play 3") << 2 << 3;
    QTest::newRow("Play 7") << 4 << 7;
    QTest::newRow("Play 9") << 5 << 9;
  }
  void lineButtonsLightTheirMarkers() {
    QFETCH(int, button);
    QFETCH(int, lines);
    Player player;
    player.Click(Payline(button));
    QCOMPARE(player.state().lines, lines);
    for (int line = 1; line <= 9; ++line) {
      // Lit lines show the marker's own picture; the others show the picture numbered 9 higher.
      // With Play 3, markers 4 to 9 show pictures 13 to 18.
      const QString shown = QStringLiteral("imglinmarks(%1)").arg(line <= lines ? line : line + 9);
      QCOMPARE(player.PictureOf(Marker(line)), shown);
      QCOMPARE(player.PictureOf(Marker(line + 9)), shown);
    }
    // Choosing lines asks for no sound: only the start-up sound is listed.
    QCOMPARE(player.sounds.asked, QStringList{"sound102"});
    QVERIFY(player.face->frames.empty());
  }

  void stripsComeToRestAtTheirStops_data() {
    QTest::addColumn<QList<int>>("stops");
    QTest::newRow("first stops") << QList<int>{1, 1, 21, 18, 1};
    QTest::newRow("last stop everywhere") << QList<int>{22, 22, 22, 22, 22};
    QTest::newRow("first stop everywhere") << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("mixed") << QList<int>{17, 20, 4, 17, 13};
  }
  void stripsComeToRestAtTheirStops() {
    QFETCH(QList<int>, stops);
    Player player;
    player.PutCoins(7);
    player.Spin(1, {stops[0], stops[1], stops[2], stops[3], stops[4]});
    for (int reel = 1; reel <= kReels; ++reel) {
      QCOMPARE(player.state().reelstop[reel], stops[reel - 1]);
      // Strip tops are 100 pixels a stop, so stop 22 leaves the strip at -2200.
      QCOMPARE(player.face->StripTop(reel), -100 * stops[reel - 1]);
    }
    // FilmedFace counts a move as unpainted when the strip got no paint event during the move, so
    // every step of the spin had to be drawn.
    QCOMPARE(player.face->unpaintedMoves, 0);
  }

  void menuCreditsAndCollects() {
    Player player;
    player.window->MenuEntry(Widget::mnuquickcredit)->trigger();
    // The quick credit gives 5000 credits, shown as $ 50.
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("5000"));
    QCOMPARE(player.Caption({Widget::Lblcredit}), QStringLiteral("$ 50"));
    player.window->MenuEntry(Widget::mnuzerocredit)->trigger();
    QCOMPARE(player.Caption({Widget::PANELBANK}), QStringLiteral("0"));
    // After the start-up sound, "stop" and "sound106" are the only sounds asked for across both
    // menu entries.
    QCOMPARE(player.sounds.asked, (QStringList{"sound102", "stop", "sound106"}));
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::PlayerTest)
#include "player_test.moc"
