// Drawing pieces shared by every picture of the machine.
#include "paint_kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace varlo::art {

// The enum's value indexes the family table, so the order of Face's enumerators must match the
// three names. The pixel size is rounded to the nearest whole pixel, e.g. 14.6 becomes 15.
// NoFontMerging stops characters missing from the family from being filled in from other fonts,
// and hinting is off so outlines are not snapped to the pixel grid.
QFont MakeFont(Face face, double pixelSize, bool bold) {
  static const char* const kFamilies[] = {"Comic Neue", "Liberation Serif", "Liberation Sans"};
  QFont font(kFamilies[static_cast<int>(face)]);
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {
// The ratio every Canvas uses; it starts at 1 and changes only through PixelRatio's constructor
// and destructor.
int currentRatio = 1;
}  // namespace

// Saves the ratio in force and installs the new one, and the destructor puts the saved one back,
// so scoped PixelRatio objects nest like a stack: PixelRatio(2) followed by an inner PixelRatio(1)
// gives 1 inside the inner scope and 2 again after it.
PixelRatio::PixelRatio(int ratio) : previous_(currentRatio) { currentRatio = ratio; }
PixelRatio::~PixelRatio() { currentRatio = previous_; }
int PixelRatio::Current() { return currentRatio; }

// The backing store holds size times the ratio in device pixels, e.g. 100x100 at ratio 2 is
// 200x200, and the device pixel ratio lets a painter on it keep working in logical pixels.
QImage Canvas(QSize size, QColor fill) {
  QImage image(size * currentRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(currentRatio);
  image.fill(fill);
  return image;
}

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  // With smooth transforms off, images that are scaled while drawn are sampled nearest-neighbour.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QPainterPath TextPath(const QString& text, const QFont& font) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path;
}

// Bounds with zero width or height come back unmoved, which also avoids dividing by zero. The
// scale never exceeds 1: a 200x50 path in a 100x100 box gets min(1, 0.5, 2) = 0.5. QTransform
// applies the last call first, so points are moved to put the path's centre at the origin, then
// scaled, then moved to the box's centre.
QPainterPath FitCentred(const QPainterPath& path, const QRectF& box) {
  const QRectF bounds = path.boundingRect();
  if (bounds.isEmpty()) return path;
  const double scale = std::min({1.0, box.width() / bounds.width(), box.height() / bounds.height()});
  QTransform move;
  move.translate(box.center().x(), box.center().y());
  move.scale(scale, scale);
  move.translate(-bounds.center().x(), -bounds.center().y());
  return move.map(path);
}

void FillOutlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, QColor outline,
                  double outlineWidth) {
  // The pen is twice the outline width because a stroke straddles the path; the fill drawn next
  // covers the inner half and leaves outlineWidth showing outside. No stroke is drawn for a zero
  // width or a fully transparent outline.
  if (outlineWidth > 0 && outline.alpha() > 0) {
    painter.strokePath(path, QPen(outline, 2 * outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  painter.fillPath(path, fill);
}

void CentredText(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
                 const QBrush& fill, QColor outline, double outlineWidth) {
  // Centre on the font's cap height rather than the ink, so words with and without
  // descenders sit on one line across a row of buttons.
  const QFontMetricsF metrics(font);
  QPainterPath path = TextPath(text, font);
  // The width is the text's advance, not its ink. The scale only shrinks, and only when the text
  // plus an outline on each side is wider than the box, e.g. box 100, outline 2 and advance 120
  // give 96 / 120 = 0.8. Height is not checked.
  const double width = metrics.horizontalAdvance(text);
  const double scale = std::min(1.0, (box.width() - 2 * outlineWidth) / width);
  QTransform place;
  place.translate(box.center().x(), box.center().y());
  place.scale(scale, scale);
  // This step applies first: it shifts the text left by half the advance and down by half the cap
  // height, so after scaling the middle of the capitals sits on the box's centre.
  place.translate(-width / 2, metrics.capHeight() / 2);
  FillOutlined(painter, place.map(path), fill, outline, outlineWidth);
}

// Six cubic curves run from the bottom point up the left lobe, into the notch at half width and a
// fifth of the height, and then down the mirrored right lobe. Control points above the box let the
// lobes rise slightly past its top edge.
QPainterPath HeartPath(const QRectF& box) {
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  QPainterPath path;
  path.moveTo(x + 0.5 * w, y + h);
  path.cubicTo(x + 0.38 * w, y + 0.86 * h, x, y + 0.62 * h, x, y + 0.3 * h);
  path.cubicTo(x, y + 0.08 * h, x + 0.18 * w, y - 0.02 * h, x + 0.3 * w, y);
  path.cubicTo(x + 0.42 * w, y + 0.01 * h, x + 0.48 * w, y + 0.1 * h, x + 0.5 * w, y + 0.2 * h);
  path.cubicTo(x + 0.52 * w, y + 0.1 * h, x + 0.58 * w, y + 0.01 * h, x + 0.7 * w, y);
  path.cubicTo(x + 0.82 * w, y - 0.02 * h, x + w, y + 0.08 * h, x + w, y + 0.3 * h);
  path.cubicTo(x + w, y + 0.62 * h, x + 0.62 * w, y + 0.86 * h, x + 0.5 * w, y + h);
  path.closeSubpath();
  return path;
}

void DrawHeart(QPainter& painter, const QRectF& box, QColor body) {
  const QPainterPath heart = HeartPath(box);
  QRadialGradient shade(box.x() + 0.35 * box.width(), box.y() + 0.3 * box.height(), box.width() * 0.75);
  shade.setColorAt(0, body.lighter(135));
  shade.setColorAt(0.6, body);
  shade.setColorAt(1, body.darker(170));
  // The rim is a thirtieth of the width but never under one pixel: 26 wide gives 1, and 184 wide
  // gives about 6.1. As in FillOutlined, the pen is doubled and the fill hides its inner half.
  const double rim = std::max(1.0, box.width() / 30);
  painter.strokePath(heart, QPen(body.darker(260), 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(heart, shade);
  QPainterPath gloss;
  gloss.addEllipse(QRectF(box.x() + 0.14 * box.width(), box.y() + 0.1 * box.height(), 0.24 * box.width(),
                          0.16 * box.height()));
  painter.fillPath(gloss, QColor(255, 255, 255, 150));
}

QLinearGradient Vertical(const QRectF& box, QColor top, QColor bottom) {
  // Gradient points are in painter coordinates, so the brush lines up only with shapes drawn over
  // `box`; beyond it the end colours continue.
  QLinearGradient gradient(box.topLeft(), box.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return gradient;
}

void DrawGem(QPainter& painter, const QRectF& box, QColor light, QColor dark) {
  // Maps unit coordinates, 0 to 1 across and 0 to 1 down, into the box.
  auto at = [&box](double u, double v) { return QPointF(box.x() + u * box.width(), box.y() + v * box.height()); };
  // The fraction of the height where the crown meets the pavilion.
  const double girdle = 0.36;
  const QPointF tip = at(0.5, 1);
  // The first and last crown points equal the first and last belt points, so the two outer crown
  // facets are triangles.
  const std::vector<QPointF> crown = {at(0, girdle), at(0.22, 0), at(0.5, 0), at(0.78, 0), at(1, girdle)};
  const std::vector<QPointF> belt = {at(0, girdle), at(0.25, girdle), at(0.5, girdle), at(0.75, girdle), at(1, girdle)};
  // Each channel is averaged and rounded half up, e.g. 200 and 101 give 151.
  const QColor mid((light.red() + dark.red() + 1) / 2, (light.green() + dark.green() + 1) / 2,
                   (light.blue() + dark.blue() + 1) / 2);
  const QColor crownShades[] = {mid, light, light.lighter(115), mid};
  const QColor pavilionShades[] = {dark, mid, light, dark.darker(115)};
  painter.setPen(Qt::NoPen);
  // Each pass draws one crown facet above the girdle and the pavilion triangle below it that meets
  // the tip.
  for (int i = 0; i < 4; ++i) {
    QPolygonF facet({crown[i], crown[i + 1], belt[i + 1], belt[i]});
    painter.setBrush(crownShades[i]);
    painter.drawPolygon(facet);
    painter.setBrush(pavilionShades[i]);
    painter.drawPolygon(QPolygonF({belt[i], belt[i + 1], tip}));
  }
  painter.setBrush(QColor(255, 255, 255, 120));
  painter.drawPolygon(QPolygonF({at(0.22, 0), at(0.5, 0), at(0.36, girdle)}));
  const double line = std::max(1.0, box.width() / 45);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(dark.darker(200), line * 0.6));
  // Draws the three facet edges from the inner belt points to the tip, then the girdle line.
  for (int i = 1; i < 4; ++i) painter.drawLine(belt[i], tip);
  painter.drawLine(belt.front(), belt.back());
  painter.setPen(QPen(dark.darker(250), line * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // crown[2] lies on the straight top edge between crown[1] and crown[3], so leaving it out keeps
  // the outline's shape. The pen and brush stay as set here when the function returns.
  painter.drawPolygon(QPolygonF({crown[0], crown[1], crown[3], crown[4], tip}));
}

void DrawSparkle(QPainter& painter, QPointF centre, double radius, QColor colour) {
  QPainterPath star;
  // Even steps reach the full radius and odd steps 0.22 of it, 45 degrees apart. This gives four
  // points aimed right, down, left and up, since y grows downwards.
  for (int i = 0; i < 8; ++i) {
    const double angle = i * std::numbers::pi / 4;
    const double r = (i % 2 == 0) ? radius : radius * 0.22;
    const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    i == 0 ? star.moveTo(p) : star.lineTo(p);
  }
  star.closeSubpath();
  QRadialGradient glow(centre, radius);
  glow.setColorAt(0, colour);
  // The tips keep the colour at alpha 60, so the star fades outwards from a solid centre.
  glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 60));
  painter.fillPath(star, glow);
}

void DrawFlower(QPainter& painter, QPointF centre, double radius, QColor petals, QColor middle, double turn) {
  // Save and restore keep the translation, rotation, pen and brush from leaking to the caller.
  painter.save();
  painter.translate(centre);
  painter.rotate(turn);
  painter.setPen(QPen(petals.darker(150), std::max(0.5, radius / 10)));
  painter.setBrush(petals);
  for (int i = 0; i < 5; ++i) {
    painter.save();
    painter.rotate(72.0 * i);
    // Each petal runs from the full radius above the centre down to 0.18 of it. Five turns of 72
    // degrees close the circle, with `turn` in degrees as QPainter::rotate takes.
    painter.drawEllipse(QRectF(-radius * 0.32, -radius, radius * 0.64, radius * 0.82));
    painter.restore();
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(middle);
  painter.drawEllipse(QPointF(0, 0), radius * 0.3, radius * 0.3);
  painter.restore();
}

QImage AreaScaled(const QImage& source, QSize size) {
  // Whole numbers throughout: a source pixel spans `size` units and a target pixel spans the
  // source's extent, so every overlap is an integer and the rounding is the same everywhere.
  const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int64_t sw = src.width(), sh = src.height(), w = size.width(), h = size.height();
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // Returns the length of the part of [from, to) that falls in cell `at` of width `span`, or zero
  // when they miss. Example: with sw = 3 and w = 2, target x = 0 spans [0, 3); source pixel 0
  // covers [0, 2) for 2 units and pixel 1 covers [2, 4) for 1 unit.
  auto overlap = [](int64_t from, int64_t to, int64_t at, int64_t span) {
    return std::max<int64_t>(0, std::min(to, (at + 1) * span) - std::max(from, at * span));
  };
  for (int64_t y = 0; y < h; ++y) {
    QRgb* target = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(y)));
    for (int64_t x = 0; x < w; ++x) {
      int64_t sum[4] = {0, 0, 0, 0};
      // The loop starts at the first source row the target row touches and stops once a row begins
      // past the target's end; the u loop does the same across.
      for (int64_t v = y * sh / h; v < sh && v * h < (y + 1) * sh; ++v) {
        const int64_t wy = overlap(y * sh, (y + 1) * sh, v, h);
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(v)));
        for (int64_t u = x * sw / w; u < sw && u * w < (x + 1) * sw; ++u) {
          const int64_t weight = wy * overlap(x * sw, (x + 1) * sw, u, w);
          const QRgb p = row[u];
          sum[0] += weight * qAlpha(p), sum[1] += weight * qRed(p);
          sum[2] += weight * qGreen(p), sum[3] += weight * qBlue(p);
        }
      }
      // The weights along each axis add up to the source's size on that axis, so together they add
      // to sw * sh. Adding half before dividing rounds to the nearest value. Premultiplied values
      // are averaged and stored back premultiplied.
      const int64_t area = sw * sh;
      auto channel = [&](int i) { return static_cast<int>((sum[i] + area / 2) / area); };
      target[x] = qRgba(channel(1), channel(2), channel(3), channel(0));
    }
  }
  return out;
}

QImage Straight(const QImage& picture) {
  if (picture.format() == QImage::Format_ARGB32) return picture;
  // From any other format this conversion only multiplies, which Qt does in whole numbers.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    // qUnpremultiply divides each colour channel by alpha, so the rows now hold straight values.
    for (int x = 0; x < out.width(); ++x) row[x] = qUnpremultiply(row[x]);
  }
  // Relabels the bytes without converting them, as the values are already straight.
  out.reinterpretAsFormat(QImage::Format_ARGB32);
  return out;
}

QImage Outlined(const QImage& picture, QColor colour, int width) {
  QImage silhouette = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter tint(&silhouette);
    // SourceIn keeps each pixel's alpha and replaces its colour with `colour`, making a one-colour
    // silhouette.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(silhouette.rect(), colour);
  }
  QImage out = Canvas(picture.deviceIndependentSize().toSize());
  QPainter painter(&out);
  // Stamps the silhouette at every whole-pixel offset within a disc of radius `width`: 5 offsets
  // for width 1, since the diagonals lie outside, and 13 for width 2. The picture itself is drawn
  // on top last.
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx)
      if (dx * dx + dy * dy <= width * width) painter.drawImage(QPoint(dx, dy), silhouette);
  painter.drawImage(QPoint(0, 0), picture);
  return out;
}

QImage Emoji(const QString& text, int size) {
  // 109 pixels is the size the colour font's bitmaps are made for; drawing at it copies them unscaled.
  constexpr int kNative = 109;
  // The ratio is read before `native` replaces it with 1. The working canvases are all at ratio 1,
  // and only the final scale uses the caller's ratio.
  const int ratio = PixelRatio::Current();
  const PixelRatio native(1);
  // A canvas twice the font's size leaves room around the glyph, which the ink search then trims.
  QImage big = Canvas(QSize(2 * kNative, 2 * kNative));
  {
    QPainter painter(&big);
    QFont font("Noto Color Emoji");
    font.setPixelSize(kNative);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, big.width(), big.height()), Qt::AlignCenter, text);
  }
  QRect ink;
  // The ink box is the union of every pixel with any alpha.
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      if (qAlpha(big.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
  // The shorter side is padded so the emoji is centred in a square: ink of 100x80 gives side 100
  // and a top offset of 10.
  const int side = std::max(ink.width(), ink.height());
  QImage square = Canvas(QSize(side, side));
  {
    QPainter painter(&square);
    painter.drawImage(QPoint((side - ink.width()) / 2, (side - ink.height()) / 2), big.copy(ink));
  }
  // For example, size 32 at ratio 2 scales to 64x64 device pixels tagged with ratio 2. `native`
  // restores the previous ratio on return.
  QImage out = AreaScaled(square, QSize(size, size) * ratio);
  out.setDevicePixelRatio(ratio);
  return out;
}

}  // namespace varlo::art
