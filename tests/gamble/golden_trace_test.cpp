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
#include <set>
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

// The lines of a trace that show the game itself: the reels' every move and the gamble's cards.
std::vector<std::string> DisplaySteps(const std::vector<std::string>& trace) {
  std::vector<std::string> steps;
  for (const std::string& line : trace)
    if (line.starts_with("MoveStrip ") || line.starts_with("SetPicture piccardholder ")) steps.push_back(line);
  return steps;
}

struct GameKeeper final : GameListener {
  void GameRecorded(const GameRecord& game) override { games.push_back(game); }
  std::vector<GameRecord> games;
};

class GameRecalled : public ::testing::TestWithParam<GoldenCase> {};

const std::set<Widget> kButtons = {Widget::play,   Widget::payline, Widget::COINSIN,   Widget::doublebutton,
                                   Widget::takewin, Widget::betred, Widget::betblack, Widget::cancelbet,
                                   Widget::suitbet};

// Each game of each session shown again: the reels and cards as they were played, and afterwards the
// machine, its face, its clocks and its random source exactly as before.
TEST_P(GameRecalled, ShowsTheGameAsPlayedAndLeavesEverythingAsItWas) {
  GoldenSession session;
  GameKeeper keeper;
  session.machine.Listen(&keeper);
  GetParam().play(session);
  const Phase phase = session.machine.phase();
  // A win still on offer keeps its game open; letting it go ends the game, as a new spin would.
  if (phase == Phase::Idle) session.machine.WithdrawGambleOffer();
  if (phase != Phase::Idle) {
    // Money in play: no recall, and nothing shown.
    GameRecord past;
    past.number = 1;
    past.spins.resize(1);
    const size_t steps = session.face.trace.size();
    EXPECT_FALSE(session.machine.Recall(past));
    EXPECT_EQ(session.face.trace.size(), steps);
    return;
  }
  ASSERT_FALSE(keeper.games.empty());
  const std::vector<std::string> played = DisplaySteps(session.face.trace);
  RecordingCabinet& face = session.face;
  const auto controls = face.controls();
  const auto focus = face.focus;
  const auto segments = face.segments;
  const auto strips = face.strips;
  const auto timers = face.timers();
  const MachineState state = session.machine.state();
  const size_t left = session.random.Left();

  std::vector<std::string> recalled;
  for (const GameRecord& game : keeper.games) {
    face.trace.clear();
    bool noticeShown = false;
    face.onEvents = [&] {
      noticeShown = noticeShown || (face.Visible({Widget::recallnotice}) &&
                                    face.Caption({Widget::recallnotice}).find("GAME " + std::to_string(game.number)) !=
                                        std::string::npos);
      EXPECT_EQ(session.machine.phase(), Phase::Recall);
      // Nothing that plays, gambles or moves credit takes a press meanwhile: every button the
      // face has been told of is dark (the others stand as built, in panels not shown).
      for (const auto& [key, now] : face.controls()) {
        if (kButtons.contains(key.first)) {
          EXPECT_FALSE(now.enabled) << ControlName({key.first, key.second});
        }
      }
    };
    ASSERT_TRUE(session.machine.Recall(game)) << "game " << game.number;
    face.onEvents = nullptr;
    EXPECT_TRUE(noticeShown) << "game " << game.number;
    // The recall's own steps end where it falls silent and the face is painted back.
    const auto silence = std::find(face.trace.rbegin(), face.trace.rend(), "StopSound");
    ASSERT_NE(silence, face.trace.rend());
    const std::vector<std::string> steps =
        DisplaySteps(std::vector<std::string>(face.trace.begin(), silence.base() - 1));
    recalled.insert(recalled.end(), steps.begin(), steps.end());

    EXPECT_EQ(session.machine.phase(), Phase::Idle);
    EXPECT_TRUE(session.machine.state() == state) << "game " << game.number;
    EXPECT_EQ(session.random.Left(), left);
    EXPECT_EQ(session.random.Overdrawn(), 0);
    EXPECT_EQ(face.timers(), timers);
    EXPECT_EQ(face.focus, focus);
    EXPECT_EQ(face.segments, segments);
    EXPECT_EQ(face.strips, strips);
    for (const auto& [key, was] : controls)
      EXPECT_TRUE(face.controls().at(key) == was) << "game " << game.number << ": " << ControlName({key.first, key.second});
    // What the session never showed is left at rest: hidden, or inside the gamble's hidden panel.
    const std::set<Widget> panel = {Widget::suitbet, Widget::betred, Widget::betblack, Widget::cancelbet,
                                    Widget::piccardholder, Widget::risklab, Widget::lblblackred, Widget::lblsuit,
                                    Widget::historypic};
    for (const auto& [key, now] : face.controls()) {
      if (controls.contains(key) || !now.visible) continue;
      EXPECT_TRUE(panel.contains(key.first) && !face.Visible({Widget::pandouble}))
          << ControlName({key.first, key.second}) << " left showing";
    }
  }
  const auto [at, _] = std::ranges::mismatch(recalled, played);
  EXPECT_TRUE(recalled == played) << "recalled " << recalled.size() << " display steps, played " << played.size()
                                  << "; they part at " << (at - recalled.begin()) << ": "
                                  << (at != recalled.end() ? *at : std::string("(end)"));
}

// A key or click at any event point ends the recall there, and the face comes back whole all the same.
TEST(GameRecalledEarly, EndsAtTheEventPointAskedAndPaintsTheFaceBack) {
  const GoldenCase& gambled = *std::ranges::find_if(kGoldenSessions, [](const GoldenCase& row) {
    return std::string(row.name) == "gamble_won_taken";
  });
  for (int endAt : {1, 5, 40}) {
    GoldenSession session;
    GameKeeper keeper;
    session.machine.Listen(&keeper);
    gambled.play(session);
    session.machine.WithdrawGambleOffer();
    ASSERT_FALSE(keeper.games.empty());
    const auto controls = session.face.controls();
    const auto strips = session.face.strips;
    const MachineState state = session.machine.state();
    int points = 0;
    session.face.trace.clear();
    session.face.onEvents = [&] {
      if (++points == endAt) session.machine.EndRecall();
    };
    ASSERT_TRUE(session.machine.Recall(keeper.games.back()));
    session.face.onEvents = nullptr;
    // It went no further than the next event point.
    EXPECT_LE(points, endAt + 1) << "ended at " << endAt;
    EXPECT_TRUE(session.machine.state() == state);
    EXPECT_EQ(session.face.strips, strips);
    for (const auto& [key, was] : controls)
      EXPECT_TRUE(session.face.controls().at(key) == was) << "ended at " << endAt << ": " << ControlName({key.first, key.second});
    EXPECT_EQ(session.machine.phase(), Phase::Idle);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, GameRecalled, ::testing::ValuesIn(kGoldenSessions),
                         [](const ::testing::TestParamInfo<GoldenCase>& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
