// The machine's cabinet: dark lacquer with gold trim, lit meters and white reel windows,
// laid out on the same twip grid the window uses for its controls.
#include "cabinet_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "paint_kit.h"

namespace varlo::art {
namespace {

const QColor kGold(232, 186, 60);
const QColor kDeepGold(140, 95, 10);
const QColor kLacquerTop(40, 12, 92);
const QColor kLacquerBottom(112, 10, 44);

// Reel windows as the window places its reel boxes: lefts in twips, top 790, 1500 x 4500.
constexpr std::array<int, 5> kReelLeftTwips = {800, 2440, 4090, 5750, 7390};
constexpr int kReelTopTwips = 790;

// The reel must be 0..4, and std::array's operator[] does not check this. The size is fixed at 100
// x 300 pixels, which is 1500 x 4500 twips divided by 15. For example, reel 4 starts at 7390/15 =
// 492.7, rounded to 493, so its right edge is at 593, inside the bay's right edge at 603.
QRectF ReelWindow(int reel) {
  return QRectF(std::round(kReelLeftTwips[static_cast<size_t>(reel)] / double(kTwipsPerPixel)),
                std::round(kReelTopTwips / double(kTwipsPerPixel)), 100, 300);
}

// Only the outline is stroked, and the brush is cleared so that whatever was filled inside stays
// visible. The gradient runs diagonally from pale gold through gold and deep gold back to gold.
// The gold pen and the empty brush stay set on the painter afterwards, so callers must set their
// own before filling anything else.
void GoldFrame(QPainter& painter, const QRectF& box, double width, double radius = 3) {
  QLinearGradient gold(box.topLeft(), box.bottomRight());
  gold.setColorAt(0, QColor(255, 240, 160));
  gold.setColorAt(0.45, kGold);
  gold.setColorAt(0.55, kDeepGold);
  gold.setColorAt(1, kGold);
  painter.setPen(QPen(QBrush(gold), width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, radius, radius);
}

struct Meter {
  QRectF box;
  const char* title;
};

void DrawMeters(QPainter& painter) {
  // Each box holds the coin figure (left, lower) and the dollar figure (right, upper) the window lays on it.
  // The win box reaches left far enough to hold "Good Luck", which the window centres on x = 237.
  const Meter meters[] = {{QRectF(47, 1.5, 139, 44), "CREDIT"},
                          {QRectF(190, 1.5, 147, 44), "WIN"},
                          {QRectF(342, 1.5, 162, 44), "LAST BET"}};
  // Each meter is drawn in three steps: a dark vertical gradient fill, a 2-pixel gold frame over
  // it, and the title placed 6 pixels in from the box's left edge and 12 pixels down from its top.
  for (const Meter& meter : meters) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vertical(meter.box, QColor(6, 6, 26), QColor(24, 20, 70)));
    painter.drawRoundedRect(meter.box, 4, 4);
    GoldFrame(painter, meter.box, 2, 4);
    const QFont font = MakeFont(Face::Comic, 12);
    QPainterPath title = TextPath(meter.title, font);
    title.translate(meter.box.left() + 6, meter.box.top() + 12);
    // The fill gradient is built on the title's bounding box after the path has been moved, so the
    // pale-to-gold shading follows the letters instead of the origin.
    FillOutlined(painter, title, Vertical(title.boundingRect(), QColor(255, 236, 140), kGold), QColor(60, 30, 0), 1);
  }
}

// The heart box spans x 571..621, so its centre is at (596, 24).
void DrawTopHeart(QPainter& painter) {
  const QRectF heart(571, 3, 50, 42);
  // The glow ellipse has radii 40 by 26 and the gradient's radius is 40. Sideways the glow fades
  // fully to transparent at the ellipse's edge, but vertically the ellipse ends at 26 pixels,
  // before the glow has faded out.
  QRadialGradient glow(heart.center(), 40);
  glow.setColorAt(0, QColor(255, 200, 80, 200));
  glow.setColorAt(1, QColor(255, 200, 80, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(heart.center(), 40, 26);
  DrawHeart(painter, heart);
  DrawSparkle(painter, QPointF(566, 8), 6);
  DrawSparkle(painter, QPointF(626, 38), 5);
  const QFont font = MakeFont(Face::Comic, 13);
  const QRectF plate(508, 4, 56, 40);
  // The 40-pixel plate is split into two 20-pixel halves, with "9 LINE" on the upper half and
  // "VARLO" on the lower half.
  CentredText(painter, "9 LINE", font, plate.adjusted(0, 0, 0, -20), QBrush(kGold), QColor(60, 20, 0), 1);
  CentredText(painter, "VARLO", font, plate.adjusted(0, 20, 0, 0), QBrush(QColor(255, 240, 170)), QColor(120, 0, 30), 1.2);
}

void DrawReelBay(QPainter& painter) {
  // The bay covers x 43..603 and y 47..359, which encloses all five reel windows computed by
  // ReelWindow.
  const QRectF bay(43, 47, 560, 312);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Vertical(bay, QColor(14, 4, 40), QColor(40, 6, 30)));
  painter.drawRoundedRect(bay, 6, 6);
  GoldFrame(painter, bay, 3, 6);
  for (int reel = 0; reel < 5; ++reel) {
    const QRectF window = ReelWindow(reel);
    painter.fillRect(window, Qt::white);
    // The frame is grown by 2 pixels on each side, so the 2-pixel pen, which is centred on the
    // grown edge, lands 1 to 3 pixels outside the window and leaves the white ground untouched.
    GoldFrame(painter, window.adjusted(-2, -2, 2, 2), 2, 1.5);
  }
}

void DrawMarkerRails(QPainter& painter) {
  // The two rails sit on either side of the bay: one at x 1..37 and one at x 605..644.
  for (const QRectF rail : {QRectF(1, 44, 36, 321), QRectF(605, 44, 39, 321)}) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vertical(rail, QColor(20, 8, 50), QColor(50, 8, 40)));
    painter.drawRoundedRect(rail, 5, 5);
    GoldFrame(painter, rail, 1.5, 5);
  }
}

void DrawConsole(QPainter& painter) {
  const QRectF console(1, 358, 643, 117);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Vertical(console, QColor(30, 8, 70), QColor(10, 2, 24)));
  painter.drawRoundedRect(console, 6, 6);
  GoldFrame(painter, console, 2, 6);
  // There are 16 studs, 40.3 pixels apart from x = 20, so the last one is at 20 + 15 × 40.3 =
  // 624.5. No pen is set in this loop, so each stud is outlined with the 2-pixel gold pen left by
  // GoldFrame.
  for (int i = 0; i < 16; ++i) {
    const QPointF stud(20 + i * 40.3, 448);
    // The shine's centre is moved 1 pixel up and to the left of the stud's centre, which puts the
    // highlight toward that corner.
    QRadialGradient shine(stud - QPointF(1, 1), 4);
    shine.setColorAt(0, QColor(255, 250, 200));
    shine.setColorAt(1, kDeepGold);
    painter.setBrush(shine);
    painter.drawEllipse(stud, 3, 3);
  }
}

}  // namespace

// The drawing order matters, because each later part paints over the earlier ones. The lacquer
// gradient fills the whole 645 x 476 canvas first, and the meters, heart, bay, rails and console
// are then laid on it.
QImage CabinetBackground() {
  QImage image = Canvas(QSize(645, 476));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF all(0, 0, 645, 476);
  painter.fillRect(all, Vertical(all, kLacquerTop, kLacquerBottom));
  DrawMeters(painter);
  DrawTopHeart(painter);
  DrawReelBay(painter);
  DrawMarkerRails(painter);
  DrawConsole(painter);
  return image;
}

QImage ButtonFace(QSize size, const QStringList& lines) {
  QImage image = Canvas(size);
  QPainter painter(&image);
  Prepare(painter);
  // The face is inset by half a pixel so the 1-pixel border lands on whole pixels.
  const QRectF face = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient ground = Vertical(face, QColor(225, 20, 10), QColor(255, 236, 40));
  ground.setColorAt(0.5, QColor(255, 120, 20));
  painter.setPen(QPen(QColor(110, 10, 0), 1));
  painter.setBrush(ground);
  painter.drawRoundedRect(face, 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 70));
  // The gloss covers the top of the face down to 55% of its height from the bottom. For a 40-pixel
  // button the face is 39 pixels tall, so the gloss runs from y 2.5 to 17.5.
  painter.drawRoundedRect(face.adjusted(3, 2, -3, -face.height() * 0.55), 4, 4);
  // Each line gets an equal share of the height after 4 pixels of padding. For example, 50 pixels
  // and two lines give 23 each, and a pixel size of min(19, 16.6) = 16.6. An empty list divides by
  // zero in double arithmetic, and then the loop draws nothing.
  const double lineHeight = (size.height() - 4.0) / lines.size();
  const double pixelSize = std::min(19.0, lineHeight * 0.72);
  for (int i = 0; i < lines.size(); ++i) {
    const QRectF box(3, 2 + i * lineHeight, size.width() - 6, lineHeight);
    CentredText(painter, lines[i], MakeFont(Face::Comic, pixelSize), box,
                Vertical(box, QColor(40, 70, 255), QColor(0, 10, 150)), QColor(255, 255, 235), 1.3);
  }
  return image;
}

QImage LineMarker(int picture) {
  static const QColor kLineColours[9] = {
      QColor(230, 0, 0),   QColor(0, 70, 255),  QColor(255, 220, 0),   QColor(0, 170, 0),   QColor(0, 0, 140),
      QColor(128, 128, 0), QColor(90, 190, 255), QColor(130, 0, 0), QColor(230, 0, 230)};
  // The picture must be 1..18. Values 1..9 pick a colour from kLineColours[picture − 1], and
  // values 10..18 draw a grey tile numbered picture − 9.
  const bool lit = picture <= 9;
  const int line = lit ? picture : picture - 9;
  const QColor colour = lit ? kLineColours[line - 1] : QColor(150, 150, 150);
  QImage image = Canvas(QSize(35, 35));
  QPainter painter(&image);
  Prepare(painter);
  const QRectF tile(1, 1, 33, 33);
  painter.setPen(QPen(lit ? colour.darker(250) : QColor(80, 80, 80), 1.5));
  // Lit tiles use stronger lighter and darker factors than grey tiles, so the grey tiles look
  // flatter.
  painter.setBrush(Vertical(tile, colour.lighter(lit ? 150 : 125), colour.darker(lit ? 140 : 115)));
  painter.drawRoundedRect(tile, 7, 7);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, lit ? 90 : 50));
  // The gloss covers the tile's upper half, from y 3 to 18.
  painter.drawRoundedRect(tile.adjusted(3, 2, -3, -17), 5, 5);
  const QColor digits = lit ? QColor(Qt::white) : QColor(225, 225, 225);
  CentredText(painter, QString::number(line), MakeFont(Face::Comic, 24), tile, QBrush(digits),
              lit ? QColor(0, 0, 0, 200) : QColor(90, 90, 90), 1.8);
  return image;
}

}  // namespace varlo::art
