// What the X server shows: the reel windows read back from the screen, cell
// by cell, against the strip pictures, during a spin and after it.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "presentation/pictures.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

// Reads the reel windows back from the X server with grabWindow and compares them, cell by cell or
// as a whole window, with bands cut from the strip pictures, both after a spin and at paused
// frames during one.
class ScreenshotTest : public QObject {
  Q_OBJECT

 private:
  // Reel `reel`'s window as the screen shows it now.
  static QImage OnScreen(Player& player, int reel, const QRect& part) {
    QWidget* box = player[{Widget::back, static_cast<int16_t>(reel)}];
    // grabWindow takes coordinates relative to the window named by winId, so the part's top left
    // is mapped from the reel box into the main window first.
    const QPoint at = box->mapTo(player.window, part.topLeft());
    const QPixmap shot = player.window->screen()->grabWindow(player.window->winId(), at.x(), at.y(), part.width(),
                                                             part.height());
    // Both this and StripPart convert to RGB32, so QImage equality compares pixels alone and not
    // the formats they were stored in.
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A 100-pixel-wide band of reel `reel`'s strip picture, `height` rows tall, starting `from` rows
  // down.
  static QImage StripPart(int reel, int from, int height) {
    const QPixmap strip = LoadPicture(QStringLiteral("reel%1").arg(reel));
    return strip.copy(0, from, 100, height).toImage().convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  void initTestCase() {
    // Screen grabs read back real pixels only under the xcb platform, so the run stops here on any
    // other platform.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs the X server that test.sh starts");
    // Every strip picture must load, or each later comparison would be against an empty image.
    for (int reel = 1; reel <= kReels; ++reel) QVERIFY(!LoadPicture(QStringLiteral("reel%1").arg(reel)).isNull());
  }

  void reelWindowsShowTheCellsOfTheStops() {
    Player player;
    QVERIFY(player.Exposed());
    player.PutCoins(1);
    const QList<int> stops = {1, 1, 10, 9, 10};
    player.Spin(1, {stops[0], stops[1], stops[2], stops[3], stops[4]});
    QCOMPARE(player.state().spinwin, 5);
    for (int reel = 1; reel <= kReels; ++reel)
      for (int row = 0; row < kRows; ++row) {
        // Row `row` of reel `reel` shows the strip from 100 times (stop + row) down; reel 3 at
        // stop 10, row 2, is compared with strip rows 1200 to 1299.
        const QImage cell = OnScreen(player, reel, QRect(0, 100 * row, 100, 100));
        QVERIFY2(cell == StripPart(reel, 100 * (stops[reel - 1] + row), 100),
                 qPrintable(QStringLiteral("reel %1 row %2").arg(reel).arg(row)));
      }
    QImage window = player.window->screen()->grabWindow(player.window->winId()).toImage();
    // The whole window is left as a PNG in the temp directory; the save itself must succeed.
    QVERIFY(window.save(QDir::temp().filePath(QStringLiteral("varlo-after-spin.png"))));
  }

  // No events run during a spin: only a frame painted before its pause reaches the screen.
  void eachFrameIsOnTheScreenDuringItsPause() {
    Player player;
    QVERIFY(player.Exposed());
    player.PutCoins(1);
    QStringList wrong;
    int frame = 0;
    player.face->realTime = true;
    // Each call counts one frame, and every seventh frame checks all five reels while the spin is
    // still under way.
    player.face->onSleep = [&] {
      if (++frame % 7 != 0) return;
      for (int reel = 1; reel <= kReels; ++reel) {
        // A strip top is a negative offset, so -top is the strip row at the window's top edge; a
        // top of -700 means rows 700 to 999 fill the 300-pixel window.
        const int top = player.face->StripTop(reel);
        if (OnScreen(player, reel, QRect(0, 0, 100, 300)) != StripPart(reel, -top, 300))
          wrong << QStringLiteral("frame %1 reel %2").arg(frame).arg(reel);
      }
    };
    player.Spin(1, {5, 9, 13, 17, 21});
    // More than 50 frames means at least seven of them were checked.
    QVERIFY(frame > 50);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
  }
};

}  // namespace varlo::testing

// A full QApplication is needed here too, for the widgets and for access to the screen.
QTEST_MAIN(varlo::testing::ScreenshotTest)
#include "screenshot_test.moc"
