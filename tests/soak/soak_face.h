// A face for long runs: shows nothing, but keeps the little a player goes by
// (which clocks run, whether keys reach the machine) and hands every event
// point of the rules to the player, as pending window events would reach it.
#pragma once

#include <array>
#include <functional>

#include "core/cabinet.h"

namespace varlo::testing {

class SoakFace final : public Cabinet {
 public:
  // `shows`: whether the machine takes the display steps (and their event
  // points) of a window, or skips them as for the odds program.
  explicit SoakFace(bool shows) : shows_(shows) {}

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
  void SetTimer(Timer timer, bool enabled) override { timers[static_cast<size_t>(timer)] = enabled; }
  void PlaySound(Sound, bool) override {}
  void StopSound() override {}
  void LetEventsThrough() override {
    if (onEvents) onEvents();
  }
  void Sleep(int) override {}
  void ShowMessage(std::string_view, std::string_view) override { ++messages; }
  bool ShowsAnything() const override { return shows_; }

  bool TimerOn(Timer timer) const { return timers[static_cast<size_t>(timer)]; }

  std::array<bool, kTimerCount> timers{};
  int64_t messages = 0;
  std::function<void()> onEvents;

 private:
  bool shows_;
};

}  // namespace varlo::testing
