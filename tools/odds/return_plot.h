// A picture of the return against paid spins for a few players, drawn as SVG text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/odds/player_run.h"

namespace varlo::odds {

struct ReturnPlot {
  std::string title;
  std::vector<std::vector<ReturnAt>> players;
  double longRun = 0;           // as a share of the wager
  std::optional<double> exact;  // the exact return of the same machine, when known
};

std::string DrawReturnPlot(const ReturnPlot& plot);

}  // namespace varlo::odds
