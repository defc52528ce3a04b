// A machine on a recording face with a scripted random source, nine lines
// played at the fastest reel speed, as a fresh player finds it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/machine.h"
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

  // Fills the symbol window as five stopped reels showing these symbols on
  // `line` would, nothing else in view.
  void PutLine(int line, std::initializer_list<Symbol> symbols) {
    int reel = 1;
    for (Symbol symbol : symbols) {
      const int16_t code = kReelCode[static_cast<size_t>(reel - 1)];
      if (symbol == Symbol::Wild)
        for (auto& row : s.symbolwindow) row[line] = static_cast<int16_t>(row[line] + code);
      else if (IsLineSymbol(symbol))
        s.symbolwindow[static_cast<size_t>(LineSymbolRow(symbol))][line] += code;
      ++reel;
    }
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
  MachineState& s = machine.state();
};

}  // namespace varlo::testing
