// Every way the player or the desktop ends a running game, as rows for a
// table of program tests: the close box, "exit", SIGTERM and SIGKILL.
#pragma once

#include <signal.h>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "presentation/main_window.h"
#include "tests/shell/game_process.h"
#include "tests/shell/player.h"
#include "tests/shell/x_session.h"

namespace varlo::testing {

struct Ending {
  const char* name;
  std::function<void(const XSession&, GameProcess&, const Player&, unsigned long window)> end;
  // Whether the game ends by itself, saving as it goes. SIGKILL gives it no say: what was
  // played is on the disk already, and the display guard still gives the screen back.
  bool clean;
  friend void PrintTo(const Ending& row, std::ostream* out) { *out << row.name; }
};

inline auto EveryEnding() {
  return ::testing::Values(
      Ending{"CloseBox", [](const XSession& screen, GameProcess&, const Player&, unsigned long window) {
               screen.AskToClose(window);
             }, true},
      Ending{"ExitMenu", [](const XSession&, GameProcess&, const Player& player, unsigned long) {
               player.Choose(Widget::mnuexit);
             }, true},
      Ending{"Terminated", [](const XSession&, GameProcess& game, const Player&, unsigned long) {
               game.Signal(SIGTERM);
             }, true},
      Ending{"Killed", [](const XSession&, GameProcess& game, const Player&, unsigned long) {
               game.Signal(SIGKILL);
             }, false});
}

}  // namespace varlo::testing
