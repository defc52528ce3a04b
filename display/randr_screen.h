// The game's output through the X resize-and-rotate extension: what it shows now,
// switching it, and putting it back. Qt-free, so the crash guard can use it alone.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>
#include <vector>

namespace varlo {

// What one CRTC shows and the screen around it: enough to put the screen back as it was.
struct ScreenSetting {
  RRCrtc crtc = 0;
  RRMode mode = 0;
  int x = 0;
  int y = 0;
  Rotation rotation = RR_Rotate_0;
  std::vector<RROutput> outputs;
  int width = 0;  // the whole screen, pixels and millimetres
  int height = 0;
  int mmWidth = 0;
  int mmHeight = 0;
};

// A mode the game put on an output, to be taken off again when the screen is given back.
struct AddedMode {
  RROutput output = 0;
  RRMode mode = 0;
  bool created = false;  // made by the game, not merely borrowed from another output
};

// Works on one X connection it does not own. Every request's errors are caught, so a
// refused change is a false answer, never the end of the process.
class RandrScreen {
 public:
  explicit RandrScreen(Display* display);

  // True when the server speaks the extension at 1.2 or later.
  bool Usable() const;
  // True on XWayland, whose outputs are the compositor's: a change of mode there is make-believe,
  // shown only to the client that asked and only in its full-screen windows.
  bool Emulated() const;
  // The primary output's setting, else the first connected output that shows a picture.
  std::optional<ScreenSetting> Current() const;
  // Whether the setting's CRTC already shows a width x height mode: no change is needed for that size.
  bool Shows(const ScreenSetting& setting, int width, int height) const;
  // A width x height mode for the setting's outputs. One they do not list is added to
  // them, and made first when the server has none; each addition is appended to `added`.
  std::optional<RRMode> ModeFor(const ScreenSetting& setting, int width, int height,
                                std::vector<AddedMode>& added);
  // Of the modes every output of the setting lists, the one of fewest pixels that is at least
  // width x height as the CRTC turns it; of several refresh rates, the nearest the screen's now.
  std::optional<RRMode> SmallestListed(const ScreenSetting& setting, int width, int height) const;
  // The setting with its CRTC switched to `mode` and the screen fitted around every CRTC.
  std::optional<ScreenSetting> Switched(const ScreenSetting& setting, RRMode mode) const;
  // Puts the CRTC and the screen size to `target`; false when the server refused.
  bool Apply(const ScreenSetting& target);
  // Takes the modes off their outputs, and destroys those the game made.
  void Remove(const std::vector<AddedMode>& added);

 private:
  Display* display_;
  Window root_;
};

}  // namespace varlo
