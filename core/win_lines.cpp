// The drawn win lines: colours and segment coordinates of each pay line.
#include "core/win_lines.h"

namespace varlo {

namespace {
constexpr Segment S(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rgb c) { return {x1, y1, x2, y2, c}; }
constexpr Rgb kCyan{0, 255, 255}, kGreen{0, 255, 0}, kPink{255, 192, 192}, kPurple{192, 0, 192}, kBlue{0, 0, 255},
    kBrown{192, 64, 0}, kRed{255, 0, 0}, kLavender{192, 192, 255}, kNavy{0, 0, 192};
}  // namespace

const std::array<std::array<Segment, 6>, kLines> kLineSegments = {{
    {S(840, 3090, 600, 3090, kCyan), S(2280, 3090, 2490, 3090, kCyan), S(3840, 3090, 4110, 3090, kCyan),
     S(5520, 3090, 5700, 3090, kCyan), S(7080, 3090, 7850, 3090, kCyan), S(8760, 3090, 9120, 3090, kCyan)},
    {S(2190, 1710, 2400, 1710, kGreen), S(3870, 1710, 4080, 1710, kGreen), S(5550, 1710, 5700, 1710, kGreen),
     S(7170, 1710, 7350, 1710, kGreen), S(570, 1710, 720, 1710, kGreen), S(8820, 1710, 9030, 1710, kGreen)},
    {S(2190, 4440, 2400, 4440, kPink), S(3870, 4440, 4080, 4440, kPink), S(5550, 4440, 5700, 4440, kPink),
     S(7170, 4440, 7350, 4440, kPink), S(570, 4440, 720, 4440, kPink), S(8820, 4440, 9030, 4440, kPink)},
    {S(2190, 2340, 2400, 2550, kPurple), S(3870, 3660, 4080, 3870, kPurple), S(5700, 3660, 5500, 3870, kPurple),
     S(7350, 2310, 7140, 2550, kPurple), S(570, 1710, 720, 1710, kPurple), S(8820, 1710, 9030, 1710, kPurple)},
    {S(2190, 3870, 2400, 3660, kBlue), S(3870, 2500, 4080, 2310, kBlue), S(5700, 2550, 5500, 2310, kBlue),
     S(7140, 3660, 7350, 3870, kBlue), S(570, 4440, 720, 4440, kBlue), S(8820, 4440, 9030, 4440, kBlue)},
    {S(2190, 1710, 2400, 1710, kBrown), S(3870, 2310, 4080, 2550, kBrown), S(5700, 2310, 5500, 2550, kBrown),
     S(7170, 1710, 7350, 1710, kBrown), S(570, 1710, 720, 1710, kBrown), S(8820, 1710, 9030, 1710, kBrown)},
    {S(2190, 4440, 2400, 4440, kRed), S(4080, 3660, 3870, 3870, kRed), S(5500, 3660, 5700, 3870, kRed),
     S(7170, 4440, 7350, 4440, kRed), S(570, 4440, 720, 4440, kRed), S(8820, 4440, 9030, 4440, kRed)},
    {S(2400, 2340, 2190, 2550, kLavender), S(3870, 1710, 4080, 1710, kLavender), S(5550, 1710, 5700, 1710, kLavender),
     S(7140, 2310, 7350, 2550, kLavender), S(570, 3090, 720, 3090, kLavender), S(8820, 3090, 9030, 3090, kLavender)},
    {S(2400, 3870, 2190, 3660, kNavy), S(3870, 4440, 4080, 4440, kNavy), S(5550, 4440, 5700, 4440, kNavy),
     S(7140, 3870, 7350, 3660, kNavy), S(570, 3090, 720, 3090, kNavy), S(8820, 3090, 9030, 3090, kNavy)},
}};

}  // namespace varlo
