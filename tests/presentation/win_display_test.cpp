// After a winning spin: the paying lines drawn and blinking in turn, their
// cells covered in step, the Wild's cover staying up and animating, and the
// Hearts of a feature animating in their covers.
#include <QColor>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "presentation/line_segment.h"
#include "presentation/pictures.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

// Lit on ticks 1, 3, 5, 7 of a line's nine.
constexpr bool kLitOnTick[9] = {true, false, true, false, true, false, true, false, false};

void StopAllTimers(WidgetFace& window) {
  for (int t = 0; t < kTimerCount; ++t) window.TimerOf(static_cast<Timer>(t))->stop();
}

}  // namespace

class WinDisplayTest : public QObject {
  Q_OBJECT

 private:
  // Spins on 9 lines at 1 a line and takes the win line display over from its timer.
  static void SpinAndHoldTheTimers(Player& player, std::initializer_list<int> stops) {
    player.PutCoins(1);
    player.Spin(1, stops);
    QVERIFY(player.face->TimerOf(Timer::Timer1)->isActive());
    StopAllTimers(*player.face);
    QCOMPARE(player.machine().display().showticks, 0);
  }

  static bool Shown(Player& player, Control control) { return player[control]->isVisible(); }

 private slots:
  void oneLineBlinksFourTimesInNine() {
    Player player;
    QVERIFY(player.Exposed());
    // Line 1 pays three from reel 1; the Wild in reel 2's middle is one of the three.
    SpinAndHoldTheTimers(player, {3, 1, 1, 9, 22});
    auto* stroke = qobject_cast<LineSegment*>(player[Lineflash(1)]);
    for (int tick = 1; tick <= 18; ++tick) {
      player.machine().Tick(Timer::Timer1);
      const bool lit = kLitOnTick[(tick - 1) % 9];
      for (int i = 1; i <= 6; ++i) QCOMPARE(Shown(player, Lineflash(i)), lit);
      QCOMPARE(stroke->colour(), QColor(0, 255, 255));
      QCOMPARE(Shown(player, Marker(1)), !lit);
      QCOMPARE(Shown(player, Flasher(2)), lit);
      QCOMPARE(Shown(player, Flasher(8)), lit);
      QVERIFY2(Shown(player, Flasher(5)), "the Wild's cover drops during the blink");
      // Reels 4 and 5 are not part of the win, and reel 4's Wild is on no paying line.
      QVERIFY(!Shown(player, Flasher(11)));
      QVERIFY(!Shown(player, Flasher(14)));
      QVERIFY(!Shown(player, Flasher(10)));
    }
  }

  void twoLinesTakeNineTicksEach() {
    Player player;
    QVERIFY(player.Exposed());
    SpinAndHoldTheTimers(player, {8, 14, 10, 12, 13});
    QCOMPARE(player.state().winline[3], 3);
    QCOMPARE(player.state().winline[7], 7);
    auto* stroke = qobject_cast<LineSegment*>(player[Lineflash(1)]);
    const QColor line3(255, 192, 192);
    const QColor line7(255, 0, 0);
    for (int tick = 1; tick <= 27; ++tick) {
      player.machine().Tick(Timer::Timer1);
      const bool third = ((tick - 1) / 9) % 2 == 0;
      const bool lit = kLitOnTick[(tick - 1) % 9];
      QCOMPARE(stroke->colour(), third ? line3 : line7);
      QCOMPARE(Shown(player, Lineflash(1)), lit);
      QCOMPARE(Shown(player, Marker(third ? 3 : 7)), !lit);
      // Line 3's first stroke bridges reels 1 and 2 at the bottom row; line 7's too.
      QVERIFY(stroke->geometry().contains(QPoint(146, 296)));
    }
  }

  void wildCoverShowsTheWildFrames() {
    Player player;
    QVERIFY(player.Exposed());
    SpinAndHoldTheTimers(player, {3, 1, 1, 9, 22});
    player.machine().Tick(Timer::Timer1);
    for (int frame = 1; frame <= 7; ++frame) {
      player.machine().Tick(Timer::Timer4);
      const Picture expected{PictureList::ImageList2, static_cast<int16_t>((frame - 1) % 6 + 1)};
      QCOMPARE(player.PictureOf(Flasher(5)), QString::fromStdString(PictureName(expected)));
      QCOMPARE(qobject_cast<QLabel*>(player[Flasher(5)])->pixmap().toImage(), LoadPicture(expected).toImage());
      QVERIFY(Shown(player, Flasher(5)));
      // The Wild on reel 4 animates under a cover nobody sees.
      QCOMPARE(player.PictureOf(Flasher(10)), QString::fromStdString(PictureName(expected)));
      QVERIFY(!Shown(player, Flasher(10)));
    }
  }

  void heartsOfTheFeatureAnimateInTheirCovers() {
    Player player;
    QVERIFY(player.Exposed());
    player.PutCoins(1);
    // Hearts at the top of reels 1 and 2 start the feature; a player with a long
    // history stays under the machine's return cap.
    player.state().wager = 100000;
    player.Spin(1, {1, 9, 1, 1, 1}, false);
    QCOMPARE(player.random.Left(), size_t{0});
    QVERIFY(player.face->TimerOf(Timer::Timer2)->isActive());
    StopAllTimers(*player.face);
    for (int frame = 1; frame <= 15; ++frame) {
      player.machine().Tick(Timer::Timer2);
      const Picture expected{PictureList::ImageList1, static_cast<int16_t>((frame - 1) % 14 + 1)};
      for (int cover : {1, 6}) {
        QCOMPARE(player.PictureOf(Flasher(cover)), QString::fromStdString(PictureName(expected)));
        QCOMPARE(qobject_cast<QLabel*>(player[Flasher(cover)])->pixmap().toImage(), LoadPicture(expected).toImage());
        QVERIFY(Shown(player, Flasher(cover)));
      }
      for (int cover : {2, 3, 4, 5, 7}) QVERIFY(!Shown(player, Flasher(cover)));
    }
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::WinDisplayTest)
#include "win_display_test.moc"
