// A display mode whose first switch is made beside the building of the window.
#pragma once

#include <thread>

#include "display/display_mode.h"

namespace varlo {

// Passes every step on to `screen`. Start makes a switch on a thread of its own, while the
// window is built; whatever is asked next waits for it first. The window asks for the same
// size again when it shows, and finds the screen at it.
class SwitchAhead final : public DisplayMode {
 public:
  explicit SwitchAhead(DisplayMode& screen) : screen_(screen) {}
  ~SwitchAhead() override { Wait(); }
  SwitchAhead(const SwitchAhead&) = delete;
  SwitchAhead& operator=(const SwitchAhead&) = delete;

  void Start(int width, int height) {
    Wait();
    switching_ = std::thread([this, width, height] { screen_.SetDisplayMode(width, height); });
  }

  void SetDisplayMode(int width, int height) override {
    Wait();
    screen_.SetDisplayMode(width, height);
  }
  void FitDisplayMode(int width, int height) override {
    Wait();
    screen_.FitDisplayMode(width, height);
  }
  void RestoreDisplayMode() override {
    Wait();
    screen_.RestoreDisplayMode();
  }

 private:
  void Wait() {
    if (switching_.joinable()) switching_.join();
  }

  DisplayMode& screen_;
  std::thread switching_;
};

}  // namespace varlo
