// The feature cells animate on the white reel ground, so a frame can replace a cell without a seam.
#include "feature_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "paint_kit.h"
#include "symbol_art.h"

namespace varlo::art {
namespace {

// The arrow's course, rising gently from the left; once through, its head rests at kTip.
const QPointF kTip(97, 36);
// This is nearly a unit vector, about 0.9996 long. Because screen y grows downward, it points
// right and slightly up.
const QPointF kCourse(0.94, -0.34);
// The stuck arrow is longer than the flying one, so its fletching pokes out on the heart's left
// while its head rests at kTip on the right.
constexpr double kStuckLength = 104;
constexpr double kFlyingLength = 58;
constexpr int kStrikeFrame = 4;

// The arrow is drawn backward from its tip along kCourse, and `across` is the perpendicular used
// for the barbs and feathers. The shaft is stroked twice, first dark and wide and then light and
// narrow on top, which gives it an outline. It stops 8 pixels short of the tip, under the head,
// and starts 6 pixels past the tail, among the feathers.
void DrawArrow(QPainter& painter, QPointF tip, double length) {
  const QPointF tail = tip - kCourse * length;
  const QPointF along = kCourse;
  const QPointF across(-along.y(), along.x());
  painter.setPen(QPen(QColor(90, 50, 10), 4.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(tail + along * 6, tip - along * 8);
  painter.setPen(QPen(QColor(220, 170, 90), 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(tail + along * 6, tip - along * 8);
  painter.setPen(QPen(QColor(80, 80, 90), 1));
  painter.setBrush(QColor(200, 205, 215));
  painter.drawPolygon(QPolygonF({tip, tip - along * 13 + across * 6, tip - along * 10, tip - along * 13 - across * 6}));
  painter.setBrush(QColor(240, 40, 120));
  for (int feather = 0; feather < 3; ++feather) {
    const QPointF root = tail + along * (4 + feather * 5);
    // The feathers are three mirrored pairs, rooted 4, 9 and 14 pixels up the shaft from the tail.
    painter.drawPolygon(QPolygonF({root, root - along * 6 + across * 7, root + along * 2}));
    painter.drawPolygon(QPolygonF({root, root - along * 6 - across * 7, root + along * 2}));
  }
}

// Frames 1..3 are 0.72 and frame 4 jumps to 1.12. From frame 5 the value follows a sine that
// repeats every four frames: frame 5 is 1.0, 6 is 1.06, 7 is 1.0, 8 is 0.94, then 9 is 1.0 again.
double HeartScale(int frame) {
  if (frame < kStrikeFrame) return 0.72;
  if (frame == kStrikeFrame) return 1.12;
  return 1.0 + 0.06 * std::sin((frame - kStrikeFrame - 1) * std::numbers::pi / 2);
}

void DrawGlow(QPainter& painter, int frame) {
  if (frame < kStrikeFrame) return;
  // The strike frame glows at full strength, odd later frames at 0.7 and even ones at 0.45. That
  // gives peak alphas of 150, 105 and 67.
  const double strength = frame == kStrikeFrame ? 1.0 : 0.45 + 0.25 * ((frame % 2) ? 1 : 0);
  QRadialGradient glow(QPointF(50, 52), 50);
  glow.setColorAt(0, QColor(255, 90, 140, static_cast<int>(150 * strength)));
  glow.setColorAt(1, QColor(255, 90, 140, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(QPointF(50, 52), 50, 50);
}

void DrawStrikeSparkles(QPainter& painter, int frame) {
  if (frame < kStrikeFrame) return;
  const int count = frame == kStrikeFrame ? 8 : 4;
  const double radius = frame == kStrikeFrame ? 44 : 40;
  for (int i = 0; i < count; ++i) {
    // Adding frame × 0.35 radians turns the ring a little each frame, and the 0.9 factor flattens
    // the ring vertically.
    const double angle = i * 2 * std::numbers::pi / count + frame * 0.35;
    const QPointF at(50 + radius * std::cos(angle), 52 + radius * 0.9 * std::sin(angle));
    DrawSparkle(painter, at, i % 2 ? 4.5 : 6.5, QColor(255, 230, 120));
  }
}

}  // namespace

QImage HeartFrame(int frame) {
  QImage image = EmptyCell();
  QPainter painter(&image);
  Prepare(painter);
  DrawGlow(painter, frame);
  const double scale = HeartScale(frame);
  const double width = 76 * scale, height = 70 * scale;
  // Waiting for the arrow the heart stands small on the right, leaving the arrow room to fly.
  const QPointF centre = frame < kStrikeFrame ? QPointF(64, 48) : QPointF(52, 54);
  const QRectF heart(centre.x() - width / 2, centre.y() - height / 2, width, height);
  DrawHeart(painter, heart);
  if (frame < kStrikeFrame) {
    // `landing` is where the flying tip reaches on frame 3, 58 pixels back from kTip. Frames 1 and
    // 2 put the tip a further 32 and 16 pixels back along the course.
    const QPointF landing = kTip - kCourse * 58;
    DrawArrow(painter, landing - kCourse * (16.0 * (kStrikeFrame - 1 - frame)), kFlyingLength);
  } else {
    // Once through, only the head and the fletching show, on either side of the heart.
    painter.save();
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, 100, 100));
    // The clip is the whole cell minus the heart's outline. The stuck arrow is hidden wherever it
    // crosses the heart, so it looks as if it passes through. restore() removes the clip before
    // the sparkles are drawn.
    painter.setClipPath(outside.subtracted(HeartPath(heart)));
    DrawArrow(painter, kTip, kStuckLength);
    painter.restore();
  }
  DrawStrikeSparkles(painter, frame);
  return image;
}

QImage WildFrame(int frame) {
  static const QColor kColours[kWildFrames][2] = {
      {QColor(255, 248, 120), QColor(222, 150, 0)}, {QColor(255, 200, 120), QColor(235, 90, 0)},
      {QColor(255, 160, 220), QColor(210, 0, 120)},  {QColor(160, 235, 255), QColor(0, 120, 220)},
      {QColor(170, 255, 160), QColor(0, 150, 40)},   {QColor(225, 180, 255), QColor(120, 30, 200)}};
  QImage image = EmptyCell();
  QPainter painter(&image);
  Prepare(painter);
  QRadialGradient halo(QPointF(50, 40), 48);
  // The frame must be 1..kWildFrames, and it selects row frame − 1. The halo takes that row's
  // light colour at alpha 120 and fades to transparent white.
  halo.setColorAt(0, QColor(kColours[frame - 1][0].red(), kColours[frame - 1][0].green(),
                            kColours[frame - 1][0].blue(), 120));
  halo.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(QRectF(0, 0, 100, 100), halo);
  DrawWild(painter, QRectF(0, 0, 100, 100), kColours[frame - 1][0], kColours[frame - 1][1], frame);
  return image;
}

}  // namespace varlo::art
