// The shipped pictures as the game window will load them from the resources: every name at
// its size, the reel strips against the strip table, and symbols and frames told apart.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <set>

#include "asset_compare.h"
#include "core/pay_table.h"
#include "core/reels.h"
#include "paint_kit.h"
#include "paytable_art.h"
#include "picture_catalog.h"
#include "symbol_art.h"

namespace {

using varlo::assets::MeanChannelGap;

// Loads from the compiled-in resources, as the game window does, in ARGB32 so that pixel reads see
// one format; a missing name gives a null image.
QImage Picture(const QString& name) { return QImage(":/pictures/" + name).convertToFormat(QImage::Format_ARGB32); }

// Drawn by the art code rather than loaded, and indexed by symbol number as NearestSymbol expects,
// so the strips are checked against the symbols as drawn.
std::vector<QImage> SymbolPictures() {
  std::vector<QImage> cells;
  for (int s = 0; s < varlo::kSymbolCount; ++s) cells.push_back(varlo::art::SymbolCell(static_cast<varlo::Symbol>(s)));
  return cells;
}

// Every channel of every pixel moved by `level`, towards the middle so that none is clipped.
QImage WithNoise(const QImage& picture, int level) {
  QImage out = varlo::art::Straight(picture).copy();
  // Moving towards 128 keeps each channel in 0..255: at level 1, 0 becomes 1 and 255 becomes 254.
  const auto move = [level](int c) { return c < 128 ? c + level : c - level; };
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      row[x] = qRgba(move(qRed(row[x])), move(qGreen(row[x])), move(qBlue(row[x])), move(qAlpha(row[x])));
    }
  }
  return out;
}

QImage WithCellsSwapped(const QImage& strip, int a, int b) {
  QImage out = strip.copy();
  const int side = strip.width();
  // Both draws read the unchanged `strip`, so no cell is lost. Source composition replaces the
  // pixels below instead of blending transparent ones over them.
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, a * side, strip, 0, b * side, side, side);
  painter.drawImage(0, b * side, strip, 0, a * side, side, side);
  return out;
}

QString Numbered(const char* stem, int n, int width) {
  // Zero-padded to `width` digits: Numbered("imglinmarks", 3, 2) gives imglinmarks03.png.
  return QString("%1%2.png").arg(stem).arg(n, width, 10, QChar('0'));
}

}  // namespace

// A private slot named X_data gives rows to slot X, which QTest runs once per row.
class AssetPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyPictureAtItsSize_data();
  void everyPictureAtItsSize();
  void reelCellsFollowTheStripTable_data();
  void reelCellsFollowTheStripTable();
  void oneLevelOfNoiseIsTolerated_data();
  void oneLevelOfNoiseIsTolerated();
  void aSwappedCellIsFound();
  void folderComparisonGoesByMeaning();
  void symbolsAreToldApart();
  void animationFramesAllDiffer();
  void blankCoverIsTheReelGround();
  void unlitMarkersAreGreyAndLitOnesColoured();
  void payScheduleBoxesFollowThePayTable();
};

void AssetPicturesTest::everyPictureAtItsSize_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QSize>("size");
  // Sizes are those of the plain pictures; each side of a sharp one must be twice as long.
  auto row = [](const QString& name, int w, int h) { QTest::newRow(qPrintable(name)) << name << QSize(w, h); };
  row("background.png", 645, 476);
  for (int i = 1; i <= 5; ++i) {
    // A reel strip has room for 29 square cells of 100 × 100.
    row(Numbered("reel", i, 1), 100, 2900);
    row(Numbered("payline", i, 1), 77, 35);
    row(Numbered("play", i, 1), 77, 35);
  }
  row("coinsin.png", 80, 69);
  row("doublebutton.png", 80, 70);
  row("takewin.png", 147, 35);
  row("betred.png", 68, 30);
  row("betblack.png", 68, 30);
  row("cancelbet.png", 104, 30);
  // There are 18 line markers: the marker test below takes 1..9 as lit and 10..18 as their unlit
  // forms.
  for (int i = 1; i <= 18; ++i) row(Numbered("imglinmarks", i, 2), 35, 35);
  for (int i = 1; i <= 16; ++i) row(Numbered("imagelist1_", i, 2), 100, 100);
  for (int i = 1; i <= 6; ++i) row(Numbered("imagelist2_", i, 2), 100, 100);
  for (int i = 1; i <= 5; ++i) row(Numbered("imagelistcards", i, 2), 100, 153);
  for (int i = 6; i <= 9; ++i) row(Numbered("imagelistcards", i, 2), 50, 50);
  for (int i = 1; i <= 4; ++i) row(Numbered("suitbet", i, 1), 50, 50);
  row("win.png", 150, 30);
  row("lose.png", 150, 30);
  row("gamble_panel.png", 254, 375);
  row("paytable.png", 500, 378);
  row("about_heart.png", 30, 30);
  for (int size : {16, 32, 48, 64, 128, 256}) row(QString("icons/varlo-%1.png").arg(size), size, size);
}

void AssetPicturesTest::everyPictureAtItsSize() {
  QFETCH(QString, name);
  QFETCH(QSize, size);
  const QImage image = Picture(name);
  // A picture missing from the resources fails here with its name, before its size is compared.
  QVERIFY2(!image.isNull(), qPrintable(name + " is missing from the resources"));
  QCOMPARE(image.size(), size);
  if (name.startsWith("icons/")) return;  // the icons come in their own sizes instead
  // Device pixel ratio 2 lets Qt draw the sharp picture at the plain one's size.
  const QImage sharp(":/pictures/" + varlo::art::SharpName(name));
  QVERIFY2(!sharp.isNull(), qPrintable(name + " has no sharp version"));
  QCOMPARE(sharp.size(), size * 2);
  QCOMPARE(sharp.devicePixelRatio(), 2.0);
}

void AssetPicturesTest::reelCellsFollowTheStripTable_data() {
  QTest::addColumn<int>("reel");
  for (int reel = 1; reel <= varlo::kReels; ++reel) QTest::newRow(qPrintable(QString("reel %1").arg(reel))) << reel;
}

void AssetPicturesTest::reelCellsFollowTheStripTable() {
  QFETCH(int, reel);
  const std::vector<int> misplaced =
      varlo::assets::MisplacedCells(Picture(Numbered("reel", reel, 1)), reel, SymbolPictures());
  // The message counts cells from 1, while MisplacedCells counts from 0.
  for (int cell : misplaced) {
    const varlo::Symbol symbol = varlo::kStrips[static_cast<size_t>(reel - 1)][static_cast<size_t>(cell)];
    qWarning("cell %d is not %s", cell + 1, varlo::SymbolName(symbol).data());
  }
  QVERIFY(misplaced.empty());
}

void AssetPicturesTest::oneLevelOfNoiseIsTolerated_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"reel3.png", "play5.png", "imglinmarks12.png", "icons/varlo-48.png", "background.png"}) {
    QTest::newRow(name) << QString(name);
  }
}

void AssetPicturesTest::oneLevelOfNoiseIsTolerated() {
  QFETCH(QString, name);
  const QImage shipped = Picture(name);
  // One level must agree and two must not, so the tolerance is exactly one level.
  QVERIFY(varlo::assets::PicturesAgree(shipped, WithNoise(shipped, 1)));
  QVERIFY(!varlo::assets::PicturesAgree(shipped, WithNoise(shipped, 2)));
  if (name.startsWith("reel")) {
    // Read as reel 3 because reel3.png is the only strip among the rows; one level of noise must
    // not make a cell look like another symbol.
    QVERIFY(varlo::assets::MisplacedCells(WithNoise(shipped, 1), 3, SymbolPictures()).empty());
  }
}

void AssetPicturesTest::aSwappedCellIsFound() {
  // Cells 1 and 2 of reel 1 hold different symbols; a strip with them swapped is wrong in both.
  const auto& table = varlo::kStrips[0];
  QVERIFY(table[0] != table[1]);
  const QImage shipped = Picture("reel1.png");
  const QImage swapped = WithCellsSwapped(shipped, 0, 1);
  // Only the two swapped cells are reported, in order.
  QCOMPARE(varlo::assets::MisplacedCells(swapped, 1, SymbolPictures()), (std::vector<int>{0, 1}));
  QVERIFY(!varlo::assets::PicturesAgree(shipped, swapped));
}

void AssetPicturesTest::folderComparisonGoesByMeaning() {
  // The committed strip written again by this machine's libpng, with one level of noise, and with two cells swapped.
  QTemporaryDir committed, noisy, swapped;
  const QImage strip = Picture("reel1.png");
  // Each folder gets the same placeholder assets.qrc, so only the picture can differ; save picks
  // PNG from the suffix.
  const auto write = [](const QTemporaryDir& root, const QImage& picture) {
    QDir(root.path()).mkpath("pictures");
    QFile qrc(root.filePath("assets.qrc"));
    return picture.save(root.filePath("pictures/reel1.png")) && qrc.open(QIODevice::WriteOnly) &&
           qrc.write("<RCC/>") > 0;
  };
  QVERIFY(write(committed, strip) && write(noisy, WithNoise(strip, 1)));
  QVERIFY(write(swapped, WithCellsSwapped(strip, 0, 1)));
  // One level of noise: the bytes differ, but there is no complaint.
  QCOMPARE(varlo::assets::CompareAssetFolders(QDir(noisy.path()), QDir(committed.path())), QStringList());
  const QStringList complaints = varlo::assets::CompareAssetFolders(QDir(swapped.path()), QDir(committed.path()));
  // Swapped cells: one complaint, and it names the picture.
  QCOMPARE(complaints.size(), 1);
  QVERIFY2(complaints.front().startsWith("pictures/reel1.png"), qPrintable(complaints.front()));
}

void AssetPicturesTest::symbolsAreToldApart() {
  const std::vector<QImage> cells = SymbolPictures();
  for (size_t a = 0; a < cells.size(); ++a) {
    for (size_t b = a + 1; b < cells.size(); ++b) {
      // Each pair is compared once: every two symbols must differ by more than 8 levels per
      // channel on average.
      QVERIFY2(MeanChannelGap(cells[a], cells[b]) > 8, qPrintable(QString("%1 looks like %2")
                                                                  .arg(varlo::kSymbolNames[a].data())
                                                                  .arg(varlo::kSymbolNames[b].data())));
    }
  }
}

void AssetPicturesTest::animationFramesAllDiffer() {
  // Frames 1..14 and 1..6 are checked, and a % count + 1 wraps, so frame 14 is compared with frame
  // 1. Pictures 15 and 16 of the first list are left out; 16 is the blank cover tested below.
  for (const auto& [stem, count] : {std::pair("imagelist1_", 14), std::pair("imagelist2_", 6)}) {
    for (int a = 1; a <= count; ++a) {
      const QImage next = Picture(Numbered(stem, a % count + 1, 2));
      // Above 0.1 level: any change passes, and only a frame nearly identical to the next one
      // fails.
      QVERIFY2(MeanChannelGap(Picture(Numbered(stem, a, 2)), next) > 0.1,
               qPrintable(QString("%1 frame %2 does not move").arg(stem).arg(a)));
    }
  }
}

void AssetPicturesTest::blankCoverIsTheReelGround() {
  const QImage blank = Picture("imagelist1_16.png");
  // The reel's ground is taken as the top-left pixel of reel 1, and the blank cover must be that
  // colour at every pixel.
  const QRgb ground = Picture("reel1.png").pixel(0, 0);
  for (int y = 0; y < blank.height(); ++y)
    for (int x = 0; x < blank.width(); ++x) QCOMPARE(blank.pixel(x, y), ground);
}

void AssetPicturesTest::unlitMarkersAreGreyAndLitOnesColoured() {
  // Marker n + 9 is the unlit form of marker n, and each is sampled at (5, 17). HSV saturation
  // runs 0..255: above 60 counts as coloured, below 10 as grey.
  for (int line = 1; line <= 9; ++line) {
    const QColor lit = Picture(Numbered("imglinmarks", line, 2)).pixelColor(5, 17);
    const QColor unlit = Picture(Numbered("imglinmarks", line + 9, 2)).pixelColor(5, 17);
    QVERIFY2(lit.hsvSaturation() > 60, qPrintable(QString("lit marker %1 is not coloured").arg(line)));
    QVERIFY2(unlit.hsvSaturation() < 10, qPrintable(QString("unlit marker %1 is not grey").arg(line)));
  }
}

void AssetPicturesTest::payScheduleBoxesFollowThePayTable() {
  const auto boxes = varlo::art::PayBoxes();
  QCOMPARE(boxes.size(), size_t{12});
  QCOMPARE(boxes.front(), std::vector{varlo::Symbol::Varlo});
  std::set<varlo::Symbol> seen;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (varlo::Symbol s : boxes[i]) {
      // insert reports false for a symbol already seen, so no symbol is in two boxes.
      QVERIFY(seen.insert(s).second);
      QCOMPARE(varlo::LinePays(s), varlo::LinePays(boxes[i].front()));  // one box, one set of figures
    }
    // Boxes run in non-increasing order of LinePays(...)[5] of their first symbol; ties are
    // allowed.
    if (i > 0) QVERIFY(varlo::LinePays(boxes[i].front())[5] <= varlo::LinePays(boxes[i - 1].front())[5]);
  }
  // With no repeats, the boxes hold kLineSymbolCount different symbols in all.
  QCOMPARE(seen.size(), size_t{varlo::kLineSymbolCount});
}

// QTEST_MAIN supplies main, which runs each private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(AssetPicturesTest)
#include "asset_pictures_test.moc"
