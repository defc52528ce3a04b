/*
 * Serves queued draws front first; Stops and Keep queue the midpoint of an outcome's share of [0,
 * 1), and an empty queue counts an overdraw, reports it and yields 0.0.
 */
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

namespace varlo::testing {

double ScriptedRandom::Uniform() {
  if (values_.empty()) {
    ++overdrawn_;
    constexpr const char* kMessage = "the machine drew more random values than the test scripted";
    if (onOverdraw)
      onOverdraw(kMessage);
    else
      ADD_FAILURE() << kMessage;
    return 0.0;
  }
  const double u = values_.front();
  values_.pop_front();
  return u;
}

ScriptedRandom& ScriptedRandom::Stops(std::initializer_list<int> stops) {
  // Stop 11 of 22, say, queues 10.5 / 22, about 0.477.
  for (int stop : stops) values_.push_back(Outcome(stop, 22));
  return *this;
}

ScriptedRandom& ScriptedRandom::Keep(int k) {
  values_.push_back(Outcome(k, 7));
  return *this;
}

ScriptedRandom& ScriptedRandom::Value(double u) {
  values_.push_back(u);
  return *this;
}

}  // namespace varlo::testing
