// A face whose every step does nothing, to build faces on that use only a few:
// the null face, the soak's face. A face that shows a window implements the
// whole Cabinet instead, so that a step it forgot cannot pass unnoticed.
#pragma once

#include "core/cabinet.h"

namespace varlo {

// Takes every step and does nothing with it, the meters' formatting included.
// It still says it shows something: the rules take their display steps unless
// the face built on it says otherwise.
class QuietCabinet : public Cabinet {
 public:
  void SetCaption(Control, std::string_view) override {}
  void SetCoins(Control, int64_t) override {}
  void SetDollars(Control, int64_t) override {}
  void SetVisible(Control, bool) override {}
  void SetEnabled(Control, bool) override {}
  void SetPicture(Control, Picture) override {}
  void SetFocus(Control) override {}
  void MoveStrip(int, int32_t) override {}
  void SetPlace(Control, int32_t, int32_t) override {}
  void SetSegment(int, const Segment&) override {}
  void SetTimer(Timer, bool) override {}
  void PlaySound(Sound, bool) override {}
  void StopSound() override {}
  void LetEventsThrough() override {}
  void Sleep(int) override {}
  void ShowMessage(std::string_view, std::string_view) override {}
};

}  // namespace varlo
