// Where the machine's chance comes from: uniform values in [0, 1).
#pragma once

#include <cstdint>

namespace varlo {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform value in [0, 1).
  virtual double Uniform() = 0;
  // One of n equally likely outcomes, 1..n: the whole part of u x n, plus 1.
  // Every draw of the machine comes through here, so this is where a source
  // that breaks its contract is caught: a value outside [0, 1), NaN included,
  // counts as 0.
  int Draw(int n) {
    if (n < 1) return 1;
    double u = Uniform();
    if (!(u >= 0.0 && u < 1.0)) u = 0.0;
    const int outcome = static_cast<int>(u * n) + 1;
    return outcome > n ? n : outcome;
  }
};

// xoshiro256** seeded once; uniform doubles from the top 53 bits of each output.
class SeededRandom final : public RandomSource {
 public:
  // Seeded from the operating system's entropy source, or the clock without one.
  SeededRandom();
  explicit SeededRandom(uint64_t seed);

  double Uniform() override { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  uint64_t Next();
  // Moves this source 2^128 outputs ahead: a new independent stream.
  void Jump();

 private:
  uint64_t state_[4];
};

}  // namespace varlo
