#include "tests/support/recording_cabinet.h"

#include "core/machine.h"

namespace varlo::testing {

namespace {
std::pair<Widget, int16_t> Key(Control c) { return {c.widget, c.index}; }
}  // namespace

RecordingCabinet::RecordingCabinet() {
  for (Widget w : {Widget::takewin, Widget::SSPanel1, Widget::pandouble, Widget::lblsuit, Widget::gamblewin,
                   Widget::gamblelose})
    controls_[{w, 0}].visible = false;
  for (int n = 1; n <= 15; ++n) controls_[Key(Flasher(n))].visible = false;
  for (int n = 1; n <= 6; ++n) controls_[Key(Lineflash(n))].visible = false;
  for (int n = 1; n <= 5; ++n) controls_[{Widget::historypic, static_cast<int16_t>(n)}].visible = false;
}

const ControlState& RecordingCabinet::operator[](Control control) const { return controls_[Key(control)]; }

void RecordingCabinet::SetCaption(Control control, std::string_view text) {
  controls_[Key(control)].caption = text;
  log.push_back("caption " + ControlName(control) + "=" + std::string(text));
}

void RecordingCabinet::SetVisible(Control control, bool visible) {
  controls_[Key(control)].visible = visible;
  log.push_back((visible ? "show " : "hide ") + ControlName(control));
}


void RecordingCabinet::SetEnabled(Control control, bool enabled) {
  controls_[Key(control)].enabled = enabled;
  log.push_back((enabled ? "enable " : "disable ") + ControlName(control));
}

void RecordingCabinet::SetPicture(Control control, Picture picture) {
  controls_[Key(control)].picture = picture;
  log.push_back("picture " + ControlName(control) + "=" + PictureName(picture));
}

void RecordingCabinet::SetFocus(Control control) {
  focus = control;
  log.push_back("focus " + ControlName(control));
}

void RecordingCabinet::MoveStrip(int reel, int32_t top) {
  strips[reel] = top;
  log.push_back("strip " + std::to_string(reel) + "=" + std::to_string(top));
}

void RecordingCabinet::SetPlace(Control control, int32_t left, int32_t top) {
  controls_[Key(control)].place = std::make_pair(left, top);
  log.push_back("place " + ControlName(control) + "=" + std::to_string(left) + "," + std::to_string(top));
}

void RecordingCabinet::SetSegment(int segment, const Segment& geometry) {
  segments[segment] = geometry;
  log.push_back("segment " + std::to_string(segment));
}

void RecordingCabinet::SetTimer(Timer timer, bool enabled) {
  if (enabled)
    timers_.insert(timer);
  else
    timers_.erase(timer);
  log.push_back("timer " + std::string(TimerName(timer)) + (enabled ? " on" : " off"));
}

void RecordingCabinet::PlaySound(Sound sound, bool loop) {
  const std::string name = SoundName(sound) + (loop ? " loop" : "");
  sounds.push_back(name);
  log.push_back("play " + name);
}

void RecordingCabinet::StopSound() {
  sounds.push_back("stop");
  log.push_back("stop sound");
}

void RecordingCabinet::LetEventsThrough() {
  log.push_back("events");
  if (onEvents) onEvents();
}

void RecordingCabinet::Sleep(int milliseconds) {
  sleptMs += milliseconds;
  log.push_back("sleep " + std::to_string(milliseconds));
}

void RecordingCabinet::ShowMessage(std::string_view title, std::string_view text) {
  messages.push_back({std::string(title), std::string(text)});
  log.push_back("message " + std::string(title));
}

bool RecordingCabinet::Fire(Machine& machine, Timer timer) {
  if (!TimerOn(timer)) return false;
  machine.Tick(timer);
  return true;
}

std::vector<std::string> RecordingCabinet::Logged(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const auto& entry : log)
    if (entry.starts_with(prefix)) found.push_back(entry);
  return found;
}

}  // namespace varlo::testing
