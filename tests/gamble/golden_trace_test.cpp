// Whole sessions played through the machine and its double-up, each step the
// face was asked to take written down in order and compared with the trace
// stored for that session in tests/gamble/golden/<session>.trace. A change in
// what the face shows, in what order, or with what sound shows up here as the
// first line that differs.
//
// The traces are written by this test. After a change that is meant to alter
// the face, rewrite them and read the difference before committing it:
//   VARLO_WRITE_GOLDEN=1 ctest --test-dir build -R GoldenTrace
//
// Every draw comes from the scripted source and every timer tick is fired by
// the session itself, so a trace holds no time and no address: the same code
// writes the same lines on any machine. Lines starting with "> " are the
// session's own commands and ticks; "= " lines are the meters it ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/cards.h"
#include "tests/support/machine_door.h"
#include "tests/support/recording_cabinet.h"
#include "tests/support/scripted_random.h"

namespace varlo::testing {
namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(VARLO_SOURCE_DIR) / "tests/gamble/golden";

// One player's session, from the machine's start-up on.
class GoldenSession {
 public:
  GoldenSession() { face.tracing = true; }

  // The machine comes up on a stored player's meters.
  void Start(int32_t bank, int32_t wager = 0) {
    s.bank = s.amountinvested = bank;
    s.wager = wager;
    s.winroll = 1;
    s.currentplayer = "Golden";
    Do("StartUp", [&] { machine.StartUp(); });
  }

  // A command, named in the trace above the steps it took.
  void Do(const std::string& name, const std::function<void()>& command) {
    face.Note("> " + name);
    command();
  }

  // Ticks of the win line, Heart and Wild displays, in that order, while they run.
  void Displays(int ticks) {
    for (int tick = 0; tick < ticks; ++tick)
      for (Timer timer : {Timer::Timer1, Timer::Timer2, Timer::Timer4}) face.Fire(machine, timer);
  }

  void RollWinCounter() {
    for (int tick = 0; tick < 10000 && face.TimerOn(Timer::Timerwincounter); ++tick)
      face.Fire(machine, Timer::Timerwincounter);
  }

  // A round's aftermath as the player watches it: the win counted, the win lines shown a while.
  void Watch() {
    RollWinCounter();
    Displays(3);
  }

  // The free spins played by their clock until the feature's win waits to be taken.
  void PlayFreeSpins(int spins) {
    for (int spin = 0; spin < spins; ++spin) {
      Displays(2);
      RollWinCounter();
      ASSERT_TRUE(face.TimerOn(Timer::Timerrespin)) << "free spin " << spin;
      face.Fire(machine, Timer::Timerrespin);
    }
  }

  void Meters(const std::string& title, const MachineState& m) {
    face.Note("= " + title + " bank " + std::to_string(m.bank) + " wager " + std::to_string(m.wager) + " total " +
              std::to_string(m.total) + " games " + std::to_string(m.games) + " invested " +
              std::to_string(m.amountinvested) + " featuretotal " + std::to_string(m.featuretotal) + " atrisk " +
              std::to_string(m.atrisk));
  }

  // The game ends here, however the player or the desktop ends it: a stake at
  // risk goes home as if taken, and the player leaves with the feature's win
  // not yet taken.
  void Leave() {
    Do("Gamble::Take (ending)", [&] { machine.TakeGamble(); });
    Meters("Leaving", machine.Leaving());
  }

  // The next card drawn: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
  void Card(int card) { random.Value(ScriptedRandom::Outcome(card, kCards)); }
  void Opened(MenuWindow window, const char* name) {
    face.Note("> OpenMenuWindow " + std::string(name));
    face.Note(std::string("= ") + (machine.OpenMenuWindow(window) ? "opened" : "refused"));
  }

  RecordingCabinet face;
  ScriptedRandom random;
  Machine machine{face, random};
  MachineState& s = MachineDoor::State(machine);
};

// Stops that win nothing on nine lines; stops whose line pays 5 for each coin a line.
constexpr std::initializer_list<int> kLosingStops = {1, 1, 21, 18, 1};
constexpr std::initializer_list<int> kWinningStops = {1, 1, 10, 9, 10};

// A Heart trigger, three free spins, a retrigger on the fourth and three more
// (the Heart feature's own test plays the same reels).
void ScriptFeatureWithRetrigger(ScriptedRandom& random) {
  random.Stops({1, 9, 1, 1, 1});
  random.Stops({1, 1, 1}).Stops({2, 2, 2});
  random.Stops({3, 5, 10});
  random.Stops({1, 1}).Stops({2, 2}).Stops({4, 4});
}

struct GoldenCase {
  const char* name;
  std::function<void(GoldenSession&)> play;
  friend void PrintTo(const GoldenCase& row, std::ostream* out) { *out << row.name; }
};

const GoldenCase kGoldenSessions[] = {
    {"loss",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kLosingStops).Keep(4);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.Watch();
     }},
    {"win",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 2", [&] { g.machine.PressPlay(2); });
       g.Watch();
     }},
    {"withdrawn_win",
     [](GoldenSession& g) {
       g.Start(500);
       // The keep draw of 5 withdraws the win; the losing replacement stands.
       g.random.Stops(kWinningStops).Keep(5).Stops(kLosingStops).Keep(1);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.Watch();
     }},
    {"feature_retrigger_take_win",
     [](GoldenSession& g) {
       // Enough played behind the player for the return cap to let the trigger stand.
       g.Start(500, 10000);
       ScriptFeatureWithRetrigger(g.random);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.PlayFreeSpins(6);
       g.Watch();
       g.Do("TakeWin", [&] { g.machine.TakeWin(); });
       g.Watch();
     }},
    {"gamble_won_taken",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 5", [&] { g.machine.PressPlay(5); });
       g.Watch();
       g.Do("Gamble::Enter", [&] { g.machine.EnterGamble(); });
       g.Card(2);
       g.Do("Gamble::GuessBlack", [&] { g.machine.Guess(GambleGuess::Black); });
       g.Card(3);
       g.Do("Gamble::GuessSuit 3", [&] { g.machine.Guess(GambleGuess::Diamonds); });
       g.Do("Gamble::Take", [&] { g.machine.TakeGamble(); });
     }},
    {"gamble_lost",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 5", [&] { g.machine.PressPlay(5); });
       g.Watch();
       g.Do("Gamble::Enter", [&] { g.machine.EnterGamble(); });
       g.Card(1);
       g.Do("Gamble::GuessBlack", [&] { g.machine.Guess(GambleGuess::Black); });
     }},
    {"collect_and_options_in_round",
     [](GoldenSession& g) {
       g.Start(500);
       // A winning round with the menu used at its event points: the options
       // window is turned away, the collect takes the credit with the win paid.
       int point = 0;
       g.face.onEvents = [&] {
         ++point;
         if (point == 2) g.Opened(MenuWindow::Options, "Options");
         if (point == 5) g.Do("Collect", [&] { g.machine.Collect(); });
       };
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.Watch();
       // A round whose credit is collected before its charge: nothing is charged, nothing paid.
       g.Do("CoinIn", [&] { g.machine.CoinIn(); });
       point = 0;
       g.face.onEvents = [&] {
         if (++point == 1) g.Do("Collect", [&] { g.machine.Collect(); });
       };
       g.random.Stops(kWinningStops);  // its spin is voided before any keep draw
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.face.onEvents = nullptr;
       g.Watch();
       // Between rounds the options window opens.
       g.Opened(MenuWindow::Options, "Options");
       g.Do("CloseMenuWindow", [&] { g.machine.CloseMenuWindow(); });
     }},
    {"quick_credit",
     [](GoldenSession& g) {
       g.Start(0);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.Do("QuickCredit", [&] { g.machine.QuickCredit(); });
       g.random.Stops(kLosingStops).Keep(4);
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.Watch();
       // Up to the limit, where it is refused with a message.
       for (int more = 0; more < 20 && g.face.messages.empty(); ++more)
         g.Do("QuickCredit", [&] { g.machine.QuickCredit(); });
     }},
    {"leaving_between_rounds",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 2", [&] { g.machine.PressPlay(2); });
       g.Watch();
       g.Leave();
     }},
    {"leaving_in_feature",
     [](GoldenSession& g) {
       g.Start(500, 10000);
       g.random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1});
       g.Do("PressPlay 1", [&] { g.machine.PressPlay(1); });
       g.PlayFreeSpins(1);
       g.RollWinCounter();
       g.Leave();
     }},
    {"leaving_in_gamble",
     [](GoldenSession& g) {
       g.Start(500);
       g.random.Stops(kWinningStops).Keep(1);
       g.Do("PressPlay 5", [&] { g.machine.PressPlay(5); });
       g.Watch();
       g.Do("Gamble::Enter", [&] { g.machine.EnterGamble(); });
       g.Card(4);
       g.Do("Gamble::GuessBlack", [&] { g.machine.Guess(GambleGuess::Black); });
       g.Leave();
     }},
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GoldenTrace : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTrace, MatchesTheStoredTrace) {
  GoldenSession session;
  GetParam().play(session);
  session.Meters("End", session.machine.state());
  ASSERT_EQ(session.random.Left(), 0u) << "scripted draws left unused: the session did not play what it meant to";
  ASSERT_EQ(session.random.Overdrawn(), 0) << "the session drew past its script";
  const std::vector<std::string>& played = session.face.trace;

  const std::filesystem::path file = kGoldenFolder / (std::string(GetParam().name) + ".trace");
  if (const char* write = std::getenv("VARLO_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
    std::filesystem::create_directories(kGoldenFolder);
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& line : played) out << line << '\n';
    ASSERT_TRUE(out.flush()) << "could not write " << file;
    std::cout << "wrote " << file << " (" << played.size() << " lines)\n";
    return;
  }

  ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing; VARLO_WRITE_GOLDEN=1 writes it";
  const std::vector<std::string> stored = ReadLines(file);
  for (size_t i = 0; i < std::min(stored.size(), played.size()); ++i) {
    if (stored[i] != played[i]) {
      FAIL() << file.filename().string() << ":" << i + 1 << ": the face's steps differ from the stored trace\n"
             << "  stored: " << stored[i] << "\n"
             << "  played: " << played[i];
    }
  }
  ASSERT_EQ(played.size(), stored.size())
      << file.filename().string() << ":" << std::min(stored.size(), played.size()) + 1 << ": "
      << (played.size() > stored.size() ? "the session takes steps past the stored trace's end, from: " + played[stored.size()]
                                        : "the session stops before the stored trace does, which goes on: " +
                                              stored[played.size()]);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenTrace, ::testing::ValuesIn(kGoldenSessions),
                         [](const ::testing::TestParamInfo<GoldenCase>& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
