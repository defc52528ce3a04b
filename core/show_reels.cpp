// The spin the player sees, drawn after the outcome is settled: all reels run,
// then stop one after another with an overshoot, a settle and a click.
#include "core/show.h"

namespace varlo {

namespace {
constexpr int32_t kStartTop = -32400;
constexpr int32_t kLead = 600;
constexpr int32_t kRunIn = 4050;
constexpr int32_t kSettle = 600;
constexpr int32_t kSettleStep = 60;
constexpr int32_t kLastSettleStep = 50;
constexpr std::array<int, kReels> kReelDelay = {13, 15, 17, 18, 19};
constexpr int kLastSettleDelay = 9;

int32_t SpinStep(int reelspeed) {
  switch (reelspeed) {
    case 1: return 1000;
    case 2: return 800;
    case 4: return 600;
    case 8: return 400;
    case 10: return 200;
    default: return 0;
  }
}
}  // namespace

void Show::ReelsRun(const OneBased<int16_t, kReels>& stops, int reelspeed, bool clicks) {
  // Where each strip comes to rest, in twips, as MoveStrip takes it.
  OneBased<int32_t, kReels> tops;
  for (int reel = 1; reel <= kReels; ++reel) tops[reel] = StripTop(stops[reel]);
  const int d = reelspeed;
  const int32_t step = SpinStep(d);
  auto stopClick = [&] {
    if (clicks) face_.PlaySound(Sound::ReelStop, false);
  };
  if (step == 0) {
    // A speed the machine does not know has no frames: the reels just stand at their stops.
    for (int reel = 1; reel <= kReels; ++reel) face_.MoveStrip(reel, tops[reel]);
    return;
  }

  for (int32_t y = kStartTop; y <= tops[1]; y += step) {
    face_.MoveStrip(1, y + kLead);
    for (int reel = 2; reel <= kReels; ++reel) face_.MoveStrip(reel, y);
    face_.Sleep(d + kReelDelay[0]);
  }
  int32_t origin = tops[1] + kSettle;
  int32_t offset = 0;
  stopClick();

  for (int reel = 2; reel <= kReels; ++reel) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t y = tops[reel] - kRunIn; y <= tops[reel]; y += step) {
        if (offset < kSettle) {
          offset += kSettleStep;
          face_.MoveStrip(reel - 1, origin - offset);
        }
        face_.MoveStrip(reel, y + kLead);
        for (int later = reel + 1; later <= kReels; ++later) face_.MoveStrip(later, y);
        face_.Sleep(d + kReelDelay[static_cast<size_t>(reel - 1)]);
      }
    }
    origin = tops[reel] + kSettle;
    offset = 0;
    stopClick();
  }

  for (offset = 0; offset <= kSettle; offset += kLastSettleStep) {
    face_.MoveStrip(kReels, origin - offset);
    face_.Sleep(d + kLastSettleDelay);
  }
}

}  // namespace varlo
