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

void Machine::StopReel(int reel) {
  if (reel < 1 || reel > kReels) return;
  if (reel == 1) PrepareSpin();
  // The Heart feature holds reels 1 and 2 together, the others one by one.
  const bool held = reel <= 2 ? s_.reelheld[1] + s_.reelheld[2] == 2 : s_.reelheld[reel] == 1;
  if (!held) s_.reelstop[reel] = static_cast<int16_t>(random_.Draw(kStops));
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
  if (view.wildcell != 0) s_.wildcell[reel] = view.wildcell;
}

}  // namespace varlo
