// Every event of the machine that plays or stops a sound, one row each: the sounds the machine
// asks of its face when the event happens, in order ("stop" for StopSound).
#include <functional>
#include <initializer_list>
#include <optional>

#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

// A player with credit and enough play behind them that the return cap lets a trigger stand.
struct Scene {
  // Members are built in declaration order, so face and random exist before machine takes them,
  // and s can bind to the machine's state only after machine.
  RecordingCabinet face;
  ScriptedRandom random;
  Machine machine{face, random};
  MachineState& s = MachineDoor::State(machine);

  // Nine lines and a wager meter of 10000 give the play behind the player; reelspeed and winroll
  // are set to 1 for every row.
  Scene() {
    s.lines = 9;
    s.reelspeed = 1;
    s.winroll = 1;
    s.bank = 1000;
    s.wager = 10000;
  }
  // Fires the win counter until it turns itself off; the 10000-tick cap ends the loop even if it
  // never does.
  void Roll() {
    for (int tick = 0; tick < 10000 && face.TimerOn(Timer::Timerwincounter); ++tick)
      face.Fire(machine, Timer::Timerwincounter);
  }
  // Hearts on reels 1 and 2: the trigger spin, the first of four free spins.
  void StartFeature() {
    // Stop 1 of reel 1 and stop 9 of reel 2 each show a Heart in the top row.
    random.Stops({1, 9, 1, 1, 1});
    machine.PressPlay(1);
    Roll();
  }
  // The automatic press of the next free spin, reels 3 to 5 drawn, no Heart on them.
  void FreeSpin(std::initializer_list<int> stops = {1, 1, 1}) {
    // Only three stops are scripted because a free spin draws just reels 3 to 5; firing
    // Timerrespin makes the automatic press.
    random.Stops(stops);
    face.Fire(machine, Timer::Timerrespin);
    Roll();
  }
  void FinishFeature() {
    // The trigger spin and three more free spins, four free spins in all, the middle one on stops
    // 2, 2, 2.
    StartFeature();
    FreeSpin();
    FreeSpin({2, 2, 2});
    FreeSpin();
  }
  // A paid spin at `k` coins a line on these stops, kept if it wins.
  void PaidSpin(std::initializer_list<int> stops, int button = 1) {
    // Keep(1) lets any win stand; the button passed on to PressPlay is 4 in two of the rows.
    random.Stops(stops).Keep(1);
    machine.PressPlay(button);
  }
};

using Step = std::function<void(Scene&)>;
// A row runs setup, then event; spinwin and loopsound are checked only when a row gives them.
struct Row {
  const char* name;
  Step setup;
  Step event;
  std::vector<std::string> sounds;
  std::optional<int32_t> spinwin = std::nullopt;
  std::optional<int16_t> loopsound = std::nullopt;
};

// One reel animation sound and one stop click for each of the five reels, the sounds of every spin
// that stands.
const std::vector<std::string> kSpinWith = {"sound106", "sound107", "sound107", "sound107", "sound107", "sound107"};
// Appends the sounds a row expects after the reels stop, such as the win sound.
std::vector<std::string> Spin(std::initializer_list<std::string> after = {}) {
  std::vector<std::string> sounds = kSpinWith;
  sounds.insert(sounds.end(), after);
  return sounds;
}

void Nothing(Scene&) {}

class SoundTable : public ::testing::TestWithParam<Row> {};

TEST_P(SoundTable, EventPlaysItsSounds) {
  const Row& row = GetParam();
  Scene scene;
  row.setup(scene);
  // Clearing the log here keeps the setup's sounds out of the comparison, so a row lists only what
  // its event plays.
  scene.face.ClearLog();
  row.event(scene);
  EXPECT_EQ(scene.face.sounds, row.sounds);
  if (row.spinwin) {
    EXPECT_EQ(scene.s.spinwin, *row.spinwin);
  }
  if (row.loopsound) {
    EXPECT_EQ(scene.s.loopsound, *row.loopsound);
  }
  // Every scripted stop and keep draw must be used up, which also shows a refused bet draws
  // nothing.
  EXPECT_EQ(scene.random.Left(), 0u);
}

// Rows are named by their name field; the win rows sit either side of the sound bands, such as 20
// and 21, 45 and 46, and 450.
INSTANTIATE_TEST_SUITE_P(
    Events, SoundTable,
    ::testing::Values(
        Row{"CoinIn", Nothing, [](Scene& c) { c.machine.CoinIn(); }, {}},
        Row{"QuickCredit", Nothing, [](Scene& c) { c.machine.QuickCredit(); }, {"stop"}},
        Row{"QuickCreditStopsTheFeatureMusic", [](Scene& c) { c.StartFeature(); },
            [](Scene& c) { c.machine.QuickCredit(); }, {"stop"}},
        Row{"Collect", Nothing, [](Scene& c) { c.machine.Collect(); }, {"sound106"}},
        Row{"CollectDuringTheFeature", [](Scene& c) { c.StartFeature(); }, [](Scene& c) { c.machine.Collect(); }, {}},
        Row{"RefusedBet", [](Scene& c) { c.s.bank = 8; }, [](Scene& c) { c.machine.PressPlay(1); },
            {"sound106", "sound109"}},
        Row{"LosingSpin", Nothing, [](Scene& c) { c.random.Stops({1, 1, 21, 18, 1}).Keep(4), c.machine.PressPlay(1); },
            Spin(), 0},
        Row{"WithdrawnWinIsNeitherSeenNorHeard", Nothing,
            [](Scene& c) {
              // The first spin's win is withdrawn by a keep draw of 3 and the losing spin after it
              // stands, yet only one spin's sounds are heard and no win sound.
              c.random.Stops({1, 1, 10, 9, 10}).Keep(3).Stops({1, 1, 21, 18, 1}).Keep(4);
              c.machine.PressPlay(1);
            },
            Spin(), 0},
        Row{"WinOf2", Nothing, [](Scene& c) { c.PaidSpin({1, 1, 11, 1, 1}); }, Spin({"sound101"}), 2},
        Row{"WinOf20", Nothing, [](Scene& c) { c.PaidSpin({3, 5, 2, 1, 1}); }, Spin({"sound101"}), 20},
        Row{"WinOf21", Nothing, [](Scene& c) { c.PaidSpin({11, 19, 11, 3, 1}); }, Spin({"sound102"}), 21},
        Row{"WinOf45", Nothing, [](Scene& c) { c.PaidSpin({11, 1, 17, 1, 1}, 4); }, Spin({"sound102"}), 45},
        Row{"WinOf46", Nothing, [](Scene& c) { c.PaidSpin({12, 1, 7, 9, 1}); }, Spin({"sound111"}), 46},
        Row{"WinOf447", Nothing, [](Scene& c) { c.PaidSpin({12, 2, 9, 11, 16}); }, Spin({"sound111"}), 447},
        Row{"WinOf450", Nothing, [](Scene& c) { c.PaidSpin({3, 5, 2, 13, 1}, 4); }, Spin({"sound105"}), 450},
        Row{"TriggerSpinStartsTheMusicWithoutAWinSound", Nothing, [](Scene& c) { c.StartFeature(); },
            Spin({"sound108 loop"}), 18, 1},
        Row{"FreeSpinRunsUnderTheMusic", [](Scene& c) { c.StartFeature(); }, [](Scene& c) { c.FreeSpin(); }, {},
            18, 1},
        Row{"LastFreeSpinLeavesTheMusicOn", [](Scene& c) { c.StartFeature(), c.FreeSpin(), c.FreeSpin({2, 2, 2}); },
            [](Scene& c) { c.FreeSpin(); }, {}, 18, 1},
        Row{"TakeWin", [](Scene& c) { c.FinishFeature(); }, [](Scene& c) { c.machine.TakeWin(); }, {"sound102"}},
        Row{"PaidSpinAfterTheFeatureCutsTheMusic", [](Scene& c) { c.FinishFeature(), c.machine.TakeWin(); },
            [](Scene& c) { c.random.Stops({1, 1, 21, 18, 1}).Keep(4), c.machine.PressPlay(1); }, Spin(), 0, 0}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing
