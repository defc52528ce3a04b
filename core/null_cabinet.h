// A face that shows nothing: the same rules run with no window, no sound and
// no pauses. The odds program and the benchmarks play through it.
#pragma once

#include "core/cabinet.h"

namespace varlo {

class NullCabinet final : public Cabinet {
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
  bool ShowsAnything() const override { return false; }
};

}  // namespace varlo
