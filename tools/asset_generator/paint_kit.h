// Shared drawing pieces for the machine's pictures: fonts, outlined lettering, hearts,
// gems, flowers, sparkles and colour emoji turned into plain images.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

namespace varlo::art {

inline constexpr int kCellPixels = 100;

enum class Face { Comic, Serif, Sans };

QFont MakeFont(Face face, double pixelSize, bool bold = true);

// Pictures are drawn in logical pixels, 96 to the inch. While a PixelRatio lives, every canvas
// holds `ratio` device pixels to the logical one and its painter scales to match, so the same
// drawing makes the sharp set for screens the desktop scales (the "@2x" files).
class PixelRatio {
 public:
  explicit PixelRatio(int ratio);
  ~PixelRatio();
  PixelRatio(const PixelRatio&) = delete;
  PixelRatio& operator=(const PixelRatio&) = delete;
  static int Current();

 private:
  int previous_;
};

// A transparent image of `size` logical pixels to paint on; every picture starts from one of these.
QImage Canvas(QSize size, QColor fill = Qt::transparent);
// Antialiased painter with the settings every picture uses.
void Prepare(QPainter& painter);

// Text as a path with its baseline at y = 0 and its left edge at x = 0.
QPainterPath TextPath(const QString& text, const QFont& font);
// Moves and, when too large, shrinks a path so that it stands centred in `box`.
QPainterPath FitCentred(const QPainterPath& path, const QRectF& box);
// Fills a path after stroking its outline, so the outline stays outside the fill.
void FillOutlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, QColor outline,
                  double outlineWidth);
// One line of lettering centred in a box, with an outline.
void CentredText(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
                 const QBrush& fill, QColor outline = Qt::transparent, double outlineWidth = 0);

QPainterPath HeartPath(const QRectF& box);
// A brilliant-cut gem seen from the side: crown above, pavilion below, fitted into `box`.
void DrawGem(QPainter& painter, const QRectF& box, QColor light, QColor dark);
void DrawSparkle(QPainter& painter, QPointF centre, double radius, QColor colour = Qt::white);
void DrawFlower(QPainter& painter, QPointF centre, double radius, QColor petals, QColor middle, double turn = 0);
// A glossy red heart with a darker rim and a highlight.
void DrawHeart(QPainter& painter, const QRectF& box, QColor body = QColor(226, 18, 38));

// A vertical gradient between two colours across `box`.
QLinearGradient Vertical(const QRectF& box, QColor top, QColor bottom);

// A colour emoji drawn into a transparent square of `size` logical pixels, trimmed to its ink and
// scaled by area averaging, so the result does not depend on the font engine's scaler.
QImage Emoji(const QString& text, int size);

// The picture with a rim of `colour` around its silhouette, so a pale picture stands out on white.
QImage Outlined(const QImage& picture, QColor colour, int width);

// Shrinks (or keeps) an image to `size` by averaging the source area under each pixel, in whole
// numbers, so the result is the same on every processor.
QImage AreaScaled(const QImage& source, QSize size);

// The picture with straight (not premultiplied) alpha, as a PNG holds it. Divides by alpha with
// qUnpremultiply's integer table: QImage::convertToFormat divides through a reciprocal
// approximation whose last bit depends on the processor, which moves exact .5 ties.
QImage Straight(const QImage& picture);

}  // namespace varlo::art
