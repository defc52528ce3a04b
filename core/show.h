// The show: the one holder of the machine's face. The machine tells it what
// happened (a spin charged, the reels stopping, an outcome, a meter, a message)
// and the show turns that into the face's ordered steps and event points. Only
// the show calls a Cabinet step; a second face, or the same face in another
// language, plugs in below it and leaves the rules alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/cabinet.h"

namespace varlo {

class Show {
 public:
  explicit Show(Cabinet& face) : face_(face), shows_(face.ShowsAnything()) {}

  // False for a face that shows nothing: the steps that only animate or clear
  // the display are then left out.
  bool showsAnything() const { return shows_; }

  // Event points, clocks, sounds and messages, in the order the rules reach them.
  void LetEventsThrough() { face_.LetEventsThrough(); }
  void Sleep(int milliseconds) { face_.Sleep(milliseconds); }
  void Clock(Timer timer, bool on) { face_.SetTimer(timer, on); }
  void Play(Sound sound, bool loop = false) { face_.PlaySound(sound, loop); }
  void Silence() { face_.StopSound(); }
  void Message(std::string_view title, std::string_view text) { face_.ShowMessage(title, text); }

 private:
  Cabinet& face_;
  bool shows_;
};

}  // namespace varlo
