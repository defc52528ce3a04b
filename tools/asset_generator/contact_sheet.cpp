// Lays the pictures out for a reviewer: the tall reel strips in a column, the rest in rows.
#include "contact_sheet.h"

#include <QPainter>
#include <algorithm>

#include "paint_kit.h"

namespace varlo::art {
namespace {

constexpr int kMargin = 16;
constexpr int kLabel = 16;
constexpr int kFlowLeft = 600;
constexpr int kSheetWidth = 1700;

struct Placed {
  size_t index;
  QPoint at;
};

// Names that start with "reel" go side by side along the top, from the left margin, 12 pixels
// apart, and never wrap. Every other picture flows in rows that start at x = 600 and wrap before
// 1684. Each slot is at least 96 pixels wide so its label fits. The total sheet height is returned
// through `height`.
std::vector<Placed> Layout(const std::vector<PictureAsset>& pictures, int& height) {
  std::vector<Placed> placed;
  int stripX = kMargin, x = kFlowLeft, y = kMargin, rowHeight = 0, stripBottom = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const QSize size = pictures[i].size;
    if (pictures[i].name.startsWith("reel")) {
      placed.push_back({i, QPoint(stripX, kMargin)});
      stripX += size.width() + 12;
      stripBottom = std::max(stripBottom, kMargin + size.height() + kLabel);
      continue;
    }
    const int width = std::max(size.width(), 96);
    if (x + width > kSheetWidth - kMargin) {
      x = kFlowLeft;
      y += rowHeight + kMargin;
      rowHeight = 0;
    }
    placed.push_back({i, QPoint(x, y)});
    x += width + kMargin;
    rowHeight = std::max(rowHeight, size.height() + kLabel);
  }
  // The sheet ends one margin below whichever is lower: the reel column or the last row, whose
  // height includes its 16-pixel label band.
  height = std::max(stripBottom, y + rowHeight) + kMargin;
  return placed;
}

}  // namespace

// `drawn` must be parallel to `pictures`, with each image at the same index as its entry, because
// items are looked up by that index.
QImage ContactSheet(const std::vector<PictureAsset>& pictures, const std::vector<QImage>& drawn) {
  int height = 0;
  const std::vector<Placed> placed = Layout(pictures, height);
  QImage sheet = Canvas(QSize(kSheetWidth, height), QColor(58, 58, 64));
  QPainter painter(&sheet);
  Prepare(painter);
  const QFont font = MakeFont(Face::Sans, 11, false);
  for (const Placed& item : placed) {
    painter.drawImage(item.at, drawn[item.index]);
    QPainterPath label = TextPath(pictures[item.index].name, font);
    // Each label sits 12 pixels below its picture, inside the 16-pixel band that Layout reserves.
    label.translate(item.at.x(), item.at.y() + pictures[item.index].size.height() + 12);
    painter.fillPath(label, QColor(235, 235, 235));
  }
  return sheet;
}

}  // namespace varlo::art
