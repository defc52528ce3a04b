// The machine played for a long time by a random player through the real
// rules and the double-up, the meters' law and the state's invariants checked
// after every action. VARLO_SOAK_SPINS sets the paid spins of each run,
// VARLO_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/soak/soak_player.h"

namespace varlo::testing {
namespace {

int64_t FromEnvironment(const char* name, int64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::stoll(text) : otherwise;
}

// Whether the face takes a window's display steps and their event points, or
// skips them as the odds program does.
class Soak : public ::testing::TestWithParam<bool> {};

TEST_P(Soak, KeepsTheMetersLawAndTheStateConsistent) {
  const auto spins = static_cast<int32_t>(FromEnvironment("VARLO_SOAK_SPINS", 20'000));
  const auto seed = static_cast<uint64_t>(FromEnvironment("VARLO_SOAK_SEED", 20240611));
  SoakPlayer player(GetParam(), seed);
  const auto start = std::chrono::steady_clock::now();
  const std::string fault = player.Play(spins);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const SoakCounts& n = player.counts();
  std::printf("%s face, seed %llu: %d paid spins, %lld actions checked (%lld at event points, %lld refused), "
              "%lld event points checked, %lld features taken, %lld gambles (%lld lost, %lld coins), %.1f s\n",
              GetParam() ? "showing" : "null", static_cast<unsigned long long>(seed), player.state().games,
              static_cast<long long>(n.actions), static_cast<long long>(n.eventActions),
              static_cast<long long>(n.refused), static_cast<long long>(n.eventPoints),
              static_cast<long long>(n.features), static_cast<long long>(n.gambles),
              static_cast<long long>(n.gamblesLost), static_cast<long long>(player.law().lost()), seconds);
  std::printf("  books: %lld coins in, %lld out; %lld records kept at rest; %lld past games shown again\n",
              static_cast<long long>(player.books().in), static_cast<long long>(player.books().out),
              static_cast<long long>(n.rests), static_cast<long long>(n.recalls));
  for (int a = 0; a < kActionCount; ++a)
    std::printf("  %-22s %lld\n", ActionName(static_cast<Action>(a)), static_cast<long long>(n.byAction[static_cast<size_t>(a)]));
  ASSERT_EQ(fault, "") << "seed " << seed;
  EXPECT_EQ(player.state().games, spins);
  // A run that never reached the feature or the gamble has not soaked them.
  EXPECT_GT(n.features, 0);
  EXPECT_GT(n.gamblesLost, 0);
  EXPECT_GT(n.gambles, n.gamblesLost);
  EXPECT_GE(n.rests, spins);  // every paid spin that stood came to rest at least once
  EXPECT_GT(n.recalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, Soak, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& face) { return face.param ? "Showing" : "Null"; });

}  // namespace
}  // namespace varlo::testing
