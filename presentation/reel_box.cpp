#include "presentation/reel_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/cabinet.h"
#include "core/reels.h"
#include "core/symbols.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"
#include "presentation/ready_pictures.h"
#include "presentation/twips.h"

namespace varlo {

namespace {
constexpr std::array<int32_t, kReels> kBoxLefts = {800, 2440, 4090, 5750, 7390};
constexpr int32_t kBoxTop = 790;
constexpr int32_t kDesignStripTop = -45;
// Reel 1's window is dark olive; the others are white.
constexpr QRgb kFirstBoxColour = 0x404000;

QString Name(Widget widget, int reel) {
  return QString::fromStdString(ControlName({widget, static_cast<int16_t>(reel)}));
}
}  // namespace

// Every strip is its symbols' cells one under another, and a symbol's cell is the same
// picture on every strip, so the five strips are drawn from fifteen cells, cut once from
// the first strip (it shows every symbol): 0.6 MB of pictures where the strips took 5.8.
// A strip stored ready to draw is not even copied: each cell is its rows where they lie.
const std::array<QPixmap, kSymbolCount>& SymbolCells() {
  static const std::array<QPixmap, kSymbolCount> cells = [] {
    std::array<QPixmap, kSymbolCount> cut;
    const QImage strip = LoadPictureImage(Name(Widget::reel, 1));
    if (strip.isNull()) return cut;
    const bool stored = IsStoredReady(strip);
    const int side = strip.width();
    for (int cell = 0; cell < kCellsPerStrip; ++cell) {
      QPixmap& picture = cut[static_cast<size_t>(kStrips[0][static_cast<size_t>(cell)])];
      if (!picture.isNull()) continue;
      QImage image = stored ? QImage(strip.constScanLine(cell * side), side, side, strip.bytesPerLine(), strip.format())
                            : strip.copy(0, cell * side, side, side);
      image.setDevicePixelRatio(strip.devicePixelRatio());
      picture = QPixmap::fromImage(std::move(image));
    }
    return cut;
  }();
  return cells;
}

ReelStrip::ReelStrip(QWidget* parent, int reel) : QWidget(parent), reel_(reel) {
  // Without its pictures the strip leaves the window's own colour showing.
  const QPixmap& first = SymbolCells()[0];
  setAttribute(Qt::WA_OpaquePaintEvent, !first.isNull() && !first.hasAlphaChannel());
}

void ReelStrip::paintEvent(QPaintEvent* event) {
  const auto& cells = SymbolCells();
  QPainter painter(this);
  const int side = Px(kCellTwips);
  const QRegion region = event->region();
  // Only the cells the repaint reaches; each picture's own pixels, twice as many on a
  // scaled screen, land one for one on the strip's.
  const int first = std::max(0, region.boundingRect().top() / side);
  const int last = std::min(kCellsPerStrip - 1, region.boundingRect().bottom() / side);
  for (int cell = first; cell <= last; ++cell) {
    const QPixmap& picture = cells[static_cast<size_t>(kStrips[static_cast<size_t>(reel_ - 1)][static_cast<size_t>(cell)])];
    if (picture.isNull()) continue;
    const QRect box(0, cell * side, side, side);
    DrawPictureParts(painter, region.intersected(box), box, picture);
  }
}

ReelBox::ReelBox(QWidget* parent, int reel)
    : QWidget(parent), reel_(reel), strip_(new ReelStrip(this, reel)) {
  setObjectName(Name(Widget::back, reel));
  setGeometry(TwipsRect(kBoxLefts[static_cast<size_t>(reel - 1)], kBoxTop, kCellTwips, kRows * kCellTwips));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, reel == 1 ? QColor(kFirstBoxColour) : QColor(Qt::white));
  setPalette(colours);
  setAutoFillBackground(true);

  strip_->setObjectName(Name(Widget::reel, reel));
  strip_->setGeometry(0, Px(kDesignStripTop), Px(kCellTwips), Px(kCellsPerStrip * kCellTwips));

  for (int row = 0; row < kRows; ++row) {
    auto* cover = new PictureLabel(this);
    cover->setObjectName(QString::fromStdString(ControlName(Flasher(kCellNumber[reel - 1][row]))));
    cover->setGeometry(TwipsRect(0, row * kCellTwips, kCellTwips, kCellTwips));
    cover->hide();
    covers_[static_cast<size_t>(row)] = cover;
  }
}

QString ReelBox::Shows() const {
  // The cell nearest the window's top; a spin between two cells reads the nearer.
  const int first = std::clamp(static_cast<int>(std::lround(-strip_->y() / static_cast<double>(Px(kCellTwips)))), 0,
                               kCellsPerStrip - kRows);
  QStringList cells;
  for (int row = 0; row < kRows; ++row) {
    const std::string_view name = SymbolName(kStrips[static_cast<size_t>(reel_ - 1)][static_cast<size_t>(first + row)]);
    cells << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  }
  return QStringLiteral("Reel %1: ").arg(reel_) + cells.join(QStringLiteral(", "));
}

void ReelBox::MoveStrip(int32_t top) {
  strip_->move(0, Px(top));
  repaint();
}

}  // namespace varlo
