// Tolerant comparison of the asset set: decoded pixels and samples, never file bytes.
#include "asset_compare.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "paint_kit.h"

namespace varlo::assets {
namespace {

// The worst of the four channels of one pixel pair.
int ChannelGap(QRgb p, QRgb q) {
  return std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                   std::abs(qBlue(p) - qBlue(q))});
}

// Adds all four channel gaps, so MeanChannelGap divides by four times the pixel count.
int ChannelSum(QRgb p, QRgb q) {
  return std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
         std::abs(qBlue(p) - qBlue(q));
}

// Visits every pixel pair of two pictures of one size, both with straight alpha.
template <typename Visit>
bool EachPixel(const QImage& a, const QImage& b, Visit visit) {
  if (a.size() != b.size()) return false;
  const QImage x = art::Straight(a), y = art::Straight(b);
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) visit(p[col], q[col]);
  }
  return true;
}

}  // namespace

std::optional<int> LargestChannelGap(const QImage& a, const QImage& b) {
  int largest = 0;
  // Different sizes give nothing; identical pictures give 0.
  if (!EachPixel(a, b, [&](QRgb p, QRgb q) { largest = std::max(largest, ChannelGap(p, q)); })) return {};
  return largest;
}

bool PicturesAgree(const QImage& a, const QImage& b) {
  const auto gap = LargestChannelGap(a, b);
  // Each channel may be off by kLevelTolerance and no more; pictures of different sizes never
  // agree.
  return gap && *gap <= kLevelTolerance;
}

double MeanChannelGap(const QImage& a, const QImage& b) {
  double sum = 0;
  // Different sizes score 255, the worst mean there can be, so NearestSymbol passes over a picture
  // of the wrong size whenever one of the right size scores lower.
  if (!EachPixel(a, b, [&](QRgb p, QRgb q) { sum += ChannelSum(p, q); })) return 255;
  // Example: 2×2 pictures that differ only by 40 in one red channel give 40 / (4 × 4) = 2.5.
  return sum / (4.0 * a.width() * a.height());
}

Symbol NearestSymbol(const QImage& cell, const std::vector<QImage>& symbolPictures) {
  size_t nearest = 0;
  double least = std::numeric_limits<double>::max();
  for (size_t s = 0; s < symbolPictures.size(); ++s) {
    const double gap = MeanChannelGap(cell, symbolPictures[s]);
    // Strict less-than: a tie keeps the earlier symbol, and an empty list gives symbol 0.
    if (gap < least) least = gap, nearest = s;
  }
  return static_cast<Symbol>(nearest);
}

std::vector<int> MisplacedCells(const QImage& strip, int reel, const std::vector<QImage>& symbolPictures) {
  std::vector<int> misplaced;
  // Cells are squares as wide as the strip, stacked down it: in a 100-wide strip, cell 3 covers
  // rows 300 to 399. `reel` counts from 1.
  const int side = strip.width();
  const auto& table = kStrips[static_cast<size_t>(reel - 1)];
  for (int cell = 0; cell < kCellsPerStrip; ++cell) {
    const QImage shown = strip.copy(0, cell * side, side, side);
    if (NearestSymbol(shown, symbolPictures) != table[static_cast<size_t>(cell)]) misplaced.push_back(cell);
  }
  return misplaced;
}

}  // namespace varlo::assets
