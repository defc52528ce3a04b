/*
 * Gives tests a cabinet that records each call made to it. Every setter writes a trace line with
 * its raw arguments, stores the result where a test can read it back (control state, timers,
 * sounds, strips, segments, messages) and appends a short entry to the log. Control state lives in
 * a map keyed by widget and index, so a control that was never set reads as a default-built state.
 * Fire passes a timer tick into the machine only while the machine has that timer on, and Logged
 * filters the log by prefix.
 */
#include "tests/support/recording_cabinet.h"

#include "core/machine.h"

namespace varlo::testing {

namespace {
// The widget and its index together form the map key, so indexed controls such as the flashers
// each get their own entry.
std::pair<Widget, int16_t> Key(Control c) { return {c.widget, c.index}; }

// A text as the trace shows it: quoted, with its line breaks, tabs, quotes and
// backslashes escaped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string Flag(bool on) { return on ? "1" : "0"; }
}  // namespace

// These controls start hidden, so a test that reads them before the machine has touched them finds
// them hidden rather than visible by default.
RecordingCabinet::RecordingCabinet() {
  for (Widget w : {Widget::takewin, Widget::SSPanel1, Widget::pandouble, Widget::lblsuit, Widget::gamblewin,
                   Widget::gamblelose})
    controls_[{w, 0}].visible = false;
  for (int n = 1; n <= 15; ++n) controls_[Key(Flasher(n))].visible = false;
  for (int n = 1; n <= 6; ++n) controls_[Key(Lineflash(n))].visible = false;
  for (int n = 1; n <= 5; ++n) controls_[{Widget::historypic, static_cast<int16_t>(n)}].visible = false;
}

// Because it indexes the map, a control that was never set gets a default entry added on its first
// read.
const ControlState& RecordingCabinet::operator[](Control control) const { return controls_[Key(control)]; }

// This is shared by the three caption setters: the log records the text as shown, while each
// setter's trace keeps the call and its raw argument.
void RecordingCabinet::ShowCaption(Control control, std::string text) {
  log.push_back("caption " + ControlName(control) + "=" + text);
  controls_[Key(control)].caption = std::move(text);
}

void RecordingCabinet::SetCaption(Control control, std::string_view text) {
  Trace("SetCaption " + ControlName(control) + " " + Quoted(text));
  ShowCaption(control, std::string(text));
}

// The trace keeps the raw coin count, while the caption and log hold the formatted text.
void RecordingCabinet::SetCoins(Control control, int64_t coins) {
  Trace("SetCoins " + ControlName(control) + " " + std::to_string(coins));
  ShowCaption(control, FormatCoins(coins));
}

void RecordingCabinet::SetDollars(Control control, int64_t coins) {
  Trace("SetDollars " + ControlName(control) + " " + std::to_string(coins));
  ShowCaption(control, FormatDollars(coins));
}

void RecordingCabinet::SetVisible(Control control, bool visible) {
  Trace("SetVisible " + ControlName(control) + " " + Flag(visible));
  controls_[Key(control)].visible = visible;
  log.push_back((visible ? "show " : "hide ") + ControlName(control));
}


void RecordingCabinet::SetEnabled(Control control, bool enabled) {
  Trace("SetEnabled " + ControlName(control) + " " + Flag(enabled));
  controls_[Key(control)].enabled = enabled;
  log.push_back((enabled ? "enable " : "disable ") + ControlName(control));
}

void RecordingCabinet::SetPicture(Control control, Picture picture) {
  Trace("SetPicture " + ControlName(control) + " " + PictureName(picture));
  controls_[Key(control)].picture = picture;
  log.push_back("picture " + ControlName(control) + "=" + PictureName(picture));
}

void RecordingCabinet::SetFocus(Control control) {
  Trace("SetFocus " + ControlName(control));
  focus = control;
  log.push_back("focus " + ControlName(control));
}

// Only the latest top of each reel is kept; the log holds every move in order.
void RecordingCabinet::MoveStrip(int reel, int32_t top) {
  Trace("MoveStrip " + std::to_string(reel) + " " + std::to_string(top));
  strips[reel] = top;
  log.push_back("strip " + std::to_string(reel) + "=" + std::to_string(top));
}

void RecordingCabinet::SetPlace(Control control, int32_t left, int32_t top) {
  Trace("SetPlace " + ControlName(control) + " " + std::to_string(left) + " " + std::to_string(top));
  controls_[Key(control)].place = std::make_pair(left, top);
  log.push_back("place " + ControlName(control) + "=" + std::to_string(left) + "," + std::to_string(top));
}

void RecordingCabinet::SetSegment(int segment, const Segment& geometry) {
  Trace("SetSegment " + std::to_string(segment) + " " + std::to_string(geometry.x1) + " " +
        std::to_string(geometry.y1) + " " + std::to_string(geometry.x2) + " " + std::to_string(geometry.y2) + " rgb " +
        std::to_string(geometry.colour.red) + " " + std::to_string(geometry.colour.green) + " " +
        std::to_string(geometry.colour.blue));
  segments[segment] = geometry;
  log.push_back("segment " + std::to_string(segment));
}

// Because timers are held in a set, turning a timer on twice leaves one entry, and TimerOn
// reflects only the last call.
void RecordingCabinet::SetTimer(Timer timer, bool enabled) {
  Trace("SetTimer " + std::string(TimerName(timer)) + " " + Flag(enabled));
  if (enabled)
    timers_.insert(timer);
  else
    timers_.erase(timer);
  log.push_back("timer " + std::string(TimerName(timer)) + (enabled ? " on" : " off"));
}

// Plays and stops go into the same list, so a test can check their order; a looping play carries
// the " loop" suffix.
void RecordingCabinet::PlaySound(Sound sound, bool loop) {
  const std::string name = SoundName(sound) + (loop ? " loop" : "");
  Trace("PlaySound " + name);
  sounds.push_back(name);
  log.push_back("play " + name);
}

void RecordingCabinet::StopSound() {
  Trace("StopSound");
  sounds.push_back("stop");
  log.push_back("stop sound");
}

// The onEvents hook lets a test run its own step at the moment the machine lets events through.
void RecordingCabinet::LetEventsThrough() {
  Trace("LetEventsThrough");
  log.push_back("events");
  if (onEvents) onEvents();
}

// The wait is added to a running total without any real delay, so tests stay fast and can still
// check how long the machine asked to pause.
void RecordingCabinet::Sleep(int milliseconds) {
  Trace("Sleep " + std::to_string(milliseconds));
  sleptMs += milliseconds;
  log.push_back("sleep " + std::to_string(milliseconds));
}

void RecordingCabinet::ShowMessage(std::string_view title, std::string_view text) {
  Trace("ShowMessage " + Quoted(title) + " " + Quoted(text));
  messages.push_back({std::string(title), std::string(text)});
  log.push_back("message " + std::string(title));
}

// A timer that is off is not ticked, and false is returned, so RollWinCounter stops once the
// machine turns the win counter timer off.
bool RecordingCabinet::Fire(Machine& machine, Timer timer) {
  if (!TimerOn(timer)) return false;
  Note("> Tick " + std::string(TimerName(timer)));
  machine.Tick(timer);
  return true;
}

// A prefix such as "play " picks out every play entry, in the order the calls were made.
std::vector<std::string> RecordingCabinet::Logged(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const auto& entry : log)
    if (entry.starts_with(prefix)) found.push_back(entry);
  return found;
}

}  // namespace varlo::testing
