// What the show has told its face, kept so that the whole face can be painted
// again: every control's last words or figure, picture, place, visibility and
// state, the reel strips, the win-line strokes and the focus. Between steps
// this is the face as the player sees it. While a past game is shown again the
// memory stands still and every control goes dark as it is told anything, so
// nothing the recall shows can be pressed, and the clocks are left as they
// run; Paint then gives the face back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/cabinet.h"

namespace varlo {

class FaceMemory final : public Cabinet {
 public:
  explicit FaceMemory(Cabinet& face)
      : face_(face), remembers_(face.ShowsAnything()), hears_(remembers_ || face.HearsAnything()) {}

  void SetCaption(Control control, std::string_view text) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).words = Words{Words::Text, std::string(text), 0};
    face_.SetCaption(control, text);
  }
  void SetCoins(Control control, int64_t coins) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).words = Words{Words::Coins, {}, coins};
    face_.SetCoins(control, coins);
  }
  void SetDollars(Control control, int64_t coins) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).words = Words{Words::Dollars, {}, coins};
    face_.SetDollars(control, coins);
  }
  void SetVisible(Control control, bool visible) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).visible = visible;
    else if (recalling_ && visible) shown_.insert({control.widget, control.index});
    face_.SetVisible(control, visible);
  }
  void SetEnabled(Control control, bool enabled) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).enabled = enabled;
    // In a recall nothing but the cabinet itself takes a press.
    face_.SetEnabled(control, enabled && (!recalling_ || control.widget == Widget::varlo));
  }
  void SetPicture(Control control, Picture picture) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).picture = picture;
    face_.SetPicture(control, picture);
  }
  void SetFocus(Control control) override {
    if (!remembers_) return;
    if (recalling_) return;
    if (remembers_) focus_ = control;
    face_.SetFocus(control);
  }
  void MoveStrip(int reel, int32_t top) override {
    if (!remembers_) return;
    if (remembers_ && !recalling_) strips_[reel] = top;
    face_.MoveStrip(reel, top);
  }
  void SetPlace(Control control, int32_t left, int32_t top) override {
    if (!remembers_) return;
    if (Keeps(control)) At(control).place = std::pair{left, top};
    face_.SetPlace(control, left, top);
  }
  void SetSegment(int segment, const Segment& geometry) override {
    if (!remembers_) return;
    if (remembers_ && !recalling_) segments_[segment] = geometry;
    face_.SetSegment(segment, geometry);
  }
  // The machine's clocks run on under a recall, as the machine left them.
  void SetTimer(Timer timer, bool enabled) override {
    if (hears_ && !recalling_) face_.SetTimer(timer, enabled);
  }
  void PlaySound(Sound sound, bool loop) override {
    if (hears_) face_.PlaySound(sound, loop);
  }
  void StopSound() override {
    if (hears_) face_.StopSound();
  }
  void LetEventsThrough() override {
    if (hears_) face_.LetEventsThrough();
  }
  void Sleep(int milliseconds) override {
    if (hears_) face_.Sleep(milliseconds);
  }
  void ShowMessage(std::string_view title, std::string_view text) override {
    if (hears_) face_.ShowMessage(title, text);
  }
  bool ShowsAnything() const override { return remembers_; }
  bool HearsAnything() const override { return hears_; }

  // From here until Paint the memory stands still, and every control it knows
  // as lit goes dark, as do the others as they are told anything.
  void BeginRecall();
  // Tells the face everything remembered, and ends a recall. A control the
  // recall showed whose showing the memory never held is put back at rest: hidden.
  void Paint();

 private:
  struct Words {
    enum Kind : uint8_t { Text, Coins, Dollars } kind;
    std::string text;
    int64_t coins;
  };
  struct Remembered {
    std::optional<Words> words;
    std::optional<bool> visible, enabled;
    std::optional<Picture> picture;
    std::optional<std::pair<int32_t, int32_t>> place;
  };
  using Key = std::pair<Widget, int16_t>;

  bool Keeps(Control) const { return remembers_ && !recalling_; }
  Remembered& At(Control control) { return controls_[{control.widget, control.index}]; }

  Cabinet& face_;
  // A face that shows nothing is told none of the display steps, and one that
  // hears nothing either (the odds program's) none of the others: the face's
  // answers are asked once, so a spin on such a face costs no call at all.
  bool remembers_;
  bool hears_;
  bool recalling_ = false;
  std::map<Key, Remembered> controls_;
  // What the recall showed; what the memory never saw shown goes back to hidden.
  std::set<Key> shown_;
  std::map<int, int32_t> strips_;
  std::map<int, Segment> segments_;
  std::optional<Control> focus_;
};

}  // namespace varlo
