// A process that gives the screen back when the game dies before it could.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/randr_screen.h"

namespace varlo {

// Started at the first change of mode, the guard program holds its own X connection and one
// end of a socket; the game holds the other end. When the socket closes (the game ended,
// however it ended) before the game said the screen is back, the guard puts back the setting
// it was given and takes the game's modes off the outputs. It ignores the signals that end the
// game and leaves the game's session, so a Ctrl+C or a hang-up does not take it along.
class DisplayGuard {
 public:
  // `program` is the guard program's path.
  explicit DisplayGuard(std::string program) : program_(std::move(program)) {}
  // Hangs up on the guard: if StandDown was not called, it now gives the screen back.
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

  // Starts the guard program and returns at once: the guard holds its end of the socket, and
  // the setting in it, from then on, and takes the screen back even if the game dies before the
  // guard has its own connection. A thread of the game's waits for the guard to say it holds
  // one, and starts another, told everything the first was, when it does not. False when the
  // program could not be started; the game then goes on without a guard, and says so once.
  bool Start(Display* game, const ScreenSetting& original);
  // Tells the guard about a mode the game put on an output, before the game uses it.
  void Added(const AddedMode& mode);
  // The game has given the screen back itself; the guard ends without touching it.
  void StandDown();

 private:
  // A guard just started: the game's end of its socket, and the pipe its pid comes back on.
  struct Started {
    int socket = -1;
    int pidPipe = -1;
    pid_t starter = -1;  // the program's first process, which ends once the guard is forked
  };
  // Errors, as errno values, leave `socket` at -1.
  static Started Spawn(const std::string& program, const std::string& displayName, const ScreenSetting& original,
                       int& error);
  // Whether the guard says it holds its own connection in time; one that does not answer is
  // stopped. Closes everything but the socket.
  static bool Answers(const Started& started);
  // Waits until the guard has answered, or every attempt has failed.
  void Settle();

  const std::string program_;
  std::mutex lock_;
  int socket_ = -1;  // -1 when no guard could be started
  std::vector<AddedMode> added_;
  std::thread waiter_;
};

}  // namespace varlo
