// The cells' covers, the line markers and the gamble panel's pictures draw what a QLabel scaling
// its picture to fill the box draws, pixel for pixel: whether the picture was drawn for the box
// or has to be scaled, enabled or greyed, and on a desktop scaled by 2.
#include <QtTest>

#include "core/cabinet.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"

namespace varlo::testing {

class PictureLabelTest : public QObject {
  Q_OBJECT

 private:
  static QImage Drawn(QLabel& label) { return label.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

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
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::PictureLabelTest)
#include "picture_label_test.moc"
