// Finding the entries of a symbol window that may pay: a settled spin's
// hottest step, so it looks at eight entries at a time where it can.
#include "core/line_evaluation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varlo {

namespace {
constexpr size_t kEntries = kLineSymbolCount * kLines;
static_assert(sizeof(SymbolWindow) == kEntries * sizeof(int16_t), "the window is its entries, row after row");

// Most symbols pay from three reels on; the sums that name reels 1-3 and more.
constexpr int kCommonCount = 3;
constexpr size_t kLongRunSumCount = [] {
  size_t n = 0;
  for (int8_t count : kCountBySum) n += count >= kCommonCount;
  return n;
}();
constexpr std::array<int16_t, kLongRunSumCount> kLongRunSums = [] {
  std::array<int16_t, kLongRunSumCount> sums{};
  size_t n = 0;
  for (size_t sum = 0; sum < kCountBySum.size(); ++sum)
    if (kCountBySum[sum] >= kCommonCount) sums[n++] = static_cast<int16_t>(sum);
  return sums;
}();

void SetBit(PayCandidates& candidates, size_t bit) {
  (bit < 64 ? candidates.low : candidates.high) |= uint64_t{1} << (bit % 64);
}

// Rows that pay on fewer reels than most are looked up entry by entry.
void AddShortRuns(const SymbolWindow& window, PayCandidates& candidates) {
  for (size_t row = 0; row < window.size(); ++row) {
    if (kFewestPaidReels[row] >= kCommonCount) continue;
    for (int line = 1; line <= kLines; ++line) {
      const auto sum = static_cast<size_t>(window[row][line]);
      if (sum < kCountBySum.size() && kCountBySum[sum] >= kFewestPaidReels[row])
        SetBit(candidates, row * kLines + static_cast<size_t>(line - 1));
    }
  }
}
}  // namespace

#if defined(__SSE2__)
PayCandidates FindPayCandidates(const SymbolWindow& window) {
  const auto* sums = reinterpret_cast<const unsigned char*>(&window);
  __m128i wanted[kLongRunSumCount];
  for (size_t i = 0; i < kLongRunSumCount; ++i) wanted[i] = _mm_set1_epi16(kLongRunSums[i]);
  auto longRun = [&](size_t entry) {
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + entry * sizeof(int16_t)));
    __m128i found = _mm_setzero_si128();
#pragma GCC unroll 8
    for (const __m128i& sum : wanted) found = _mm_or_si128(found, _mm_cmpeq_epi16(lanes, sum));
    return found;
  };
  // Sixteen entries a step, then the last eight, which overlap the step before them.
  uint64_t words[2] = {0, 0};
  constexpr size_t kStepped = kEntries / 16 * 16;
#pragma GCC unroll 8
  for (size_t entry = 0; entry < kStepped; entry += 16) {
    const auto bits = static_cast<uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(longRun(entry), longRun(entry + 8))));
    words[entry / 64] |= bits << (entry % 64);
  }
  constexpr size_t kLast = kEntries - 8;
  const auto last =
      static_cast<uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(longRun(kLast), _mm_setzero_si128()))) >> (kStepped - kLast);
  words[1] |= last << (kStepped - 64);
  PayCandidates candidates{words[0], words[1]};
  AddShortRuns(window, candidates);
  return candidates;
}
#else
PayCandidates FindPayCandidates(const SymbolWindow& window) {
  PayCandidates candidates;
  for (size_t row = 0; row < window.size(); ++row)
    for (int line = 1; line <= kLines; ++line) {
      const auto sum = static_cast<size_t>(window[row][line]);
      if (sum < kCountBySum.size() && kCountBySum[sum] >= kCommonCount)
        SetBit(candidates, row * kLines + static_cast<size_t>(line - 1));
    }
  AddShortRuns(window, candidates);
  return candidates;
}
#endif

}  // namespace varlo
