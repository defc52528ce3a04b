// A process that gives the screen back when the game dies before it could.
#pragma once

#include <string>

#include "display/randr_screen.h"

namespace varlo {

// Started at the first change of mode, it holds its own X connection and one end of a
// socket; the game holds the other end. When the socket closes (the game ended, however it
// ended) before the game said the screen is back, the guard puts back the setting it was
// given and takes the game's modes off the outputs. It ignores the signals that end the
// game and leaves the game's session, so a Ctrl+C or a hang-up does not take it along.
class DisplayGuard {
 public:
  DisplayGuard() = default;
  // Hangs up on the guard: if StandDown was not called, it now gives the screen back.
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

  // False when the guard cannot be started; the game then goes on without one.
  bool Start(Display* game, const ScreenSetting& original);
  // Tells the guard about a mode the game put on an output, before the game uses it.
  void Added(const AddedMode& mode);
  // The game has given the screen back itself; the guard ends without touching it.
  void StandDown();

 private:
  // One guard; its socket, or -1 when it could not be started or did not answer in time.
  static int StartOnce(const std::string& displayName, const ScreenSetting& original);

  int socket_ = -1;
};

}  // namespace varlo
