// A shard's part of a run as JSON, and the merge of all the parts back into
// the run: every integer the figures are worked out from, nothing worked out,
// so the merged figures come out of the same arithmetic as a run on one process.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/odds/par_sheet.h"
#include "tools/odds/shard.h"
#include "tools/odds/simulation.h"

namespace varlo::odds {

// The program's version and the source it was built from: parts of different builds are not merged.
std::string OddsVersion();

nlohmann::json SimulationPart(const SimulationOptions& options, bool withExact, Shard shard,
                              const std::vector<PlayerResult>& players);
nlohmann::json ExactPart(const ExactOptions& options, Shard shard, const CycleCount& count);

struct Part {
  std::string name;  // the file it came from, for the messages
  nlohmann::json json;
};

// Why parts do not make one run; the message names the part at fault.
class MergeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MergedSimulation {
  SimulationOptions options;
  bool withExact = false;  // the run asked for the unregulated machine's exact return beside it
  Simulation sim;
};

struct MergedExact {
  ExactOptions options;
  ParSheet sheet;
};

// All N shards of one run, each once, in any order. `threads` count the feature's chain.
std::variant<MergedSimulation, MergedExact> Merge(const std::vector<Part>& parts, int threads);

}  // namespace varlo::odds
