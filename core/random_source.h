// Where the machine's chance comes from: uniform values in [0, 1).
#pragma once

#include <array>
#include <cstdint>
#include <span>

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
  // `out.size()` draws of Draw(n), in order, with one call for all of them.
  virtual void DrawEach(int n, std::span<int16_t> out) {
    for (int16_t& drawn : out) drawn = static_cast<int16_t>(Draw(n));
  }
};

// xoshiro256** seeded once; uniform doubles from the top 53 bits of each output.
class SeededRandom final : public RandomSource {
 public:
  // Seeded from the operating system's entropy source, or the clock without one.
  SeededRandom();
  explicit SeededRandom(uint64_t seed);

  double Uniform() override { return ToUnit(Next()); }
  // The same draws as the base's, with Uniform called directly. Its values are
  // in [0, 1) by their making, so no draw of this source needs the base's check.
  void DrawEach(int n, std::span<int16_t> out) override {
    // The state stays in registers for the whole run of draws.
    // u x n in one rounding: u's 53 bits times n x 2^-53, both exact, is the
    // product Draw rounds, to the last bit.
    const double scale = n * 0x1.0p-53;
    State state = state_;
    for (int16_t& drawn : out) {
      const int outcome = static_cast<int>(static_cast<double>(Step(state) >> 11) * scale) + 1;
      drawn = static_cast<int16_t>(outcome > n ? n : outcome);
    }
    state_ = state;
  }
  uint64_t Next() {
    State state = state_;
    const uint64_t result = Step(state);
    state_ = state;
    return result;
  }
  // Moves this source 2^128 outputs ahead: a new independent stream.
  void Jump();

 private:
  using State = std::array<uint64_t, 4>;
  static constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // One step of the generator: its output, and the state moved on.
  static constexpr uint64_t Step(State& s) {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  // The top 53 bits of an output as a value in [0, 1).
  static constexpr double ToUnit(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

  State state_;
};

}  // namespace varlo
