// A machine on a recording face with a scripted random source, nine lines
// played at the fastest reel speed, as a fresh player finds it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/machine.h"
#include "tests/support/machine_door.h"
#include "tests/support/recording_cabinet.h"
#include "tests/support/scripted_random.h"

namespace varlo::testing {

class MachineFixture : public ::testing::Test {
 protected:
  MachineFixture() {
    machine.StartUp();
    s.winroll = 1;
    face.ClearLog();
  }
  // A test that scripted draws it never made did not play what it meant to.
  void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left unused"; }

  // Shows these symbols on `line` of the five reels and nothing on the other
  // lines: a Heart counts on no line.
  void PutLine(int line, std::initializer_list<Symbol> symbols) {
    for (auto& reel : s.linesymbols.items) reel.Fill(Symbol::Heart);
    int reel = 1;
    for (Symbol symbol : symbols) s.linesymbols[reel++][line] = symbol;
  }

  // Rolls the win counter to its end; returns the win captions it showed.
  std::vector<std::string> RollWinCounter() {
    std::vector<std::string> shown;
    for (int tick = 0; tick < 10000 && face.TimerOn(Timer::Timerwincounter); ++tick) {
      face.Fire(machine, Timer::Timerwincounter);
      shown.push_back(face.Caption({Widget::LABWIN}));
    }
    return shown;
  }

  RecordingCabinet face;
  ScriptedRandom random;
  Machine machine{face, random};
  MachineState& s = MachineDoor::State(machine);
};

}  // namespace varlo::testing
