// The pay schedule: pink heart-patterned ground, the Wild and Heart rules on top,
// twelve boxes of line pays below, every figure read from the pay table.
#include "paytable_art.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/pay_table.h"
#include "paint_kit.h"
#include "symbol_art.h"

namespace varlo::art {
namespace {

// The number of pay boxes, laid out four to a row in three rows; symbols beyond the first twelve
// share the last box.
constexpr int kBoxes = 12;
const QColor kInk(40, 0, 110);

// Wraps greedily by measured advance: a word joins the current line unless that makes the line
// wider than `width`. A single word wider than `width` still gets its own line, and empty text
// gives no lines.
QStringList Wrapped(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

void TextLines(QPainter& painter, const QStringList& lines, const QFont& font, QPointF topLeft, QColor colour) {
  const QFontMetricsF metrics(font);
  for (int i = 0; i < lines.size(); ++i) {
    QPainterPath path = TextPath(lines[i], font);
    // Line i's baseline is the ascent plus i line spacings below topLeft, so topLeft marks the top
    // of the first line.
    path.translate(topLeft.x(), topLeft.y() + metrics.ascent() + i * metrics.lineSpacing());
    FillOutlined(painter, path, colour, QColor(255, 255, 255, 220), 1.2);
  }
}

void HeartGround(QPainter& painter, const QRectF& all) {
  painter.fillRect(all, Vertical(all, QColor(255, 214, 230), QColor(255, 180, 208)));
  // Hearts repeat every 26 across and 22 down, with odd rows shifted 13 for a brick pattern. Each
  // loop runs one step past the edge so the shifted rows still reach it.
  for (int row = 0; row * 22 < all.height() + 22; ++row) {
    for (int col = 0; col * 26 < all.width() + 26; ++col) {
      const QRectF at(col * 26 + (row % 2) * 13, row * 22 + 3, 12, 11);
      painter.fillPath(HeartPath(at), QColor(255, 255, 255, 90));
    }
  }
}

void PayBox(QPainter& painter, const QRectF& box, const std::vector<Symbol>& symbols) {
  // The body starts 7 below the box so that the 14-high tab straddles its top border.
  const QRectF body = box.adjusted(0, 7, 0, 0);
  painter.setPen(QPen(QColor(120, 30, 150), 2));
  painter.setBrush(Vertical(body, QColor(255, 252, 240), QColor(255, 228, 240)));
  painter.drawRoundedRect(body, 6, 6);
  const QRectF tab(box.x() + 8, box.y(), 66, 14);
  painter.setBrush(Vertical(tab, QColor(170, 60, 210), QColor(100, 10, 140)));
  painter.drawRoundedRect(tab, 5, 5);
  CentredText(painter, "One Credit", MakeFont(Face::Comic, 10), tab.adjusted(2, 0, -2, 0), QBrush(Qt::white));
  // A lone symbol is drawn large; a shared box draws smaller icons 30 apart, which overlap.
  const double icon = symbols.size() == 1 ? 58 : 36;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const QRectF at(box.x() + 2 + i * 30, body.center().y() - icon / 2 + (symbols.size() == 1 ? 2 : 6), icon, icon);
    DrawSymbol(painter, symbols[i], at);
  }
  // Pays come from the first symbol, since symbols sharing a box pay alike. The array is indexed
  // by count; counts that pay zero are left out, and the rest are listed from the highest count
  // down.
  const auto pays = LinePays(symbols.front());
  QStringList lines;
  for (int count = 5; count >= 1; --count) {
    if (pays[static_cast<size_t>(count)] > 0) lines << QString("%1=%2").arg(count).arg(pays[static_cast<size_t>(count)]);
  }
  // More than three lines get a smaller font and tighter spacing so they fit the box height.
  const QFont font = MakeFont(Face::Comic, lines.size() > 3 ? 12 : 15);
  const double spacing = QFontMetricsF(font).lineSpacing() * (lines.size() > 3 ? 0.92 : 1.05);
  const double top = body.center().y() + 2 - spacing * lines.size() / 2;
  for (int i = 0; i < lines.size(); ++i) {
    QPainterPath path = TextPath(lines[i], font);
    path.translate(box.x() + 64, top + QFontMetricsF(font).ascent() * 0.85 + i * spacing);
    FillOutlined(painter, path, kInk, Qt::white, 1);
  }
}

void RulesRow(QPainter& painter) {
  DrawWild(painter, QRectF(6, 30, 64, 64), kWildLight, kWildDark, 0);
  const QFont rule = MakeFont(Face::Comic, 14);
  TextLines(painter, Wrapped("Substitutes for all symbols Except Scatters", rule, 160), rule, QPointF(74, 32), kInk);
  DrawSymbol(painter, Symbol::Heart, QRectF(240, 28, 62, 62));
  QStringList heartPays;
  // Lists the pays for two to five hearts, read from HeartPay.
  for (int hearts = 2; hearts <= 5; ++hearts) heartPays << QString("%1=%2 X coins").arg(hearts).arg(HeartPay(hearts));
  TextLines(painter, heartPays, MakeFont(Face::Comic, 13), QPointF(304, 30), QColor(170, 0, 30));
  const QFont small = MakeFont(Face::Comic, 12);
  TextLines(painter, Wrapped("Hearts on 1st.& 2nd. Reels will trigger The Feature.", small, 104), small,
            QPointF(392, 30), kInk);
}

}  // namespace

std::vector<std::vector<Symbol>> PayBoxes() {
  std::vector<Symbol> order(kEvaluationOrder.begin(), kEvaluationOrder.end());
  // Compares pay arrays from the highest count down and puts a first when it pays more at five,
  // then at four on a tie, and so on. The stable sort keeps evaluation order among equal symbols.
  std::stable_sort(order.begin(), order.end(), [](Symbol a, Symbol b) {
    const auto pa = LinePays(a), pb = LinePays(b);
    return std::lexicographical_compare(pb.rbegin(), pb.rend(), pa.rbegin(), pa.rend());
  });
  std::vector<std::vector<Symbol>> boxes;
  // The first kBoxes symbols each open a box, and every later symbol joins the last box.
  for (Symbol symbol : order) {
    if (static_cast<int>(boxes.size()) < kBoxes) boxes.push_back({symbol});
    else boxes.back().push_back(symbol);
  }
  return boxes;
}

QImage PaySchedule() {
  // The same 500x378 that the catalog lists for this picture.
  QImage image = Canvas(QSize(500, 378));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF all(0, 0, 500, 378);
  HeartGround(painter, all);
  const QRectF title(0, 1, 500, 26);
  CentredText(painter, "VARLO  PAY SCHEDULE", MakeFont(Face::Comic, 23), title,
              Vertical(title, QColor(255, 60, 120), QColor(150, 0, 60)), Qt::white, 2);
  RulesRow(painter);
  const auto boxes = PayBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    // Columns are 123.5 apart and rows 94 apart, so box 5 lands in column 1, row 1, at (128.5,
    // 190).
    const QRectF box(5 + (i % 4) * 123.5, 96 + (i / 4) * 94, 119, 88);
    PayBox(painter, box, boxes[i]);
  }
  return image;
}

QImage AboutHeart() {
  QImage image = Canvas(QSize(30, 30));
  QPainter painter(&image);
  Prepare(painter);
  DrawHeart(painter, QRectF(2, 3.5, 26, 23.5));
  return image;
}

QImage ProgramIcon(int size) {
  QImage image = Canvas(QSize(size, size));
  QPainter painter(&image);
  Prepare(painter);
  // u scales a 64-unit design to `size`, e.g. 0.25 at 16 and 4 at 256. The pen is held at 1 pixel
  // or more.
  const double u = size / 64.0;
  const QRectF tile(1.5 * u, 1.5 * u, 61 * u, 61 * u);
  painter.setPen(QPen(QColor(235, 185, 50), std::max(1.0, 3 * u)));
  painter.setBrush(Vertical(tile, QColor(80, 20, 150), QColor(30, 4, 70)));
  painter.drawRoundedRect(tile, 12 * u, 12 * u);
  DrawHeart(painter, QRectF(9 * u, 12 * u, 46 * u, 42 * u));
  // The 16-pixel icon leaves out the gem and sparkle and shows only the tile and heart.
  if (size >= 32) {
    DrawGem(painter, QRectF(40 * u, 40 * u, 20 * u, 17 * u), kWildLight, kWildDark);
    DrawSparkle(painter, QPointF(15 * u, 14 * u), 7 * u);
  }
  return image;
}

}  // namespace varlo::art
