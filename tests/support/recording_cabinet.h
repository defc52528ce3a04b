// A face for tests: keeps every control's state, logs every step in order,
// and fires timer ticks only when the test says so. With `tracing` on it also
// writes the full trace: one line per step, named as the step and with all its
// arguments, for the stored traces of whole sessions (tests/gamble/golden/).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "core/cabinet.h"

namespace varlo {
class Machine;
}

namespace varlo::testing {

struct ControlState {
  std::string caption;
  bool visible = true;
  bool enabled = true;
  std::optional<Picture> picture;
  // Where SetPlace last put it, in twips; unset until then.
  std::optional<std::pair<int32_t, int32_t>> place;
  bool operator==(const ControlState&) const = default;
};

class RecordingCabinet final : public Cabinet {
 public:
  RecordingCabinet();

  void SetCaption(Control control, std::string_view text) override;
  void SetCoins(Control control, int64_t coins) override;
  void SetDollars(Control control, int64_t coins) override;
  void SetVisible(Control control, bool visible) override;
  void SetEnabled(Control control, bool enabled) override;
  void SetPicture(Control control, Picture picture) override;
  void SetFocus(Control control) override;
  void MoveStrip(int reel, int32_t top) override;
  void SetPlace(Control control, int32_t left, int32_t top) override;
  void SetSegment(int segment, const Segment& geometry) override;
  void SetTimer(Timer timer, bool enabled) override;
  void PlaySound(Sound sound, bool loop) override;
  void StopSound() override;
  void LetEventsThrough() override;
  void Sleep(int milliseconds) override;
  void ShowMessage(std::string_view title, std::string_view text) override;

  // What the window shows now.
  const ControlState& operator[](Control control) const;
  std::string Caption(Control control) const { return (*this)[control].caption; }
  bool Visible(Control control) const { return (*this)[control].visible; }
  bool Enabled(Control control) const { return (*this)[control].enabled; }
  bool TimerOn(Timer timer) const { return timers_.contains(timer); }
  std::optional<Control> focus;
  // Every control told anything so far, and the clocks running.
  const std::map<std::pair<Widget, int16_t>, ControlState>& controls() const { return controls_; }
  const std::set<Timer>& timers() const { return timers_; }
  std::map<int, Segment> segments;
  std::map<int, int32_t> strips;

  // Fires one tick of `timer` if it is enabled; returns whether it ticked.
  bool Fire(Machine& machine, Timer timer);

  // Every step taken, in order: "caption LABWIN=Good Luck", "play sound106",
  // "loop sound108", "stop sound", "timer Timer1 on", "events", "sleep 150", ...
  std::vector<std::string> log;
  // The sounds started, in order ("sound101"; looped ones as "sound108 loop").
  std::vector<std::string> sounds;
  struct Message {
    std::string title, text;
  };
  std::vector<Message> messages;
  int sleptMs = 0;
  // The full trace, kept only while `tracing`: "SetCoins PANELBANK 500",
  // "SetVisible play(3) 0", "SetCaption LABWIN \"Good Luck\"", "SetTimer Timer1 1",
  // "LetEventsThrough", "Sleep 150", ... Texts are quoted, their line breaks and
  // quotes escaped, so that each step stays one line.
  bool tracing = false;
  std::vector<std::string> trace;
  // A line of the test's own in the trace ("> PressPlay 2"): what led to the steps below it.
  void Note(std::string line) {
    if (tracing) trace.push_back(std::move(line));
  }

  // Runs at every LetEventsThrough, as pending window events would.
  std::function<void()> onEvents;

  void ClearLog() {
    log.clear();
    sounds.clear();
  }
  // The entries of the log that begin with `prefix`.
  std::vector<std::string> Logged(std::string_view prefix) const;

 private:
  void ShowCaption(Control control, std::string text);
  void Trace(std::string line) {
    if (tracing) trace.push_back(std::move(line));
  }

  mutable std::map<std::pair<Widget, int16_t>, ControlState> controls_;
  std::set<Timer> timers_;
};

}  // namespace varlo::testing
