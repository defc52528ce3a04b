// varlo-odds: the machine's true odds. `exact` counts the full cycle of the
// unregulated machine; `simulate` plays the regulated machine as players meet it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "tools/odds/odds_report.h"
#include "tools/odds/par_sheet.h"
#include "tools/odds/return_plot.h"
#include "tools/odds/run_part.h"
#include "tools/odds/simulation.h"
#include "tools/odds/work_pool.h"

namespace {

using namespace varlo::odds;

// The meters are 32-bit: a player's wager must stay well inside them.
constexpr double kLargestPlayerWager = 1e9;
// Players a picture can show; a shard notes the return all along for those of them it plays.
constexpr int kMostPlotPlayers = 10;

// Options every subcommand takes. AddCommon binds the same two fields to each subcommand, and only
// the subcommand that was parsed fills them.
struct Common {
  int threads = DefaultThreads();
  bool json = false;
};

// Where a shard writes its part: a file, or standard output.
struct ShardArgs {
  std::string shard;
  std::string out;
};

// exact and simulate both bind into the one ShardArgs in main. This is sound because exactly one
// subcommand is parsed.
void AddShard(CLI::App* command, ShardArgs& args) {
  command->add_option("--shard", args.shard, "play only shard K of N (0 <= K < N) and write its part as JSON for merge");
  command->add_option("-o,--out", args.out, "write the shard's part to this file rather than to standard output");
}

// The shard asked for; none for a run on this process alone. "0/1" is a shard too: a run cut into
// one writes its part like any other.
std::optional<Shard> ShardOf(const ShardArgs& args) {
  // Without a shard, the figures go to standard output, so an --out on its own is refused rather
  // than ignored.
  if (args.shard.empty()) {
    if (!args.out.empty()) throw CLI::ValidationError("--out is for a shard's part: give --shard K/N");
    return std::nullopt;
  }
  try {
    return ParseShard(args.shard);
  } catch (const std::invalid_argument& e) {
    // Rethrown as a CLI error so that main's handler reports it through app.exit, like any other
    // bad option.
    throw CLI::ValidationError("--shard", e.what());
  }
}

// A shard's part with the time it took, which the merge adds up; written whole, or not at all.
void WritePart(nlohmann::json part, const ShardArgs& args, double seconds, int threads) {
  // The time and thread count are stamped onto the part only after the count is done. RunMerge
  // reads these two keys to add up core-seconds.
  part["seconds"] = seconds;
  part["threads"] = threads;
  // The whole text is built before anything is written, so a failure while building it writes
  // nothing.
  const std::string text = part.dump() + "\n";
  if (args.out.empty()) {
    std::cout << text << std::flush;
    // This is checked after the flush, so a write that failed while being flushed is still caught.
    if (!std::cout) throw std::runtime_error("the part could not be written to standard output");
    return;
  }
  // A device or a pipe (/dev/stdout, a fifo) is written as it is; a file is written beside it and
  // renamed over it, so that a shard killed half-way leaves no part that looks whole.
  std::error_code error;
  // The error_code overload does not throw. A path that does not exist yet gives a status that
  // fails exists(), and so takes the rename route below.
  const auto status = std::filesystem::status(args.out, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::ofstream file(args.out, std::ios::binary);
    file << text;
    // The file is closed before it is checked, so a failure while flushing on close is still
    // reported.
    file.close();
    if (!file) throw std::runtime_error("the part could not be written to " + args.out);
    return;
  }
  // The process id keeps two shards that are given the same --out from sharing one temporary file.
  const std::string temporary = args.out + ".partial-" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
      // The half-written temporary file is removed, so that a failed write leaves nothing behind.
      std::remove(temporary.c_str());
      throw std::runtime_error("the part could not be written to " + temporary);
    }
  }
  // On POSIX the rename replaces an existing part in a single step. The target is either the old
  // file or the whole new part.
  if (std::rename(temporary.c_str(), args.out.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("the part could not be written to " + args.out);
  }
}

// How long the figures took goes to standard error: standard output is the figures alone, the
// same on any machine, any number of threads and any number of shards.
void ReportTime(const std::string& what, double seconds, int threads, double spins = 0) {
  // For example, ReportTime("Counted", 12.345, 8) prints "Counted in 12.35 s on 8 threads.".
  std::ostringstream line;
  line << what << " in " << std::fixed << std::setprecision(2) << seconds << " s on " << threads << " thread"
       << (threads > 1 ? "s" : "");
  // Only simulate passes spins, so only it shows a rate. For example, 2e7 spins in 10 s prints
  // "(2.0 million paid spins a second)".
  if (spins > 0) line << " (" << std::setprecision(1) << spins / seconds / 1e6 << " million paid spins a second)";
  std::cerr << line.str() << ".\n";
}

void AddCommon(CLI::App* command, Common& common) {
  command->add_option("-t,--threads", common.threads, "worker threads (default: every core)")->check(CLI::Range(1, 256));
  command->add_flag("--json", common.json, "print the figures as JSON");
}

// The steady clock is used so that a change to the wall clock during a long count cannot bend the
// timing.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// There is one LineCountFigures for each tally, in sheet.byLines order. The reports index the two
// lists together, so this order must hold.
std::vector<LineCountFigures> AllFigures(const ParSheet& sheet) {
  std::vector<LineCountFigures> figures;
  for (const LineCountTally& tally : sheet.byLines) figures.push_back(Figures(sheet, tally));
  return figures;
}

void PrintExact(const ParSheet& sheet, bool json) {
  const auto figures = AllFigures(sheet);
  if (json)
    std::cout << ParSheetJson(sheet, figures).dump(2) << "\n";
  else
    std::cout << ParSheetText(sheet, figures);
}

// A shard writes only its raw CycleCount as a part, and the figures are worked out later by merge.
// A run on this process alone counts the whole cycle and prints the figures at once.
int RunExact(const Common& common, std::vector<int> lines, int largest, const ShardArgs& shardArgs) {
  const std::optional<Shard> shard = ShardOf(shardArgs);
  const auto start = std::chrono::steady_clock::now();
  ExactOptions options;
  options.lineCounts = CountedLines(std::move(lines));
  options.threads = common.threads;
  options.largest = largest;
  // The progress total is the number of jobs in this share times Combinations()/jobs. Without a
  // shard, the default Shard{} supplies the share.
  const uint64_t jobs = CycleJobs(options.choice);
  const Shard share = shard.value_or(Shard{});
  ProgressBar bar("Counting the cycle", (share.End(jobs) - share.First(jobs)) * (options.choice.Combinations() / jobs));
  options.progress = &bar;
  if (shard) {
    const CycleCount count = CountShare(options, *shard);
    WritePart(ExactPart(options, *shard, count), shardArgs, Seconds(start), common.threads);
    ReportTime("Counted shard " + shardArgs.shard, Seconds(start), common.threads);
    return 0;
  }
  const ParSheet sheet = CountCycle(options);
  PrintExact(sheet, common.json);
  ReportTime("Counted", Seconds(start), common.threads);
  return 0;
}

// With these defaults a run is 2e7 paid spins at 1e6 a player, which is 20 players of 9 lines at
// one coin. The spin counts are doubles so that forms like 2e7 parse.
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

// For "never" the guess stays at GamblePolicy's default. The count of wins is copied in every
// case.
GamblePolicy Policy(const SimulateArgs& args) {
  GamblePolicy policy;
  if (args.gamble == "colour") policy.guess = GamblePolicy::Guess::Colour;
  if (args.gamble == "suit") policy.guess = GamblePolicy::Guess::Suit;
  policy.wins = args.gambleWins;
  return policy;
}

// This counts the full cycle for a single line count, with no list of largest wins. It gives the
// exact unregulated return shown beside the played figures, and it costs a whole cycle count each
// time.
std::optional<double> UnregulatedReturn(int lines, int threads) {
  ExactOptions count;
  count.lineCounts = {lines};
  count.threads = threads;
  count.largest = 0;
  const ParSheet sheet = CountCycle(count);
  // front() is the only tally here, since lineCounts holds just one line count.
  return Figures(sheet, sheet.byLines.front()).totalReturn;
}

void DrawPlot(const std::string& path, const SimulationOptions& options, const Simulation& sim,
              std::optional<double> exact, int plotPlayers) {
  const PlayerOptions& p = options.player;
  // --unregulated clears the keep draw and the return cap together, so the command line never
  // gives a machine with only one of them.
  const bool unregulated = !p.regulation.keepDraw && !p.regulation.returnCap;
  const std::string title = std::string(unregulated ? "Unregulated" : "Regulated") + " machine, " +
                            std::to_string(p.lines) + " lines at " + std::to_string(p.betperline) + " coin" +
                            (p.betperline > 1 ? "s" : "") + " a line: the return of single players";
  // The unregulated machine's exact return is far above anything a regulated player sees; it is drawn only beside unregulated play.
  ReturnPlot plot{title, {}, sim.returnToPlayer.mean, unregulated ? exact : std::nullopt};
  // At most plotPlayers traces are drawn, and fewer when fewer players were played. Traces exist
  // only for the players the run was told to trace.
  for (int i = 0; i < std::min<int>(plotPlayers, static_cast<int>(sim.players.size())); ++i)
    plot.players.push_back(sim.players[static_cast<size_t>(i)].trace);
  std::ofstream(path) << DrawReturnPlot(plot);
}

void PrintSimulation(const SimulationOptions& options, const Simulation& sim, std::optional<double> exact, bool json) {
  if (json)
    std::cout << SimulationJson(options, sim, exact).dump(2) << "\n";
  else
    std::cout << SimulationText(options, sim, exact);
}

int RunSimulate(const Common& common, const SimulateArgs& args, const ShardArgs& shardArgs) {
  // The run must hold at least one whole player. For example, --spins 5e5 with the default 1e6
  // --player-spins is refused.
  if (args.playerSpins < 1 || args.spins < args.playerSpins) throw CLI::ValidationError("--spins must hold at least one player's --player-spins");
  // For example, 1e6 spins at 9 lines and 10 coins is a wager of 9e7, which passes. 2e8 spins at
  // the same bet is 1.8e10, which is refused.
  if (args.playerSpins * args.lines * args.bet > kLargestPlayerWager)
    throw CLI::ValidationError("a player's wager would outgrow the machine's 32-bit meters: fewer --player-spins");
  // This bound keeps the rounded player count below, an int, inside its range.
  if (args.spins / args.playerSpins > 2e9) throw CLI::ValidationError("--spins would make more than 2e9 players: more --player-spins");
  const std::optional<Shard> shard = ShardOf(shardArgs);
  // A shard sees only some of the players, so only merge can draw the whole run.
  if (shard && !args.plot.empty())
    throw CLI::ValidationError("--plot draws the whole run: give it to merge, with the parts");
  const auto start = std::chrono::steady_clock::now();
  SimulationOptions options;
  options.player.lines = args.lines;
  options.player.betperline = args.bet;
  options.player.spins = static_cast<int64_t>(args.playerSpins);
  // Both regulation fields get the same value, so --unregulated switches off the keep draw and the
  // return cap at once.
  options.player.regulation = {!args.unregulated, !args.unregulated};
  options.player.gamble = Policy(args);
  // The checkpoints are each power of ten from 1000 up to the player's spins. The default 1e6
  // gives 1000, 10000, 100000 and 1000000.
  for (int64_t n = 1000; n <= options.player.spins; n *= 10) options.player.checkpoints.push_back(n);
  // The player count is rounded. For example, 2e7/1e6 gives 20. With --precision, the help text
  // calls --spins the most to play.
  options.players = static_cast<int>(std::llround(args.spins / args.playerSpins));
  options.precision = args.precision;
  options.seed = args.seed;
  options.threads = common.threads;
  // A shard always traces the most players a picture can show, so merge can draw any
  // --plot-players. A whole run traces players only when it draws a picture.
  options.tracedPlayers = shard ? kMostPlotPlayers : args.plot.empty() ? 0 : args.plotPlayers;
  // The progress total is every player's full run of spins.
  ProgressBar bar("Playing", static_cast<uint64_t>(options.players) * static_cast<uint64_t>(options.player.spins));
  options.progress = &bar;

  if (shard) {
    // The unregulated return beside the figures is counted once, by the merge.
    const std::vector<PlayerResult> players = PlayShard(options, *shard);
    const double seconds = Seconds(start);
    // Whether to show the exact figure is written into the part, and merge reads it back as
    // withExact.
    WritePart(SimulationPart(options, !args.noExact, *shard, players), shardArgs, seconds, common.threads);
    ReportTime("Played shard " + shardArgs.shard, seconds, common.threads,
               static_cast<double>(players.size()) * static_cast<double>(options.player.spins));
    return 0;
  }

  const Simulation sim = Simulate(options);
  // The exact count runs after play and before the clock is read, so its time is part of the
  // reported seconds.
  const std::optional<double> exact = args.noExact ? std::nullopt : UnregulatedReturn(args.lines, common.threads);
  const double seconds = Seconds(start);
  if (!args.plot.empty()) DrawPlot(args.plot, options, sim, exact, args.plotPlayers);
  PrintSimulation(options, sim, exact, common.json);
  ReportTime("Played", seconds, common.threads,
             static_cast<double>(sim.players.size()) * static_cast<double>(options.player.spins));
  return 0;
}

struct MergeArgs {
  std::vector<std::string> parts;
  std::string plot;
  int plotPlayers = 6;
};

Part ReadPartFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) throw MergeError(name + ": cannot be read");
  try {
    // A part cut short fails to parse here. That is the case WritePart's write-then-rename guards
    // against.
    return Part{name, nlohmann::json::parse(file)};
  } catch (const nlohmann::json::exception& e) {
    throw MergeError(name + ": not a whole JSON part (" + std::string(e.what()) + ")");
  }
}

int RunMerge(const Common& common, const MergeArgs& args) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<Part> parts;
  for (const std::string& name : args.parts) parts.push_back(ReadPartFile(name));
  // Merge gives either a merged simulation or a merged cycle count, and which one comes back
  // decides the branch below.
  const auto merged = Merge(parts, common.threads);
  // What the shards cost: each shard's time on the threads it had.
  double coreSeconds = 0;
  for (const Part& part : parts)
    coreSeconds += part.json.value("seconds", 0.0) * part.json.value("threads", 1);
  std::ostringstream cost;
  cost << "Merged " << parts.size() << " part" << (parts.size() > 1 ? "s" : "") << " in " << std::fixed << std::setprecision(2)
       << Seconds(start) << " s; the shards took " << std::setprecision(1) << coreSeconds / 3600 << " core-hours ("
       << std::setprecision(0) << coreSeconds << " core-seconds)";
  if (const auto* run = std::get_if<MergedSimulation>(&merged)) {
    const std::optional<double> exact =
        run->withExact ? UnregulatedReturn(run->options.player.lines, common.threads) : std::nullopt;
    if (!args.plot.empty()) DrawPlot(args.plot, run->options, run->sim, exact, args.plotPlayers);
    PrintSimulation(run->options, run->sim, exact, common.json);
    double played = 0;
    // Each part's players are counted from the length of its playerCounts list, times each
    // player's spins.
    for (const Part& part : parts) played += static_cast<double>(part.json.at("playerCounts").size());
    played *= static_cast<double>(run->options.player.spins);
    // The rate is added only when some time was recorded, so there is no division by zero.
    if (coreSeconds > 0) cost << ", " << std::setprecision(1) << played / coreSeconds / 1e6 << " million paid spins a core-second";
  } else {
    // This is refused only after the parts have been read and merged.
    if (!args.plot.empty()) throw CLI::ValidationError("--plot", "a count of the cycle has no picture");
    PrintExact(std::get<MergedExact>(merged).sheet, common.json);
  }
  // The cost line goes to standard error after the figures, so standard output keeps only the
  // figures.
  std::cerr << cost.str() << ".\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The machine's odds: its exact mathematics, and its regulated play as players meet it."};
  app.require_subcommand(1);

  Common common;
  // By default exact counts all five line counts and lists the 10 largest wins.
  std::vector<int> lines = {1, 3, 5, 7, 9};
  int largest = 10;
  CLI::App* exact = app.add_subcommand("exact", "count the full cycle of stop combinations (the unregulated machine)");
  exact->add_option("-l,--lines", lines, "line counts, e.g. 9 or 1,3,9")->delimiter(',')->check(CLI::IsMember({1, 3, 5, 7, 9}));
  exact->add_option("--largest", largest, "how many of the largest wins to list")->check(CLI::Range(0, 1000));
  AddCommon(exact, common);
  ShardArgs shardArgs;
  AddShard(exact, shardArgs);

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
  simulate->add_option("--plot-players", args.plotPlayers, "players drawn in the picture")->capture_default_str()->check(CLI::Range(1, kMostPlotPlayers));
  AddCommon(simulate, common);
  AddShard(simulate, shardArgs);

  MergeArgs mergeArgs;
  CLI::App* merge = app.add_subcommand("merge", "merge the parts of every shard of one run into the run's figures");
  merge->add_option("parts", mergeArgs.parts, "the parts (JSON) the shards wrote, one per shard, in any order")->required();
  merge->add_option("--plot", mergeArgs.plot, "draw the return against paid spins into this SVG file (simulate)");
  merge->add_option("--plot-players", mergeArgs.plotPlayers, "players drawn in the picture")->capture_default_str()->check(CLI::Range(1, kMostPlotPlayers));
  AddCommon(merge, common);

  // A parse error or a request for help returns from main here, before any work starts.
  CLI11_PARSE(app, argc, argv);
  try {
    // Exactly one subcommand is required, so if neither exact nor merge was parsed, the one left
    // is simulate.
    if (exact->parsed()) return RunExact(common, lines, largest, shardArgs);
    if (merge->parsed()) return RunMerge(common, mergeArgs);
    return RunSimulate(common, args, shardArgs);
  } catch (const CLI::Error& e) {
    // The ValidationErrors thrown by the Run functions end here, and are printed like parse errors
    // with CLI11's exit code.
    return app.exit(e);
  } catch (const std::exception& e) {
    // Any other failure is printed with the name of the subcommand that was running, and exits
    // with 1.
    std::cerr << "varlo-odds " << app.get_subcommands().front()->get_name() << ": " << e.what() << "\n";
    return 1;
  }
}
