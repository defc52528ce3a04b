// One shard of a run cut into N for machines that never see each other: shard K
// of N takes the K-th of N nearly equal blocks of the run's numbered work
// (players, or cycle jobs), so the blocks of all N shards cover it once.
#pragma once

#include <cstdint>
#include <string>

namespace varlo::odds {

struct Shard {
  int index = 0;
  int count = 1;

  // The first item and one past the last item of `items` that fall to this shard.
  uint64_t First(uint64_t items) const { return Edge(items, index); }
  uint64_t End(uint64_t items) const { return Edge(items, index + 1); }

  bool operator==(const Shard&) const = default;

 private:
  uint64_t Edge(uint64_t items, int k) const {
    // Exact in integers up to 2^64 / 2^20 items: far beyond any run's players or jobs.
    return items * static_cast<uint64_t>(k) / static_cast<uint64_t>(count);
  }
};

// The most shards a run may be cut into.
inline constexpr int kMostShards = 1 << 20;

// Reads "K/N" with 0 <= K < N <= kMostShards; throws std::invalid_argument with a reason.
Shard ParseShard(const std::string& text);

}  // namespace varlo::odds
