// How each reel symbol looks: card ranks as bold lettering, the picture symbols drawn
// from paths or from colour emoji, all on the same white cell ground.
#include "symbol_art.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/reels.h"
#include "paint_kit.h"

namespace varlo::art {
namespace {

// The rank's text and the colours passed to the fill gradient and the outline.
struct RankLook {
  const char* text;
  QColor light, dark, outline;
};

// Any symbol not listed, whatever it is, falls to the default and draws as a "7".
RankLook RankOf(Symbol symbol) {
  switch (symbol) {
    case Symbol::Ace: return {"A", QColor(255, 110, 100), QColor(190, 0, 0), QColor(70, 0, 0)};
    case Symbol::King: return {"K", QColor(110, 170, 255), QColor(0, 50, 190), QColor(0, 10, 70)};
    case Symbol::Queen: return {"Q", QColor(235, 130, 255), QColor(125, 0, 165), QColor(50, 0, 70)};
    case Symbol::Jack: return {"J", QColor(120, 235, 110), QColor(0, 135, 20), QColor(0, 55, 0)};
    case Symbol::Ten: return {"10", QColor(255, 205, 90), QColor(220, 90, 0), QColor(90, 30, 0)};
    case Symbol::Nine: return {"9", QColor(100, 235, 235), QColor(0, 120, 140), QColor(0, 45, 55)};
    case Symbol::Eight: return {"8", QColor(255, 150, 205), QColor(200, 0, 100), QColor(80, 0, 40)};
    default: return {"7", QColor(255, 245, 120), QColor(235, 150, 0), QColor(150, 0, 0)};
  }
}

void DrawRank(QPainter& painter, Symbol symbol, const QRectF& box) {
  const RankLook look = RankOf(symbol);
  // All positions are in hundredths of the box width, which assumes a square box.
  const double unit = box.width() / 100.0;
  // Margins of 10% at the sides and 9% at top and bottom; in a 100 px cell the letter fits an 80 ×
  // 82 box.
  const QRectF letterBox = box.adjusted(10 * unit, 9 * unit, -10 * unit, -9 * unit);
  const QPainterPath letter = FitCentred(TextPath(look.text, MakeFont(Face::Serif, 90 * unit)), letterBox);
  // A translucent shadow is offset by 3 units and drawn first, so the letter covers it.
  painter.fillPath(letter.translated(3 * unit, 3 * unit), QColor(0, 0, 0, 70));
  const QRectF ink = letter.boundingRect();
  FillOutlined(painter, letter, Vertical(ink, look.light, look.dark), look.outline, 3.2 * unit);
  // A thin half-white stroke on top of the outlined fill.
  painter.strokePath(letter, QPen(QColor(255, 255, 255, 110), 1.1 * unit));
}

// Both ellipses sit in one path; under QPainterPath's default odd-even fill, the inner one becomes
// a hole, leaving a band `thickness` wide.
QPainterPath RingBand(QPointF centre, double rx, double ry, double thickness) {
  QPainterPath band;
  band.addEllipse(centre, rx, ry);
  band.addEllipse(centre, rx - thickness, ry - thickness);
  return band;
}

void DrawRingBand(QPainter& painter, const QPainterPath& band) {
  const QRectF r = band.boundingRect();
  QLinearGradient gold(r.topLeft(), r.bottomRight());
  const QColor stops[] = {QColor(255, 246, 170), QColor(226, 172, 36), QColor(150, 100, 0), QColor(250, 220, 110),
                          QColor(170, 115, 10)};
  // The five stops fall at 0, 0.25, 0.5, 0.75 and 1 along the diagonal.
  for (int i = 0; i < 5; ++i) gold.setColorAt(i / 4.0, stops[i]);
  // The stroke is drawn before the fill, so the fill covers its inner half and only the outer edge
  // stays dark.
  painter.strokePath(band, QPen(QColor(90, 55, 0), r.width() / 45));
  painter.fillPath(band, gold);
}

void DrawRings(QPainter& painter, const QRectF& box) {
  const double u = box.width() / 100.0;
  // Converts percent coordinates within the box to painter points.
  auto at = [&](double x, double y) { return QPointF(box.x() + x * u, box.y() + y * u); };
  const QPainterPath left = RingBand(at(38, 58), 27 * u, 25 * u, 7 * u);
  const QPainterPath right = RingBand(at(62, 52), 27 * u, 25 * u, 7 * u);
  DrawRingBand(painter, left);
  DrawRingBand(painter, right);
  // Lay the left ring back over the right one at their lower crossing, so they link.
  painter.save();
  // The clip covers only the lower-right region where the left ring crosses the right one, so the
  // redraw changes nothing elsewhere.
  painter.setClipRect(QRectF(at(48, 62), at(80, 90)));
  DrawRingBand(painter, left);
  painter.restore();
  DrawGem(painter, QRectF(at(53, 14), at(71, 28)), QColor(235, 250, 255), QColor(120, 170, 220));
  DrawSparkle(painter, at(73, 16), 8 * u);
  DrawSparkle(painter, at(22, 40), 5 * u);
}

// Fur is the browns: red the strongest channel, hue 0..40 degrees, saturation from 60/255 and
// value from 70/255; the bow (yellow) and the dark eyes and nose keep their colours. Whole
// numbers only, so no rounding decides differently on another processor.
bool IsFur(QRgb straight) {
  const int r = qRed(straight), g = qGreen(straight), b = qBlue(straight);
  // delta > 0 rules out greys, and g ≥ b keeps the hue between 0 and 60 degrees with red highest.
  const int high = std::max({r, g, b}), delta = high - std::min({r, g, b});
  // The hue and saturation limits are cross-multiplied: 60·(g−b)/delta ≤ 40 and delta/high ≥
  // 60/255.
  return qAlpha(straight) > 0 && delta > 0 && r == high && g >= b && 60 * (g - b) <= 40 * delta &&
         255 * delta >= 60 * high && high >= 70;
}

QImage WhitenedTeddy(int size) {
  QImage teddy = Emoji(QString::fromUtf8("\U0001F9F8"), size);
  for (int y = 0; y < teddy.height(); ++y) {
    // Each pixel is handled as a premultiplied 32-bit colour.
    QRgb* row = reinterpret_cast<QRgb*>(teddy.scanLine(y));
    for (int x = 0; x < teddy.width(); ++x) {
      // Unpremultiplying first lets the colour test see the real colour at half-transparent edges.
      const QRgb straight = qUnpremultiply(row[x]);
      if (!IsFur(straight)) continue;
      const int value = std::max({qRed(straight), qGreen(straight), qBlue(straight)});
      // Brightness keeps the fur's shading: value 100 becomes 198, and value 200 becomes 148 + 100
      // + 20, capped at 255.
      const int grey = std::min(255, 148 + value / 2 + (value > 170 ? 20 : 0));
      // Blue is lowered by 12 for a warm white; alpha is kept, and the pixel is premultiplied
      // again.
      row[x] = qPremultiply(qRgba(grey, grey, std::max(0, grey - 12), qAlpha(straight)));
    }
  }
  return Outlined(teddy, QColor(110, 100, 95), 1);
}

void DrawWreath(QPainter& painter, const QRectF& box) {
  const double u = box.width() / 100.0;
  const QPointF centre = box.center();
  const double radius = 37 * u;
  QRadialGradient halo(centre, 48 * u);
  halo.setColorAt(0, QColor(255, 240, 150, 230));
  halo.setColorAt(0.75, QColor(255, 200, 220, 140));
  halo.setColorAt(1, QColor(255, 200, 220, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(halo);
  // The halo reaches out to 48 units and fades to fully transparent at its rim.
  painter.drawEllipse(centre, 48 * u, 48 * u);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(30, 110, 30), 9 * u));
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(QPen(QColor(90, 180, 60), 4 * u));
  // A wide dark stroke and a narrow light one on the same circle make a two-tone vine.
  painter.drawEllipse(centre, radius, radius);
  for (int i = 0; i < 16; ++i) {
    // Sixteen leaves every 22.5°, shifted by 0.2 rad.
    const double angle = i * std::numbers::pi / 8 + 0.2;
    const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    painter.save();
    painter.translate(p);
    // After translating to the leaf's point, the rotation turns the leaf 35° off its radius angle,
    // so its ellipse is centred on the vine.
    painter.rotate(angle * 180 / std::numbers::pi + 35);
    painter.setPen(QPen(QColor(20, 80, 20), 0.8 * u));
    painter.setBrush(QColor(60, 160, 50));
    painter.drawEllipse(QRectF(-9 * u, -4 * u, 18 * u, 8 * u));
    painter.restore();
  }
  const QColor petals[] = {QColor(255, 120, 170), QColor(255, 255, 255), QColor(255, 215, 40), QColor(150, 170, 255)};
  // Ten flowers every 36°; the four colours repeat, so flowers 0, 4 and 8 are pink.
  for (int i = 0; i < 10; ++i) {
    const double angle = i * std::numbers::pi / 5;
    const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    DrawFlower(painter, p, 10.5 * u, petals[i % 4], QColor(250, 170, 0), i * 17.0);
  }
}

void DrawEmoji(QPainter& painter, const QRectF& box, const char* utf8, double share) {
  // `share` sets the image size as a fraction of the box width. The position is rounded to whole
  // pixels so the image is centred on the box.
  const int size = static_cast<int>(std::lround(box.width() * share));
  const QImage picture = Emoji(QString::fromUtf8(utf8), size);
  painter.drawImage(QPointF(std::round(box.center().x() - size / 2.0), std::round(box.center().y() - size / 2.0)),
                    picture);
}

}  // namespace

void DrawWild(QPainter& painter, const QRectF& box, QColor light, QColor dark, int sparkleTurn) {
  const double u = box.width() / 100.0;
  DrawGem(painter, QRectF(box.x() + 10 * u, box.y() + 8 * u, 80 * u, 64 * u), light, dark);
  // Three places the sparkles take in turn, so frames of the animated gem glitter.
  const QPointF places[3][2] = {{{30, 12}, {82, 30}}, {{70, 10}, {18, 34}}, {{50, 60}, {88, 14}}};
  // Turns 0, 1, 2, 3… cycle through the three pairs of places.
  const auto& pair = places[sparkleTurn % 3];
  DrawSparkle(painter, QPointF(box.x() + pair[0].x() * u, box.y() + pair[0].y() * u), 9 * u);
  DrawSparkle(painter, QPointF(box.x() + pair[1].x() * u, box.y() + pair[1].y() * u), 6 * u);
  // The word fills the lower band, from 70% to 96% of the height, below the gem's 8–72%.
  const QRectF word(box.x() + 8 * u, box.y() + 70 * u, 84 * u, 26 * u);
  CentredText(painter, "WILD", MakeFont(Face::Comic, 27 * u), word,
              Vertical(word, QColor(255, 60, 60), QColor(170, 0, 0)), Qt::white, 2.6 * u);
}

QImage EmptyCell() { return Canvas(QSize(kCellPixels, kCellPixels), Qt::white); }

void DrawSymbol(QPainter& painter, Symbol symbol, const QRectF& box) {
  Prepare(painter);
  switch (symbol) {
    case Symbol::Wild: DrawWild(painter, box, kWildLight, kWildDark, 0); break;
    // The heart is inset 12% at the sides, 15% at the top and 12% at the bottom.
    case Symbol::Heart: DrawHeart(painter, box.adjusted(box.width() * 0.12, box.height() * 0.15,
                                                        -box.width() * 0.12, -box.height() * 0.12)); break;
    case Symbol::Rings: DrawRings(painter, box); break;
    case Symbol::Rose: DrawEmoji(painter, box, "\U0001F339", 0.86); break;
    case Symbol::Chick: DrawEmoji(painter, box, "\U0001F423", 0.84); break;
    case Symbol::Teddy: {
      // Placed like DrawEmoji at a 0.86 share, but using the whitened image.
      const int size = static_cast<int>(std::lround(box.width() * 0.86));
      painter.drawImage(QPointF(std::round(box.center().x() - size / 2.0), std::round(box.center().y() - size / 2.0)),
                        WhitenedTeddy(size));
      break;
    }
    case Symbol::Varlo:
      // The wreath is drawn first, then the emoji at 0.56 of the width, inside the 37-unit ring.
      DrawWreath(painter, box);
      DrawEmoji(painter, box, "\U0001F476", 0.56);
      break;
    default: DrawRank(painter, symbol, box); break;
  }
}

QImage SymbolCell(Symbol symbol) {
  QImage cell = EmptyCell();
  QPainter painter(&cell);
  DrawSymbol(painter, symbol, QRectF(0, 0, kCellPixels, kCellPixels));
  return cell;
}

QImage ReelStrip(int reel) {
  // One cell wide and kCellsPerStrip cells tall.
  QImage strip = Canvas(QSize(kCellPixels, kCellPixels * kCellsPerStrip), Qt::white);
  QPainter painter(&strip);
  // Reels are numbered from 1, so reel 1 reads row 0 of the strip table.
  const auto& cells = kStrips[static_cast<size_t>(reel - 1)];
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cell i is drawn at y = i × kCellPixels, top to bottom.
    painter.drawImage(QPoint(0, static_cast<int>(i) * kCellPixels), SymbolCell(cells[i]));
  }
  return strip;
}

}  // namespace varlo::art
