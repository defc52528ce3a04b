// Pictures on a screen the desktop scales: CTest runs this at scale 1 and again with
// QT_SCALE_FACTOR=2. Each picture keeps its logical size and the window its 96-ppi layout,
// while at ratio 2 the "@2x" files are loaded and drawn pixel for pixel.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <memory>

#include "asset_compare.h"
#include "presentation/main_window.h"
#include "presentation/pictures.h"
#include "presentation/ready_pictures.h"
#include "presentation/reel_box.h"
#include "presentation/sound_player.h"
#include "tests/support/quiet_offscreen.h"

namespace varlo {

namespace {

qreal ScreenRatio() { return qApp->devicePixelRatio(); }

QString SharpFile(const QString& name) { return PicturePath(name).chopped(4) + QStringLiteral("@2x.png"); }

}  // namespace

class SharpPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    testing::QuietOffscreenWarnings();
    const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(ScreenRatio(), asked);
  }

  void picturesKeepTheirLogicalSize_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"background", "reel1", "play5", "imglinmarks03", "imagelistcards05", "gamble_panel"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }
  void picturesKeepTheirLogicalSize() {
    QFETCH(QString, name);
    const QPixmap loaded = LoadPicture(name);
    const QSize logical = QImage(PicturePath(name)).size();
    QVERIFY(!logical.isEmpty());
    QCOMPARE(loaded.devicePixelRatio(), ScreenRatio());
    QCOMPARE(loaded.size(), logical * ScreenRatio());
    QCOMPARE(loaded.deviceIndependentSize(), QSizeF(logical));
    // At ratio 2 the pixels are the sharp file's own, not the plain picture blown up.
    const QImage expected(ScreenRatio() > 1 ? SharpFile(name) : PicturePath(name));
    QVERIFY(assets::PicturesAgree(loaded.toImage(), expected));
  }

  // The pictures stored ready to draw are the very ones the files give, as the window's pixmaps
  // held them when each was decoded: every one stored, plain and sharp, to the last bit, in the
  // same format, at the same ratio. Loaded, one of them is its stored self.
  void storedPicturesAreTheFilesOwn() {
    const QStringList names = ReadyPictureNames();
    QVERIFY(names.contains(QStringLiteral("reel1")) && names.contains(QStringLiteral("background@2x")));
    for (const QString& name : names) {
      const QImage ready = ReadyPicture(name);
      const QImage file(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
      QVERIFY2(!ready.isNull() && !file.isNull(), qPrintable(name));
      const QImage held = QPixmap::fromImage(file).toImage();
      QCOMPARE(ready.format(), held.format());
      QCOMPARE(ready.devicePixelRatio(), held.devicePixelRatio());
      QVERIFY2(ready == held, qPrintable(name + QStringLiteral(": pixels differ")));
    }
    const QPixmap loaded = LoadPicture(QStringLiteral("background"));
    const QImage stored = ReadyPicture(ScreenRatio() > 1 ? QStringLiteral("background@2x") : QStringLiteral("background"));
    QCOMPARE(loaded.toImage().constBits(), stored.constBits());
    QVERIFY(ReadyPicture(QStringLiteral("paytable")).isNull());
  }

  // The reels are drawn cell by cell from the symbols' pictures: each whole strip, drawn so,
  // is its own picture file to the last bit, plain or sharp.
  void eachStripIsDrawnAsItsPicture_data() {
    QTest::addColumn<int>("reel");
    for (int reel = 1; reel <= 5; ++reel) QTest::newRow(qPrintable(QStringLiteral("reel%1").arg(reel))) << reel;
  }
  void eachStripIsDrawnAsItsPicture() {
    QFETCH(int, reel);
    ReelBox box(nullptr, reel);
    auto* strip = box.findChild<ReelStrip*>(QStringLiteral("reel%1").arg(reel));
    QVERIFY(strip);
    const QImage drawn = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString name = QStringLiteral("reel%1").arg(reel);
    const QImage file = QImage(ScreenRatio() > 1 ? SharpFile(name) : PicturePath(name)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), file.size());
    QVERIFY(drawn == file);
  }

  void windowKeepsItsLayoutAndDrawsAtTheScreensResolution() {
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* box = window.findChild<QWidget*>(QStringLiteral("back2"));
    auto* panel = window.Find({Widget::pandouble});
    QVERIFY(box && panel);
    QCOMPARE(box->geometry(), QRect(163, 53, 100, 300));
    QCOMPARE(panel->size(), QSize(256, 377));
    // The reel window shows strip 2 from 3 logical pixels down, each pixel of the picture on one of the screen.
    const QPixmap shown = box->grab();
    QCOMPARE(shown.size(), QSize(100, 300) * ScreenRatio());
    const QImage strip(ScreenRatio() > 1 ? SharpFile(QStringLiteral("reel2")) : PicturePath(QStringLiteral("reel2")));
    const int ratio = qRound(ScreenRatio());
    QVERIFY(assets::PicturesAgree(shown.toImage(), strip.copy(0, 3 * ratio, 100 * ratio, 300 * ratio)));
  }
};

}  // namespace varlo

QTEST_MAIN(varlo::SharpPicturesTest)
#include "sharp_pictures_test.moc"
