// Every close request ends the game, from any moment of a round, the feature
// or its win count, and the clocks keep their rhythm however long a tick takes.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

using Moment = std::function<bool(Player&)>;

class EndingTest : public QObject {
  Q_OBJECT

 private:
  // Plays a paid spin, or the whole Heart feature, from the event loop and
  // closes the window the first time `when` holds at a pause, an event point or
  // a clock's tick. Returns what the program's event loop ended with.
  static int PlayAndCloseAt(Player& player, bool feature, const Moment& when, const std::function<void()>& close) {
    bool closed = false;
    auto check = [&] {
      if (closed || !when(player)) return;
      closed = true;
      close();
    };
    player.face->onSleep = check;
    player.face->onEvents = check;
    QObject::connect(player.face, &WidgetFace::Ticked, player.face, [&](Timer) { check(); });
    QObject::connect(player.game.get(), &Game::Ended, qApp, [] { QCoreApplication::exit(0); });
    player.PutCoins(10);
    if (feature) {
      player.state().wager = 100000;
      player.random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({1, 1, 1});
    } else {
      player.random.Stops({1, 1, 10, 9, 10}).Keep(1);
    }
    QTimer::singleShot(0, player.window, [&] { player.Click(Play(1)); });
    // With nothing left to close, the feature's take win waits for ever: end it here.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    watchdog.start(30000);
    const int code = QCoreApplication::exec();
    return closed ? code : 3;
  }

 private slots:
  void closeRequestEndsTheGame_data() {
    QTest::addColumn<bool>("feature");
    QTest::addColumn<Moment>("when");
    QTest::newRow("reels turning") << false << Moment([](Player& p) { return !p.face->frames.empty(); });
    QTest::newRow("round's event point") << false << Moment([](Player& p) { return p.machine().phase() == Phase::Round; });
    QTest::newRow("win lines showing") << false << Moment([](Player& p) {
      return p.machine().phase() == Phase::Idle && p.face->TimerOf(Timer::Timer1)->isActive();
    });
    QTest::newRow("free spin's reels") << true << Moment([](Player& p) {
      return p.state().freespinsplayed >= 2 && p.machine().phase() == Phase::Round;
    });
    QTest::newRow("feature's win count") << true << Moment([](Player& p) {
      return p.machine().phase() == Phase::FreeSpins && p.face->TimerOf(Timer::Timerwincounter)->isActive();
    });
    QTest::newRow("feature won, win waiting") << true << Moment([](Player& p) {
      return p.machine().phase() == Phase::FeatureWon && !p.face->TimerOf(Timer::Timerwincounter)->isActive();
    });
  }

  void closeRequestEndsTheGame() {
    QFETCH(bool, feature);
    QFETCH(Moment, when);
    Player player;
    QVERIFY(player.Exposed());
    QSignalSpy ended(player.game.get(), &Game::Ended);
    const int code = PlayAndCloseAt(player, feature, when, [&] { player.window->close(); });
    QCOMPARE(code, 0);
    QCOMPARE(ended.count(), 1);
    QVERIFY(player.game->ended());
    QVERIFY(!player.window->isVisible());
    for (int t = 0; t < kTimerCount; ++t) QVERIFY(!player.face->TimerOf(static_cast<Timer>(t))->isActive());
    // Nothing played past the ending: a round cut short leaves its draws unused at most.
    QVERIFY(player.sounds.asked.isEmpty() || player.sounds.asked.back() == QStringLiteral("stop"));
  }

  void exitDuringTheFeatureEndsTheGame() {
    Player player;
    QVERIFY(player.Exposed());
    const int code = PlayAndCloseAt(
        player, true, [](Player& p) { return p.machine().phase() == Phase::FreeSpins; },
        [&] { player.window->MenuEntry(Widget::mnuexit)->trigger(); });
    QCOMPARE(code, 0);
    QVERIFY(player.game->ended());
    QCOMPARE(player.sounds.asked.back(), QStringLiteral("sound106"));
  }

  void aClockTicksAWholeIntervalAfterItsLastTickEnded() {
    Player player;
    QVERIFY(player.Exposed());
    player.face->realTime = true;
    player.PutCoins(1);
    player.Spin(1, {1, 1, 10, 9, 10});
    QTimer* lines = player.face->TimerOf(Timer::Timer1);
    QVERIFY(lines->isActive());
    // Read the clock just after a win line tick, which pauses 150 ms, has ended.
    int remaining = -1;
    QObject::connect(player.face, &WidgetFace::Ticked, player.face, [&](Timer timer) {
      if (timer == Timer::Timer1 && remaining < 0)
        QTimer::singleShot(0, player.face, [&] { remaining = lines->remainingTime(); });
    });
    QTRY_VERIFY_WITH_TIMEOUT(remaining >= 0, 5000);
    QVERIFY2(remaining > lines->interval() / 2, qPrintable(QString::number(remaining)));
  }

};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::EndingTest)
#include "ending_test.moc"
