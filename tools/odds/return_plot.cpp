/*
 * Turns each player's noted returns into an SVG line chart whose spin axis is logarithmic.
 * FrameFor scans every point once to fix the decades shown and the range of returns. Axes, one
 * polyline per player and the Level lines then all map through that same Frame, so every element
 * shares one scale. Points before kFirstSpin or with no wager are left out of both the range and
 * the lines. The text is built piece by piece with Printf and returned whole.
 */
#include "tools/odds/return_plot.h"

#include <algorithm>
#include <cmath>

#include "tools/odds/printf.h"

namespace varlo::odds {

namespace {
// Canvas size and margins in SVG units; the plotting area is the canvas less the margins.
constexpr double kWidth = 800, kHeight = 500;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
// The first spins swing wildly; the picture starts where a return begins to mean something.
constexpr int64_t kFirstSpin = 100;
// Player lines take these colours by position, modulo ten, so an eleventh player reuses the first
// colour.
constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

// Decades are log10 exponents; low and high are returns as shares of the wager.
struct Frame {
  double firstDecade, lastDecade, low, high;
  // Log scale: with decades 2 to 6, 10^4 spins lands halfway, at 70 + 0.5 * 710 = 425.
  double X(double spins) const {
    return kLeft + (std::log10(spins) - firstDecade) / (lastDecade - firstDecade) * (kWidth - kLeft - kRight);
  }
  double Y(double share) const {
    // Clamping pins a share outside the range to the top or bottom edge; the higher share gets the
    // smaller y, since SVG y grows downward.
    const double clamped = std::clamp(share, low, high);
    return kTop + (high - clamped) / (high - low) * (kHeight - kTop - kBottom);
  }
};

Frame FrameFor(const ReturnPlot& plot) {
  // Starting at 1000 spins makes lastDecade at least 3 while firstDecade is 2, so X never divides
  // by zero.
  int64_t last = kFirstSpin * 10;
  double low = plot.longRun, high = plot.longRun;
  if (plot.exact) {
    low = std::min(low, *plot.exact);
    high = std::max(high, *plot.exact);
  }
  for (const auto& player : plot.players)
    for (const ReturnAt& at : player) {
      // The spin range takes every point, but the share range only takes points from kFirstSpin on
      // with a wager.
      last = std::max(last, at.spins);
      if (at.spins < kFirstSpin || at.wager == 0) continue;
      const double share = static_cast<double>(at.won) / static_cast<double>(at.wager);
      low = std::min(low, share);
      high = std::max(high, share);
    }
  // Whole tenths of the wager, and never more than three times it.
  low = std::max(0.0, std::floor(low * 10) / 10);
  // For example, shares from 0.87 to 1.13 give a range of 0.8 to 1.2.
  high = std::min(3.0, std::ceil(high * 10) / 10);
  // If every share is at 3 or above, the cap leaves high at or below low; a tenth is added so Y
  // never divides by zero.
  if (high <= low) high = low + 0.1;
  // The last decade is rounded up: 250000 spins gives log10 of about 5.4, so the axis ends at
  // 10^6.
  return {std::log10(static_cast<double>(kFirstSpin)), std::ceil(std::log10(static_cast<double>(last))), low, high};
}

std::string Axes(const Frame& f) {
  std::string svg;
  // The 1e-9 keeps floating error from dropping the last decade's gridline.
  for (double decade = f.firstDecade; decade <= f.lastDecade + 1e-9; ++decade) {
    const double x = f.X(std::pow(10.0, decade));
    svg += Printf(R"(<line x1="%.1f" y1="%.0f" x2="%.1f" y2="%.0f" stroke="#ddd"/>)"
                  R"(<text x="%.1f" y="%.0f" text-anchor="middle">10<tspan dy="-5" font-size="9">%d</tspan></text>)" "\n",
                  x, kTop, x, kHeight - kBottom, x, kHeight - kBottom + 18, static_cast<int>(decade));
  }
  // Wider ranges get gridlines every 50 % instead of every 10 %.
  const double step = f.high - f.low > 1 ? 0.5 : 0.1;
  // Starts at the first multiple of step at or above low: low 0.8 with step 0.1 gives 0.8.
  for (double share = std::ceil(f.low / step - 1e-9) * step; share <= f.high + 1e-9; share += step) {
    const double y = f.Y(share);
    svg += Printf(R"(<line x1="%.0f" y1="%.1f" x2="%.0f" y2="%.1f" stroke="#ddd"/>)"
                  R"(<text x="%.0f" y="%.1f" text-anchor="end">%.0f %%</text>)" "\n",
                  kLeft, y, kWidth - kRight, y, kLeft - 6, y + 4, std::round(share * 100) + 0.0);
  }
  svg += Printf(R"(<text x="%.0f" y="%.0f" text-anchor="middle">paid spins</text>)" "\n", (kLeft + kWidth - kRight) / 2,
                kHeight - 12);
  const double middle = (kTop + kHeight - kBottom) / 2;
  svg += Printf(R"svg(<text x="16" y="%.0f" text-anchor="middle" transform="rotate(-90 16 %.0f)">return to player</text>)svg" "\n",
                middle, middle);
  return svg;
}

// A full-width black horizontal line at the share, labelled at its right end just above it; dash
// "none" draws it solid.
std::string Level(const Frame& f, double share, const char* label, const char* dash) {
  const double y = f.Y(share);
  return Printf(R"(<line x1="%.0f" y1="%.1f" x2="%.0f" y2="%.1f" stroke="#000" stroke-width="1.5" stroke-dasharray="%s"/>)"
                R"(<text x="%.0f" y="%.1f" text-anchor="end">%s %.2f %%</text>)" "\n",
                kLeft, y, kWidth - kRight, y, dash, kWidth - kRight - 4, y - 5, label, share * 100);
}
}  // namespace

std::string DrawReturnPlot(const ReturnPlot& plot) {
  const Frame f = FrameFor(plot);
  // In the format, %% prints a literal %, which the rect needs for 100%.
  std::string svg = Printf(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f" )"
                           R"(font-family="sans-serif" font-size="12">)" "\n"
                           R"(<rect width="100%%" height="100%%" fill="#fff"/>)" "\n"
                           R"(<text x="%.0f" y="24" text-anchor="middle" font-size="15">%s</text>)" "\n",
                           kWidth, kHeight, kWidth, kHeight, kWidth / 2, plot.title.c_str());
  // The grid goes in before the player lines so it lies beneath them, and the levels go in last so
  // they lie on top.
  svg += Axes(f);
  size_t colour = 0;
  for (const auto& player : plot.players) {
    std::string points;
    for (const ReturnAt& at : player)
      if (at.spins >= kFirstSpin && at.wager > 0)
        points += Printf("%.1f,%.1f ", f.X(static_cast<double>(at.spins)),
                         f.Y(static_cast<double>(at.won) / static_cast<double>(at.wager)));
    // A player with no drawable points still gets an empty polyline and uses up a colour, so
    // colours stay tied to player order.
    svg += Printf(R"(<polyline fill="none" stroke="%s" stroke-width="1.2" points="%s"/>)" "\n",
                  kColours[colour++ % std::size(kColours)], points.c_str());
  }
  svg += Level(f, plot.longRun, "long run", "none");
  if (plot.exact) svg += Level(f, *plot.exact, "exact", "6 4");
  svg += "</svg>\n";
  return svg;
}

}  // namespace varlo::odds
