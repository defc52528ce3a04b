// The cells' covers, the line markers and the gamble panel's pictures draw what a QLabel scaling
// its picture to fill the box draws, pixel for pixel: whether the picture was drawn for the box
// or has to be scaled, enabled or greyed, and on a desktop scaled by 2. The cabinet behind them
// draws, in any part repainted, what a QLabel draws there.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include "core/cabinet.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"

namespace varlo::testing {

class PictureLabelTest : public QObject {
  Q_OBJECT

 private:
  static QImage Drawn(QLabel& label) { return label.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
  // The label drawn on a green ground, only in `parts` of its box (the rest is not its to draw: a
  // label covering its box whole leaves it, where a top-level QLabel fills it with its background).
  static QImage Rendered(QLabel& label, const QRegion& parts) {
    const qreal ratio = label.devicePixelRatio();
    QImage image((label.size() + QSize(20, 20)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::green);
    label.render(&image, QPoint(), parts & label.rect());
    return image;
  }

 private slots:
  void drawsWhatAScalingLabelDraws_data() {
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("enabled");
    const QPixmap wild = LoadPicture(Picture{PictureList::ImageList1, 3});
    QVERIFY(!wild.isNull());
    const QSize own = wild.deviceIndependentSize().toSize();
    QTest::newRow("drawn for the box") << wild << own << true;
    QTest::newRow("drawn for the box, greyed") << wild << own << false;
    QTest::newRow("smaller box") << wild << own * 3 / 4 << true;
    QTest::newRow("larger box") << wild << own * 5 / 4 << true;
    QImage plain(own, QImage::Format_RGB32);
    plain.fill(Qt::red);
    QTest::newRow("a picture of ratio 1") << QPixmap::fromImage(plain) << own << true;
    QTest::newRow("no picture") << QPixmap() << own << true;
  }

  void drawsWhatAScalingLabelDraws() {
    QFETCH(QPixmap, picture);
    QFETCH(QSize, box);
    QFETCH(bool, enabled);
    QWidget window;
    QLabel scaling(&window);
    scaling.setScaledContents(true);
    PictureLabel label(&window);
    for (QLabel* each : {&scaling, static_cast<QLabel*>(&label)}) {
      each->resize(box);
      each->setPixmap(picture);
      each->setEnabled(enabled);
    }
    const QImage expected = Drawn(scaling);
    QCOMPARE(Drawn(label), expected);
    // A repaint of parts of it, as a win line's strokes crossing the cell repaint it.
    const QRegion parts = QRegion(0, 2, box.width() / 2, 5) + QRegion(box.width() / 3, box.height() / 4, 9, box.height());
    QCOMPARE(Rendered(label, parts), Rendered(scaling, parts));
    // The next picture, and the box changed under it, are drawn as freshly.
    QImage other(picture.isNull() ? QSize(10, 10) : picture.size(), QImage::Format_ARGB32_Premultiplied);
    other.fill(QColor(0, 128, 255, 200));
    QPixmap next = QPixmap::fromImage(other);
    next.setDevicePixelRatio(picture.isNull() ? 1.0 : picture.devicePixelRatio());
    for (QLabel* each : {&scaling, static_cast<QLabel*>(&label)}) {
      each->setPixmap(next);
      each->resize(box + QSize(7, 3));
    }
    QCOMPARE(Drawn(label), Drawn(scaling));
    for (QLabel* each : {&scaling, static_cast<QLabel*>(&label)}) each->resize(box);
    QCOMPARE(Drawn(label), Drawn(scaling));
  }

  // A cover shown over a reel's strip: where its picture covers the box, the strip under it is
  // left unpainted; wherever it lets the strip through, the window shows what a QLabel would.
  void coversWhatLiesUnderItOnlyWhereItsPictureDoes_data() {
    QTest::addColumn<QList<QPixmap>>("pictures");  // shown one after another through ShowPicture
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("opaque");
    QImage solid(40, 30, QImage::Format_RGB32);
    solid.fill(Qt::red);
    QImage holed(40, 30, QImage::Format_ARGB32_Premultiplied);
    holed.fill(Qt::yellow);
    for (int y = 10; y < 20; ++y)
      for (int x = 5; x < 30; ++x) holed.setPixel(x, y, 0);
    const QPixmap opaque = QPixmap::fromImage(solid);
    const QPixmap translucent = QPixmap::fromImage(holed);
    QTest::newRow("a picture without transparency") << QList<QPixmap>{opaque} << true << true;
    QTest::newRow("a picture with transparency") << QList<QPixmap>{translucent} << true << false;
    QTest::newRow("one without, then one with transparency") << QList<QPixmap>{opaque, translucent} << true << false;
    QTest::newRow("one with, then one without transparency") << QList<QPixmap>{translucent, opaque} << true << true;
    QTest::newRow("greyed, a picture without transparency") << QList<QPixmap>{opaque} << false << false;
    QTest::newRow("no picture") << QList<QPixmap>{QPixmap()} << true << false;
  }

  void coversWhatLiesUnderItOnlyWhereItsPictureDoes() {
    QFETCH(QList<QPixmap>, pictures);
    QFETCH(bool, enabled);
    QFETCH(bool, opaque);
    auto strip = [](QWidget& window) {
      auto* under = new QLabel(&window);
      under->setGeometry(0, 0, 60, 50);
      under->setAutoFillBackground(true);
      QPalette colours = under->palette();
      colours.setColor(QPalette::Window, Qt::blue);
      under->setPalette(colours);
    };
    QWidget window;
    window.resize(60, 50);
    strip(window);
    PictureLabel cover(&window);
    QWidget reference;
    reference.resize(60, 50);
    strip(reference);
    QLabel plain(&reference);
    plain.setScaledContents(true);
    for (QLabel* each : {static_cast<QLabel*>(&cover), &plain}) {
      each->setGeometry(10, 10, 40, 30);
      each->setEnabled(enabled);
    }
    for (const QPixmap& picture : pictures) {
      cover.ShowPicture(picture);
      plain.setPixmap(picture);
      QCOMPARE(window.grab().toImage(), reference.grab().toImage());
    }
    QCOMPARE(cover.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    // Greyed and lit again, it covers as its picture does.
    cover.setEnabled(!enabled);
    plain.setEnabled(!enabled);
    QCOMPARE(window.grab().toImage(), reference.grab().toImage());
  }

  void theBackdropDrawsWhatALabelDrawsInEachPart_data() {
    QTest::addColumn<QRegion>("part");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("whole") << QRegion(0, 0, 644, 456) << true;
    QTest::newRow("a cell") << QRegion(87, 53, 100, 100) << true;
    QTest::newRow("a stroke's box at the lower edge") << QRegion(300, 400, 90, 56) << true;
    QTest::newRow("past the picture") << QRegion(600, 420, 100, 100) << true;
    QTest::newRow("strokes and cells apart")
        << (QRegion(10, 120, 14, 14) + QRegion(87, 53, 100, 100) + QRegion(150, 90, 180, 40) + QRegion(620, 300, 14, 14))
        << true;
    QTest::newRow("greyed") << QRegion(87, 53, 100, 100) << false;
  }

  void theBackdropDrawsWhatALabelDrawsInEachPart() {
    QFETCH(QRegion, part);
    QFETCH(bool, enabled);
    const QPixmap cabinet = LoadPicture(QStringLiteral("background"));
    QVERIFY(!cabinet.isNull());
    QLabel label;
    BackdropLabel backdrop(nullptr);
    for (QLabel* each : {&label, static_cast<QLabel*>(&backdrop)}) {
      each->setFixedSize(644, 456);  // the picture is taller: its lower edge is cut off
      each->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      each->setPixmap(cabinet);
      each->setAutoFillBackground(true);
      each->setEnabled(enabled);
    }
    QCOMPARE(Rendered(backdrop, part), Rendered(label, part));
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::PictureLabelTest)
#include "picture_label_test.moc"
