// The exact value of the rest of a Heart feature from the state it holds: every
// draw of the reels not held is played through the machine, once for all the
// line counts, and a Markov chain over held states and spins left adds them up,
// retriggers included.
#pragma once

#include <vector>

#include "tools/odds/stop_choice.h"

namespace varlo::odds {

// The win of the spins still to come, in coins at one coin a line.
struct FeatureValue {
  double mean = 0;
  double meanSquare = 0;
};

// Values of a fresh run (three spins left) for every held state with reels 1
// and 2 held, indexed by HeldIndex; the other entries stay zero. One list for
// each of `lineCounts`, which are sorted and each once (CountedLines).
std::vector<std::vector<FeatureValue>> FeatureValues(const StopChoice& choice, const std::vector<int>& lineCounts,
                                                     int threads);

}  // namespace varlo::odds
