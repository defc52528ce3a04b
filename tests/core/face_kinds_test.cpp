// What each kind of face is told: a face that shows something hears everything;
// one that shows nothing is told no display step but still hears the clocks,
// sounds and event points (a soak's player acts at them); one that hears
// nothing either is told nothing at all. The rules play the same on all four.
#include <gtest/gtest.h>

#include "core/machine.h"
#include "core/quiet_cabinet.h"
#include "core/random_source.h"
#include "tests/support/machine_door.h"

namespace varlo::testing {
namespace {

class CountingFace final : public QuietCabinet {
 public:
  CountingFace(bool shows, bool hears) : shows_(shows), hears_(hears) {}
  bool ShowsAnything() const override { return shows_; }
  bool HearsAnything() const override { return hears_; }

  void SetCaption(Control, std::string_view) override { ++shown; }
  void SetCoins(Control, int64_t) override { ++shown; }
  void SetDollars(Control, int64_t) override { ++shown; }
  void SetVisible(Control, bool) override { ++shown; }
  void SetEnabled(Control, bool) override { ++shown; }
  void SetPicture(Control, Picture) override { ++shown; }
  void SetFocus(Control) override { ++shown; }
  void MoveStrip(int, int32_t) override { ++shown; }
  void SetPlace(Control, int32_t, int32_t) override { ++shown; }
  void SetSegment(int, const Segment&) override { ++shown; }
  void SetTimer(Timer, bool) override { ++clocks; }
  void PlaySound(Sound, bool) override { ++heard; }
  void StopSound() override { ++heard; }
  void LetEventsThrough() override { ++events; }
  void Sleep(int) override { ++heard; }
  void ShowMessage(std::string_view, std::string_view) override { ++heard; }

  int shown = 0, clocks = 0, heard = 0, events = 0;

 private:
  bool shows_, hears_;
};

// Coins in, paid spins until a feature has been played out and its win taken,
// every win gambled once on red, and coins out.
MachineState PlaySession(Machine& machine) {
  const MachineState& s = machine.state();
  machine.StartUp();
  machine.QuickCredit();
  machine.PressPayline(5);
  int features = 0;
  for (int spin = 0; spin < 3000 && features < 2; ++spin) {
    machine.PressPlay(1);
    if (s.freespins > 0) {
      ++features;
      while (s.freespinsplayed < s.freespins) machine.Tick(Timer::Timerrespin);
      machine.TakeWin();
    }
    if (s.gambleoffer) {
      machine.EnterGamble();
      if (s.gambling) machine.Guess(GambleGuess::Red);
      if (s.gambling) machine.TakeGamble();
    }
  }
  EXPECT_EQ(features, 2) << "the session never played its features";
  machine.Collect();
  return s;
}

struct FaceKind {
  const char* name;
  bool shows, hears;
  bool toldDisplay, toldClocks;
};

class FaceKinds : public ::testing::TestWithParam<FaceKind> {};

TEST_P(FaceKinds, AreToldWhatTheyTakeAndPlayTheSameGame) {
  CountingFace reference(true, true);
  SeededRandom referenceRandom(2027);
  Machine referenceMachine(reference, referenceRandom);
  const MachineState played = PlaySession(referenceMachine);

  CountingFace face(GetParam().shows, GetParam().hears);
  SeededRandom random(2027);
  Machine machine(face, random);
  EXPECT_EQ(PlaySession(machine), played);

  EXPECT_EQ(face.shown > 0, GetParam().toldDisplay) << face.shown;
  EXPECT_EQ(face.clocks > 0, GetParam().toldClocks) << face.clocks;
  EXPECT_EQ(face.events > 0, GetParam().toldClocks) << face.events;
  EXPECT_EQ(face.heard > 0, GetParam().toldClocks) << face.heard;
}

INSTANTIATE_TEST_SUITE_P(All, FaceKinds,
                         ::testing::Values(FaceKind{"Shows", true, true, true, true},
                                           FaceKind{"ShowsWhateverItSaysOfHearing", true, false, true, true},
                                           FaceKind{"HearsOnly", false, true, false, true},
                                           FaceKind{"TakesNothing", false, false, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing
