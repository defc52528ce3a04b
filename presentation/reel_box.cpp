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

ReelStrip::ReelStrip(QWidget* parent, const QPixmap& picture) : QWidget(parent), picture_(picture) {
  // Without its picture the strip leaves the window's own colour showing.
  setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull() && !picture_.hasAlphaChannel());
}

void ReelStrip::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // The picture's own pixels, twice as many on a scaled screen, land one for one on the strip's.
  DrawPictureParts(painter, event->region(), QRect(QPoint(0, 0), picture_.deviceIndependentSize().toSize()), picture_);
}

ReelBox::ReelBox(QWidget* parent, int reel)
    : QWidget(parent), reel_(reel), strip_(new ReelStrip(this, LoadPicture(Name(Widget::reel, reel)))) {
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
