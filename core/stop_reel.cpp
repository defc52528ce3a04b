// Choosing each reel's stop and reading what the nine lines see through the window.
#include "core/machine.h"
#include "core/reel_view.h"

namespace varlo {

void Machine::PrepareSpin() {
  // A face that shows nothing has nothing to clear and no events to let through.
  if (show_.showsAnything()) show_.SpinCleared();
  // Nothing of the last spin's Hearts and Wilds is left at the event point below.
  s_.heartcode.Fill(0);
  s_.heartcell.Fill(0);
  s_.wildcell.Fill(0);
  s_.heartsum = 0;
  s_.spinwin = 0;
  s_.gambleoffer = false;
  if (show_.showsAnything()) show_.EventPoint();
}

void Machine::StopReels() {
  PrepareSpin();
  // The Heart feature holds reels 1 and 2 together, the others one by one.
  // The reels that are not held draw their stops from reel 1 on, in one call.
  const bool firstTwoHeld = s_.reelheld[1] + s_.reelheld[2] == 2;
  unsigned held = firstTwoHeld ? 0b11u : 0u;
  size_t draws = firstTwoHeld ? kReels - 2 : kReels;
  for (int reel = 3; reel <= kReels; ++reel)
    if (s_.reelheld[reel] == 1) {
      held |= 1u << (reel - 1);
      --draws;
    }
  int16_t drawn[kReels];
  random_.DrawEach(kStops, std::span<int16_t>(drawn, draws));

  int next = 0;
  int16_t heartsum = 0;
  for (int reel = 1; reel <= kReels; ++reel) {
    if ((held & (1u << (reel - 1))) == 0) s_.reelstop[reel] = drawn[next++];
    const int stop = s_.reelstop[reel];

    // Every stop of a spin writes its reel's whole column of the lines, its
    // Heart and its Wild, so nothing of the last spin is left. Whether a Heart
    // shows is a toss-up for the processor: the view's figures are taken as
    // they stand, with no branch on it.
    const ReelView& view = ViewAt(reel, stop);
    s_.linesymbols[reel] = view.lines;
    s_.heartcode[reel] = view.heartcode;
    s_.heartcell[reel] = view.heartcell;
    s_.wildcell[reel] = view.wildcell;
    heartsum = static_cast<int16_t>(heartsum + view.heartcode);
  }
  s_.heartsum = heartsum;
}

}  // namespace varlo
