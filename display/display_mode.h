// The screen's display mode while the game runs, and giving it back.
#pragma once

namespace varlo {

// Switches the screen's mode for the game. Every change is temporary: the desktop's own
// settings are never written, and RestoreDisplayMode returns to the mode the screen had
// before the first change, whatever changes came in between.
class DisplayMode {
 public:
  virtual ~DisplayMode() = default;
  // Switches the screen to width x height pixels; a mode it cannot take leaves it as it was.
  virtual void SetDisplayMode(int width, int height) = 0;
  // Switches the screen to the smallest mode it lists that is at least width x height pixels;
  // when it lists none, or the screen shows that mode already, the screen stays as it is.
  virtual void FitDisplayMode(int width, int height) = 0;
  // Returns the screen to the mode it had before the first change; nothing if none was made.
  virtual void RestoreDisplayMode() = 0;
};

// For screens the game does not switch: Wayland, no X server, tests.
class FixedDisplayMode final : public DisplayMode {
 public:
  void SetDisplayMode(int, int) override {}
  void FitDisplayMode(int, int) override {}
  void RestoreDisplayMode() override {}
};

}  // namespace varlo
