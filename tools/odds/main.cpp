// varlo-odds: the machine's true odds. `exact` counts the full cycle of the
// unregulated machine; `simulate` plays the regulated machine as players meet it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/odds/odds_report.h"
#include "tools/odds/par_sheet.h"
#include "tools/odds/return_plot.h"
#include "tools/odds/simulation.h"
#include "tools/odds/work_pool.h"

namespace {

using namespace varlo::odds;

// The meters are 32-bit: a player's wager must stay well inside them.
constexpr double kLargestPlayerWager = 1e9;

struct Common {
  int threads = DefaultThreads();
  bool json = false;
};

void AddCommon(CLI::App* command, Common& common) {
  command->add_option("-t,--threads", common.threads, "worker threads (default: every core)")->check(CLI::Range(1, 256));
  command->add_flag("--json", common.json, "print the figures as JSON");
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<LineCountFigures> AllFigures(const ParSheet& sheet) {
  std::vector<LineCountFigures> figures;
  for (const LineCountTally& tally : sheet.byLines) figures.push_back(Figures(sheet, tally));
  return figures;
}

int RunExact(const Common& common, std::vector<int> lines, int largest) {
  const auto start = std::chrono::steady_clock::now();
  ExactOptions options;
  options.lineCounts = std::move(lines);
  options.threads = common.threads;
  options.largest = largest;
  ProgressBar bar("Counting the cycle", options.choice.Combinations());
  options.progress = &bar;
  const ParSheet sheet = CountCycle(options);
  const auto figures = AllFigures(sheet);
  const double seconds = Seconds(start);
  if (common.json) {
    auto out = ParSheetJson(sheet, figures);
    out["seconds"] = seconds;
    out["threads"] = common.threads;
    std::cout << out.dump(2) << "\n";
  } else {
    std::cout << ParSheetText(sheet, figures) << "\nCounted in " << std::fixed << std::setprecision(2) << seconds
              << " s on " << common.threads << " thread" << (common.threads > 1 ? "s" : "") << ".\n";
  }
  return 0;
}

struct SimulateArgs {
  int lines = 9, bet = 1;
  double spins = 2e7, playerSpins = 1e6, precision = 0;
  uint64_t seed = 1;
  bool unregulated = false, noExact = false;
  std::string plot;
  int plotPlayers = 6;
  std::string gamble = "never";
  int gambleWins = 1;
};

GamblePolicy Policy(const SimulateArgs& args) {
  GamblePolicy policy;
  if (args.gamble == "colour") policy.guess = GamblePolicy::Guess::Colour;
  if (args.gamble == "suit") policy.guess = GamblePolicy::Guess::Suit;
  policy.wins = args.gambleWins;
  return policy;
}

int RunSimulate(const Common& common, const SimulateArgs& args) {
  if (args.playerSpins < 1 || args.spins < args.playerSpins) throw CLI::ValidationError("--spins must hold at least one player's --player-spins");
  if (args.playerSpins * args.lines * args.bet > kLargestPlayerWager)
    throw CLI::ValidationError("a player's wager would outgrow the machine's 32-bit meters: fewer --player-spins");
  const auto start = std::chrono::steady_clock::now();
  SimulationOptions options;
  options.player.lines = args.lines;
  options.player.betperline = args.bet;
  options.player.spins = static_cast<int64_t>(args.playerSpins);
  options.player.regulation = {!args.unregulated, !args.unregulated};
  options.player.gamble = Policy(args);
  for (int64_t n = 1000; n <= options.player.spins; n *= 10) options.player.checkpoints.push_back(n);
  options.players = static_cast<int>(std::llround(args.spins / args.playerSpins));
  options.precision = args.precision;
  options.seed = args.seed;
  options.threads = common.threads;
  options.tracedPlayers = args.plot.empty() ? 0 : args.plotPlayers;
  ProgressBar bar("Playing", static_cast<uint64_t>(options.players) * static_cast<uint64_t>(options.player.spins));
  options.progress = &bar;
  const Simulation sim = Simulate(options);

  std::optional<double> exact;
  if (!args.noExact) {
    ExactOptions count;
    count.lineCounts = {args.lines};
    count.threads = common.threads;
    count.largest = 0;
    const ParSheet sheet = CountCycle(count);
    exact = Figures(sheet, sheet.byLines.front()).totalReturn;
  }
  const double seconds = Seconds(start);

  if (!args.plot.empty()) {
    const std::string title = std::string(args.unregulated ? "Unregulated" : "Regulated") + " machine, " +
                              std::to_string(args.lines) + " lines at " + std::to_string(args.bet) + " coin" +
                              (args.bet > 1 ? "s" : "") + " a line: the return of single players";
    // The unregulated machine's exact return is far above anything a regulated player sees; it is drawn only beside unregulated play.
    ReturnPlot plot{title, {}, sim.returnToPlayer.mean, args.unregulated ? exact : std::nullopt};
    for (int i = 0; i < std::min<int>(args.plotPlayers, static_cast<int>(sim.players.size())); ++i)
      plot.players.push_back(sim.players[static_cast<size_t>(i)].trace);
    std::ofstream(args.plot) << DrawReturnPlot(plot);
  }
  if (common.json) {
    auto out = SimulationJson(options, sim, exact);
    out["seconds"] = seconds;
    out["threads"] = common.threads;
    std::cout << out.dump(2) << "\n";
  } else {
    const double spins = static_cast<double>(sim.players.size()) * static_cast<double>(options.player.spins);
    std::cout << SimulationText(options, sim, exact) << "\nPlayed in " << std::fixed << std::setprecision(2) << seconds
              << " s on " << common.threads << " thread" << (common.threads > 1 ? "s" : "") << " ("
              << std::setprecision(1) << spins / seconds / 1e6 << " million paid spins a second).\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The machine's odds: its exact mathematics, and its regulated play as players meet it."};
  app.require_subcommand(1);

  Common common;
  std::vector<int> lines = {1, 3, 5, 7, 9};
  int largest = 10;
  CLI::App* exact = app.add_subcommand("exact", "count the full cycle of stop combinations (the unregulated machine)");
  exact->add_option("-l,--lines", lines, "line counts, e.g. 9 or 1,3,9")->delimiter(',')->check(CLI::IsMember({1, 3, 5, 7, 9}));
  exact->add_option("--largest", largest, "how many of the largest wins to list")->check(CLI::Range(0, 1000));
  AddCommon(exact, common);

  SimulateArgs args;
  CLI::App* simulate = app.add_subcommand("simulate", "play the regulated machine from fresh players' meters");
  simulate->add_option("-l,--lines", args.lines, "lines played")->check(CLI::IsMember({1, 3, 5, 7, 9}));
  simulate->add_option("-b,--bet", args.bet, "coins a line")->check(CLI::IsMember({1, 2, 3, 5, 10}));
  simulate->add_option("-n,--spins", args.spins, "paid spins in all (the most, with --precision)")->capture_default_str();
  simulate->add_option("--player-spins", args.playerSpins, "paid spins of each player")->capture_default_str();
  simulate->add_option("--precision", args.precision,
                       "add players until the return's 95% interval is this many percentage points either side")
      ->check(CLI::PositiveNumber);
  simulate->add_option("-s,--seed", args.seed, "seed of the players' random streams")->capture_default_str();
  simulate->add_flag("--unregulated", args.unregulated, "analysis only: leave out the keep draw and the return cap");
  simulate->add_flag("--no-exact", args.noExact, "do not count the cycle for the unregulated return beside it");
  simulate->add_option("--plot", args.plot, "draw the return against paid spins into this SVG file");
  simulate->add_option("--gamble", args.gamble, "what a player does with a win: never, or gamble it on a colour or a suit")
      ->check(CLI::IsMember({"never", "colour", "suit"}))
      ->capture_default_str();
  simulate->add_option("--gamble-wins", args.gambleWins, "right guesses in a row before the win is taken")
      ->check(CLI::Range(1, 30))
      ->capture_default_str();
  simulate->add_option("--plot-players", args.plotPlayers, "players drawn in the picture")->capture_default_str()->check(CLI::Range(1, 10));
  AddCommon(simulate, common);

  CLI11_PARSE(app, argc, argv);
  try {
    if (exact->parsed()) return RunExact(common, lines, largest);
    return RunSimulate(common, args);
  } catch (const CLI::Error& e) {
    return app.exit(e);
  }
}
