// The X screen's display mode: remembered at the first change, given back on restore.
#include "display/x_display_mode.h"

#include <optional>
#include <vector>

#include "display/display_guard.h"
#include "display/randr_screen.h"

namespace varlo {
namespace {

class XDisplayMode final : public DisplayMode {
 public:
  XDisplayMode(Display* display, const std::string& guardProgram)
      : display_(display), screen_(display), guard_(guardProgram) {}
  ~XDisplayMode() override {
    RestoreDisplayMode();
    XCloseDisplay(display_);
  }
  XDisplayMode(const XDisplayMode&) = delete;
  XDisplayMode& operator=(const XDisplayMode&) = delete;

  void SetDisplayMode(int width, int height) override {
    const std::optional<ScreenSetting> now = screen_.Current();
    // A screen already at the size is left as it is: nothing to switch, nothing to guard.
    if (!now || screen_.Shows(*now, width, height)) return;
    if (!original_) {
      original_ = now;
      guard_.Start(display_, *original_);
    }
    const size_t before = added_.size();
    const std::optional<RRMode> mode = screen_.ModeFor(*now, width, height, added_);
    if (!mode) return;
    for (size_t i = before; i < added_.size(); ++i) guard_.Added(added_[i]);
    const std::optional<ScreenSetting> next = screen_.Switched(*now, *mode);
    if (next && screen_.Apply(*next)) return;
    screen_.Remove({added_.begin() + static_cast<std::ptrdiff_t>(before), added_.end()});
    added_.resize(before);
  }

  void FitDisplayMode(int width, int height) override {
    const std::optional<ScreenSetting> now = screen_.Current();
    if (!now) return;
    const std::optional<RRMode> mode = screen_.SmallestListed(*now, width, height);
    if (!mode || *mode == now->mode) return;
    if (!original_) {
      original_ = now;
      guard_.Start(display_, *original_);
    }
    if (const std::optional<ScreenSetting> next = screen_.Switched(*now, *mode)) screen_.Apply(*next);
  }

  void RestoreDisplayMode() override {
    if (!original_ || !screen_.Apply(*original_)) return;
    screen_.Remove(added_);
    added_.clear();
    original_.reset();
    guard_.StandDown();
  }

 private:
  Display* display_;
  RandrScreen screen_;
  std::optional<ScreenSetting> original_;  // the user's own, from before the first change
  std::vector<AddedMode> added_;
  DisplayGuard guard_;
};

}  // namespace

std::unique_ptr<DisplayMode> OpenXDisplayMode(const char* displayName, const std::string& guardProgram) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  // XWayland's modes belong to the compositor; the game's window, never full-screen, would not
  // show a change, so none is asked for and no guard is started.
  const RandrScreen screen(display);
  if (!screen.Usable() || screen.Emulated()) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<XDisplayMode>(display, guardProgram);
}

}  // namespace varlo
