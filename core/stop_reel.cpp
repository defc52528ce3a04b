// Choosing each reel's stop and reading what the nine lines see through the window.
#include "core/machine.h"
#include "core/reel_view.h"

namespace varlo {

void Machine::PrepareSpin() {
  // A face that shows nothing has nothing to clear and no events to let through.
  if (show_.showsAnything()) show_.SpinCleared();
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
  bool held[kReels];
  held[0] = held[1] = s_.reelheld[1] + s_.reelheld[2] == 2;
  for (int reel = 3; reel <= kReels; ++reel) held[reel - 1] = s_.reelheld[reel] == 1;
  int16_t drawn[kReels];
  int draws = 0;
  for (bool reelHeld : held) draws += reelHeld ? 0 : 1;
  random_.DrawEach(kStops, std::span<int16_t>(drawn, static_cast<size_t>(draws)));

  int next = 0;
  for (int reel = 1; reel <= kReels; ++reel) {
    if (!held[reel - 1]) s_.reelstop[reel] = drawn[next++];
    const int16_t code = kReelCode[static_cast<size_t>(reel - 1)];
    s_.reelcode[reel] = code;
    const int stop = s_.reelstop[reel];
    s_.reeltop[reel] = StripTop(stop);

    // Every stop of a spin writes its reel's whole column of the lines, so nothing of the last spin is left.
    const ReelView& view = ViewAt(reel, stop);
    s_.linesymbols[reel] = view.lines;
    if (view.heartcell != 0) {
      s_.heartcode[reel] = code;
      s_.heartsum = static_cast<int16_t>(s_.heartsum + code);
      s_.heartcell[reel] = view.heartcell;
    }
    s_.wildcell[reel] = view.wildcell;
  }
}

}  // namespace varlo
