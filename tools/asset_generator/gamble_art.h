// The gamble's pictures: four aces, the face-down card, suit tiles, WIN and LOSE banners
// and the panel's ground. Suits are numbered as the gamble numbers cards: 1 hearts,
// 2 clubs, 3 diamonds, 4 spades.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace varlo::art {

inline constexpr int kSuits = 4;

QPainterPath SuitPath(int suit, const QRectF& box);
QImage AceCard(int suit);
QImage CardBack();
QImage SuitTile(int suit);
QImage Banner(bool won);
QImage GamblePanel();

}  // namespace varlo::art
