// A face for long runs: shows nothing, but keeps the little a player goes by
// (which clocks run, whether keys reach the machine) and hands every event
// point of the rules to the player, as pending window events would reach it.
#pragma once

#include <array>
#include <functional>

#include "core/quiet_cabinet.h"

namespace varlo::testing {

class SoakFace final : public QuietCabinet {
 public:
  // `shows`: whether the machine takes the display steps (and their event
  // points) of a window, or skips them as for the odds program.
  explicit SoakFace(bool shows) : shows_(shows) {}

  void SetTimer(Timer timer, bool enabled) override { timers[static_cast<size_t>(timer)] = enabled; }
  void LetEventsThrough() override {
    if (onEvents) onEvents();
  }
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
