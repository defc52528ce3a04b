// Cards are drawn the way a real deck looks: white stock, corner indices, one big pip.
#include "gamble_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

#include "paint_kit.h"

namespace varlo::art {
namespace {

// Suits 1 (hearts) and 3 (diamonds) are red, and every other value draws in near-black.
bool IsRed(int suit) { return suit == 1 || suit == 3; }
QColor SuitColour(int suit) { return IsRed(suit) ? QColor(215, 0, 20) : QColor(15, 15, 20); }

// The club is three lobes of radius 0.235 × width, plus a smaller centre circle that closes the
// gap between them. The stem flares from 0.46..0.54 of the width at mid-height to 0.3..0.7 at the
// bottom. united() joins them into a single outline before filling.
QPainterPath ClubPath(const QRectF& b) {
  auto at = [&b](double u, double v) { return QPointF(b.x() + u * b.width(), b.y() + v * b.height()); };
  const double r = 0.235 * b.width();
  QPainterPath path;
  path.addEllipse(at(0.5, 0.26), r, r);
  path.addEllipse(at(0.25, 0.56), r, r);
  path.addEllipse(at(0.75, 0.56), r, r);
  path.addEllipse(at(0.5, 0.5), r * 0.6, r * 0.6);
  QPainterPath stem;
  stem.moveTo(at(0.46, 0.55));
  stem.quadTo(at(0.45, 0.88), at(0.3, 1.0));
  stem.lineTo(at(0.7, 1.0));
  stem.quadTo(at(0.55, 0.88), at(0.54, 0.55));
  stem.closeSubpath();
  return path.united(stem);
}

QPainterPath SpadePath(const QRectF& b) {
  auto at = [&b](double u, double v) { return QPointF(b.x() + u * b.width(), b.y() + v * b.height()); };
  // The leaf is a heart drawn at the origin with 80% of the height. Qt applies the scale before
  // the translation, which maps y to b.y() + 0.8h − y: the heart turns point-up and lands in the
  // box's upper 80%.
  QPainterPath leaf = HeartPath(QRectF(0, 0, b.width(), b.height() * 0.8));
  QTransform flip;
  flip.translate(b.x(), b.y() + b.height() * 0.8);
  flip.scale(1, -1);
  QPainterPath stem;
  stem.moveTo(at(0.46, 0.6));
  stem.quadTo(at(0.45, 0.88), at(0.3, 1.0));
  stem.lineTo(at(0.7, 1.0));
  stem.quadTo(at(0.55, 0.88), at(0.54, 0.6));
  stem.closeSubpath();
  return flip.map(leaf).united(stem);
}

// The four quadratic sides bow inward toward the centre, so the diamond has concave edges and
// reaches only 0.08..0.92 of the width.
QPainterPath DiamondPath(const QRectF& b) {
  auto at = [&b](double u, double v) { return QPointF(b.x() + u * b.width(), b.y() + v * b.height()); };
  QPainterPath path;
  path.moveTo(at(0.5, 0));
  path.quadTo(at(0.62, 0.3), at(0.92, 0.5));
  path.quadTo(at(0.62, 0.7), at(0.5, 1));
  path.quadTo(at(0.38, 0.7), at(0.08, 0.5));
  path.quadTo(at(0.38, 0.3), at(0.5, 0));
  path.closeSubpath();
  return path;
}

void FillSuit(QPainter& painter, int suit, const QRectF& box) {
  const QColor colour = SuitColour(suit);
  const QPainterPath pip = SuitPath(suit, box);
  // The shading's centre sits at 35% across and 30% down the box. Near-black needs a much larger
  // lighter() factor than red before its highlight shows.
  QRadialGradient shade(box.x() + box.width() * 0.35, box.y() + box.height() * 0.3, box.width());
  shade.setColorAt(0, colour.lighter(IsRed(suit) ? 140 : 400));
  shade.setColorAt(0.5, colour);
  shade.setColorAt(1, colour.darker(150));
  painter.fillPath(pip, shade);
}

void CardStock(QPainter& painter, const QRectF& card) {
  painter.setPen(QPen(QColor(110, 110, 120), 1));
  painter.setBrush(Vertical(card, QColor(255, 255, 255), QColor(238, 236, 228)));
  painter.drawRoundedRect(card, 7, 7);
}

// This draws at fixed top-left card coordinates. AceCard reuses it for the opposite corner by
// rotating the painter.
void CornerIndex(QPainter& painter, int suit) {
  const QFont font = MakeFont(Face::Serif, 22);
  QPainterPath letter = FitCentred(TextPath("A", font), QRectF(4, 4, 16, 18));
  painter.fillPath(letter, SuitColour(suit));
  FillSuit(painter, suit, QRectF(5, 25, 14, 14));
}

// Deterministic jitter for scattered flowers: the same panel every run.
double Jitter(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
}

}  // namespace

QPainterPath SuitPath(int suit, const QRectF& box) {
  switch (suit) {
    // The heart loses 4% of the box height at the top and at the bottom.
    case 1: return HeartPath(box.adjusted(0, box.height() * 0.04, 0, -box.height() * 0.04));
    case 2: return ClubPath(box);
    case 3: return DiamondPath(box);
    // Any value other than 1..3 draws a spade, not only 4.
    default: return SpadePath(box);
  }
}

QImage AceCard(int suit) {
  QImage image = Canvas(QSize(100, 153));
  QPainter painter(&image);
  Prepare(painter);
  CardStock(painter, QRectF(0.5, 0.5, 99, 152));
  CornerIndex(painter, suit);
  painter.save();
  // Translating by the card size and then rotating 180 degrees maps (x, y) to (100 − x, 153 − y),
  // so the second index appears upside down in the bottom-right corner.
  painter.translate(100, 153);
  painter.rotate(180);
  CornerIndex(painter, suit);
  painter.restore();
  // The spade is drawn larger, 62 instead of 54, and the pip is centred on the card's middle at
  // (50, 76.5).
  const double size = suit == 4 ? 62 : 54;
  FillSuit(painter, suit, QRectF(50 - size / 2, 76.5 - size / 2, size, size));
  return image;
}

QImage CardBack() {
  QImage image = Canvas(QSize(100, 153));
  QPainter painter(&image);
  Prepare(painter);
  CardStock(painter, QRectF(0.5, 0.5, 99, 152));
  const QRectF field(6, 6, 88, 141);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Vertical(field, QColor(30, 40, 170), QColor(10, 15, 90)));
  painter.drawRoundedRect(field, 5, 5);
  painter.save();
  painter.setClipRect(field);
  painter.setPen(QPen(QColor(120, 150, 255, 140), 1));
  // Each line moves 141 pixels sideways while crossing the 141-pixel-tall field, so the lines run
  // at 45 degrees. The offsets reach from −160 to 160, far enough that the lattice covers the
  // 88-pixel width; the clip trims the overhang.
  for (int k = -160; k < 160; k += 11) {
    painter.drawLine(QPointF(field.left() + k, field.top()), QPointF(field.left() + k + 141, field.bottom()));
    painter.drawLine(QPointF(field.left() + k, field.bottom()), QPointF(field.left() + k + 141, field.top()));
  }
  painter.restore();
  const QRectF medal(25, 50, 50, 53);
  painter.setPen(QPen(QColor(240, 200, 80), 3));
  painter.setBrush(QColor(250, 240, 210));
  painter.drawEllipse(medal);
  DrawHeart(painter, medal.adjusted(10, 13, -10, -10));
  painter.setPen(QPen(QColor(240, 200, 80), 1.5));
  painter.setBrush(Qt::NoBrush);
  // A thin gold rim is drawn 3 pixels inside the blue field.
  painter.drawRoundedRect(field.adjusted(3, 3, -3, -3), 4, 4);
  return image;
}

QImage SuitTile(int suit) {
  QImage image = Canvas(QSize(50, 50));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF tile(1, 1, 48, 48);
  painter.setPen(QPen(QColor(190, 140, 20), 2));
  painter.setBrush(Vertical(tile, QColor(255, 253, 240), QColor(225, 220, 200)));
  painter.drawRoundedRect(tile, 7, 7);
  FillSuit(painter, suit, QRectF(9, 9, 32, 32));
  return image;
}

QImage Banner(bool won) {
  QImage image = Canvas(QSize(150, 30));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF band(1, 1, 148, 28);
  painter.setPen(QPen(QColor(240, 200, 70), 2));
  painter.setBrush(won ? Vertical(band, QColor(40, 210, 70), QColor(0, 90, 30))
                       : Vertical(band, QColor(200, 30, 30), QColor(70, 0, 0)));
  painter.drawRoundedRect(band, 8, 8);
  const QBrush letters = won ? Vertical(band, QColor(255, 255, 160), QColor(255, 200, 0)) : QBrush(Qt::white);
  CentredText(painter, won ? "WIN" : "LOSE", MakeFont(Face::Comic, 22), band, letters, QColor(30, 0, 0), 1.6);
  if (won) {
    for (const QPointF at : {QPointF(22, 15), QPointF(128, 15), QPointF(40, 8), QPointF(110, 22)}) {
      DrawSparkle(painter, at, 6);
    }
  }
  return image;
}

QImage GamblePanel() {
  QImage image = Canvas(QSize(254, 375));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF all(0, 0, 254, 375);
  QRadialGradient ground(QPointF(127, 190), 230);
  ground.setColorAt(0, QColor(255, 240, 70));
  ground.setColorAt(0.5, QColor(255, 150, 20));
  ground.setColorAt(1, QColor(205, 15, 15));
  painter.fillRect(all, ground);
  // The dollar sign is a glyph outline filled with flowers instead of ink.
  const QPainterPath dollar = FitCentred(TextPath("$", MakeFont(Face::Sans, 420)), QRectF(22, 16, 210, 346));
  const QColor petals[] = {QColor(255, 255, 255), QColor(255, 90, 160), QColor(190, 60, 230), QColor(255, 40, 40)};
  // The seed is fixed at 7 and the grid is walked in the same order, so the flowers land in the
  // same places on every run.
  uint32_t seed = 7;
  int index = 0;
  for (double y = 10; y < 370; y += 11) {
    for (double x = 10; x < 250; x += 11) {
      // Each grid point, 11 pixels apart, moves up to 1.5 pixels either way. Points outside the
      // glyph use two Jitter draws, and points that get a flower use two more, for size and
      // rotation.
      const QPointF at(x + 3 * Jitter(seed), y + 3 * Jitter(seed));
      if (!dollar.contains(at)) continue;
      // Flowers are 8 ± 1 pixels across and rotated up to ±45 degrees. The petal colours cycle
      // through four, counting only the flowers actually drawn.
      DrawFlower(painter, at, 8 + 2 * Jitter(seed), petals[index++ % 4], QColor(255, 210, 0), 90 * Jitter(seed));
    }
  }
  // These plates are painted over the flowers: a translucent cream one at the top and two dark red
  // ones below it.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 250, 225, 230));
  painter.drawRoundedRect(QRectF(34, 6, 186, 30), 8, 8);
  painter.setBrush(QColor(110, 0, 0, 115));
  painter.drawRoundedRect(QRectF(12, 33, 230, 34), 6, 6);
  painter.drawRoundedRect(QRectF(18, 261, 218, 60), 8, 8);
  QLinearGradient gold(all.topLeft(), all.bottomRight());
  gold.setColorAt(0, QColor(255, 240, 160));
  gold.setColorAt(0.5, QColor(200, 150, 30));
  gold.setColorAt(1, QColor(255, 225, 120));
  painter.setBrush(Qt::NoBrush);
  // The 6-pixel pen centred 3 pixels in covers the outer 6 pixels. The thin dark line at 6.5 then
  // marks the frame's inner edge.
  painter.setPen(QPen(QBrush(gold), 6));
  painter.drawRect(all.adjusted(3, 3, -3, -3));
  painter.setPen(QPen(QColor(110, 70, 0), 1));
  painter.drawRect(all.adjusted(6.5, 6.5, -6.5, -6.5));
  return image;
}

}  // namespace varlo::art
