// The fifteen reel symbols, a reel cell and the five reel strips built from the strip table.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include "core/symbols.h"

namespace varlo::art {

inline const QColor kWildLight(255, 248, 120);
inline const QColor kWildDark(222, 150, 0);

// The plain ground of a reel cell, also the picture that covers a cell when it blinks.
QImage EmptyCell();
// One symbol drawn to fill `box` (a square), with no ground under it.
void DrawSymbol(QPainter& painter, Symbol symbol, const QRectF& box);
// The Wild: a gem in the given colours with the word WILD, its sparkles in one of three places.
void DrawWild(QPainter& painter, const QRectF& box, QColor light, QColor dark, int sparkleTurn);
// A 100 x 100 cell: the ground with the symbol on it.
QImage SymbolCell(Symbol symbol);
// Reel 1..5 as one 100 x 2900 strip, its cells from the top in the strip table's order.
QImage ReelStrip(int reel);

}  // namespace varlo::art
