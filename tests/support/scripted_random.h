// A random source that yields the values a test chose, in order.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>

#include "core/random_source.h"

namespace varlo::testing {

class ScriptedRandom final : public RandomSource {
 public:
  double Uniform() override;

  // The value that draws outcome k (1..n) of n.
  static double Outcome(int k, int n) { return (k - 0.5) / n; }

  // Queues the draws of the reels that are not held, in reel order.
  ScriptedRandom& Stops(std::initializer_list<int> stops);
  // Queues a keep draw of k (1..7); 1 and 2 keep a winning spin.
  ScriptedRandom& Keep(int k);
  ScriptedRandom& Value(double u);

  size_t Left() const { return values_.size(); }
  // Draws asked for past the end of the script.
  int Overdrawn() const { return overdrawn_; }

  // Fails the running test when the machine draws past the script. GoogleTest's
  // failure by default; a Qt Test binary sets its own, as GoogleTest's only prints there.
  std::function<void(const char* message)> onOverdraw;

 private:
  int overdrawn_ = 0;
  std::deque<double> values_;
};

}  // namespace varlo::testing
