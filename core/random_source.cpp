/*
 * A seed, given or drawn from entropy, is spread by SplitMix into the generator's four state
 * words; Jump then moves that state ahead by XORing together the states reached at chosen steps.
 */
#include "core/random_source.h"

#include <chrono>
#include <random>

namespace varlo {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t EntropySeed() {
  try {
    std::random_device device;
    // Two 32-bit device outputs are joined into one 64-bit seed; a device that throws falls back
    // to the clock's tick count.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}
}  // namespace

SeededRandom::SeededRandom() : SeededRandom(EntropySeed()) {}

SeededRandom::SeededRandom(uint64_t seed) {
  for (auto& word : state_) word = SplitMix(seed);
}

void SeededRandom::Jump() {
  static constexpr uint64_t kJump[] = {0x180ec6d33cfd0aba, 0xd5a61266f0c9392c, 0xa9582618e03fc9aa,
                                       0x39abdc4529b1661c};
  State s{};
  for (uint64_t word : kJump)
    for (int b = 0; b < 64; ++b) {
      if (word & (uint64_t{1} << b))
        for (size_t i = 0; i < s.size(); ++i) s[i] ^= state_[i];
      Next();
    }
  state_ = s;
}

}  // namespace varlo
