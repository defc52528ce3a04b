// The figures as people read them (plain tables) and as programs read them (JSON).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/odds/par_sheet.h"
#include "tools/odds/simulation.h"

namespace varlo::odds {

std::string ParSheetText(const ParSheet& sheet, const std::vector<LineCountFigures>& figures);
nlohmann::json ParSheetJson(const ParSheet& sheet, const std::vector<LineCountFigures>& figures);

// `unregulated` is the exact return of the same line count without the regulation, when known.
std::string SimulationText(const SimulationOptions& options, const Simulation& sim, std::optional<double> unregulated);
nlohmann::json SimulationJson(const SimulationOptions& options, const Simulation& sim, std::optional<double> unregulated);

}  // namespace varlo::odds
