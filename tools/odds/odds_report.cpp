/*
 * Formats the counted cycle and the simulated play for printing, as aligned text tables or as
 * JSON. ParSheetText prints a header, a summary table with one column per line count, the table of
 * Heart sets that start the feature, and then one detail section per line count. ParSheetJson
 * carries the same figures under fixed keys. Both pair sheet.byLines[i] with figures[i], so the
 * two lists must be in the same order. SimulationText and SimulationJson describe one simulate
 * run, with the exact unregulated return added only when one is passed in. The helpers above them
 * turn counts, shares and chances into short strings.
 */
#include "tools/odds/odds_report.h"

#include <cmath>

#include "core/heart_feature.h"
#include "core/pay_table.h"
#include "tools/odds/printf.h"

namespace varlo::odds {

namespace {

// These names label the text rows and also serve as the JSON keys under "bands", so changing one
// changes the JSON too.
constexpr const char* kBandNames[kWinBands] = {"no win", "1-20", "21-45", "46-449", "450 and more"};

// A comma goes before each digit that has a multiple of three digits from it to the end. For
// example, 1234567 gives "1,234,567" and 123456 gives "123,456".
std::string Thousands(uint64_t n) {
  std::string digits = std::to_string(n), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The share is a fraction. For example, 0.95 gives "95.000 %".
std::string Percent(double share) { return Printf("%.3f %%", 100 * share); }

std::string PolicyText(const GamblePolicy& policy) {
  if (policy.guess == GamblePolicy::Guess::Never) return "never";
  const char* guess = policy.guess == GamblePolicy::Guess::Colour ? "colour" : "suit";
  // For example, a colour guess with wins 1 gives "colour once", and a suit guess with wins 3
  // gives "suit until 3 wins".
  if (policy.wins == 1) return Printf("%s once", guess);
  return Printf("%s until %d wins", guess, policy.wins);
}
// For example, a chance of 0.25 gives "1 in 4.0". A chance of zero or less gives "never" and is
// never divided.
std::string OneIn(double chance) { return chance > 0 ? Printf("1 in %.1f", 1 / chance) : "never"; }

// This tries every subset of the reels as a bit mask and finds those whose kReelCode values add up
// to heartsum. The reels of each match are appended, numbered from 1. No match gives an empty
// string.
std::string Reels(int heartsum) {
  std::string text;
  for (unsigned mask = 0; mask < 32; ++mask) {
    int sum = 0;
    for (int reel = 0; reel < kReels; ++reel)
      if (mask & (1u << reel)) sum += kReelCode[static_cast<size_t>(reel)];
    if (sum != heartsum) continue;
    for (int reel = 0; reel < kReels; ++reel)
      if (mask & (1u << reel)) text += (text.empty() ? "" : " ") + std::to_string(reel + 1);
  }
  return text;
}

std::string StopsText(const Stops& stops) {
  std::string text;
  // Each stop is right-aligned in three characters, with no other separator.
  for (int16_t stop : stops) text += Printf("%3d", stop);
  return text;
}

// The label column is 34 wide and there is one 12-wide column for each line count, in the order of
// figures.
std::string SummaryTable(const std::vector<LineCountFigures>& figures) {
  std::string text = Printf("%-34s", "Lines played");
  for (const auto& f : figures) text += Printf("%12d", f.lines);
  text += "\n";
  // value takes one line count's figures and returns the cell already formatted as a string.
  auto row = [&](const char* name, auto value) {
    text += Printf("%-34s", name);
    for (const auto& f : figures) text += Printf("%12s", value(f).c_str());
    text += "\n";
  };
  row("Line pays", [](const auto& f) { return Percent(f.lineReturn); });
  row("Heart pays of the trigger", [](const auto& f) { return Percent(f.heartReturn); });
  row("Free spins of the feature", [](const auto& f) { return Percent(f.featureReturn); });
  row("Return to player", [](const auto& f) { return Percent(f.totalReturn); });
  row("Hit frequency", [](const auto& f) { return Percent(f.hitFrequency); });
  row("Feature frequency", [](const auto& f) { return OneIn(f.featureFrequency); });
  row("Deviation of a spin (total bets)", [](const auto& f) { return Printf("%.3f", f.spinDeviation); });
  row("  with its feature (total bets)", [](const auto& f) { return Printf("%.3f", f.paidSpinDeviation); });
  // Band 0 is labelled "No win". Every other band reads like "Wins of 21-45 coins".
  for (size_t band = 0; band < kWinBands; ++band)
    row(band == 0 ? "No win" : (std::string("Wins of ") + kBandNames[band] + " coins").c_str(),
        [band](const auto& f) { return Percent(f.bandShares[band]); });
  return text;
}

std::string HeartSetTable(const ParSheet& sheet) {
  std::string text = Printf("%-16s %6s %14s %16s %10s %12s\n", "Hearts on reels", "sum", "chance", "", "pays (bets)", "return");
  // heartSets is indexed by heart sum. Only the sums for which TriggerRun is nonzero, the ones
  // that start the feature, are printed.
  for (int sum = 0; sum < static_cast<int>(sheet.heartSets.size()); ++sum) {
    const int run = TriggerRun(sum);
    if (run == 0) continue;
    // The chance is the number of combinations with this sum over all the cycle's combinations.
    const double chance = static_cast<double>(sheet.heartSets[static_cast<size_t>(sum)]) / static_cast<double>(sheet.spins);
    // The return column is the chance times HeartPay(run), with the pay counted in total bets.
    text += Printf("%-16s %6d %14s %16s %10d %12s\n", Reels(sum).c_str(), sum, Percent(chance).c_str(), OneIn(chance).c_str(),
                   HeartPay(run), Percent(chance * HeartPay(run)).c_str());
  }
  return text;
}

std::string LineCountDetail(const LineCountTally& tally, const LineCountFigures& f) {
  // At one coin a line, the total bet equals the number of lines.
  std::string text = Printf("\n== %d line%s, one coin a line (total bet %d)\n\n", f.lines, f.lines > 1 ? "s" : "", f.lines);
  text += "Line pays by symbol and count: return (share of the total bet) and pays per spin\n";
  text += Printf("%-8s", "Symbol");
  for (int count = 1; count <= 5; ++count) text += Printf("%21s", (std::to_string(count) + " from reel 1").c_str());
  text += Printf("%12s\n", "return");
  for (Symbol symbol : kEvaluationOrder) {
    // LineSymbolRow gives the symbol's row in both symbolReturn and symbolChance, which are
    // indexed by the count from 1 to 5.
    const auto row = static_cast<size_t>(LineSymbolRow(symbol));
    double sum = 0;
    text += Printf("%-8s", std::string(SymbolName(symbol)).c_str());
    for (size_t count = 1; count <= 5; ++count) {
      sum += f.symbolReturn[row][count];
      // A count that pays nothing is shown as "-". Any other count shows its return and its chance
      // per spin.
      text += LinePays(symbol)[count] == 0
                  ? Printf("%21s", "-")
                  : Printf("%10s %10.2e", Percent(f.symbolReturn[row][count]).c_str(), f.symbolChance[row][count]);
    }
    text += Printf("%12s\n", Percent(sum).c_str());
  }
  text += "\nThe Heart feature by the run it holds (wins in total bets)\n";
  text += Printf("%-6s %12s %16s %16s %16s %14s\n", "Run", "chance", "", "trigger spin", "free spins", "whole feature");
  // A run N is shown as "1-N", and the whole feature is the trigger spin's win plus the free
  // spins' win.
  for (const auto& run : f.runs)
    text += Printf("1-%-4d %12s %16s %16.2f %16.2f %14.2f\n", run.run, Percent(run.chance).c_str(), OneIn(run.chance).c_str(),
                   run.triggerWin, run.freeSpinsWin, run.triggerWin + run.freeSpinsWin);
  text += "\nLargest wins of one spin (coins at one coin a line; stops of reels 1-5)\n";
  for (const BigWin& win : tally.largest) text += Printf("%8d   %s\n", win.win, StopsText(win.stops).c_str());
  return text;
}

}  // namespace

std::string ParSheetText(const ParSheet& sheet, const std::vector<LineCountFigures>& figures) {
  // sheet.spins is the number of stop combinations in the cycle.
  std::string text = Printf("The machine's odds, counted over all %s stop combinations of its cycle,\n"
                            "one coin a line, without the keep draw and the return cap (the unregulated machine).\n\n",
                            Thousands(sheet.spins).c_str());
  text += SummaryTable(figures);
  text += "\nHeart sets that start the feature\n" + HeartSetTable(sheet);
  for (size_t i = 0; i < figures.size(); ++i) text += LineCountDetail(sheet.byLines[i], figures[i]);
  return text;
}

nlohmann::json ParSheetJson(const ParSheet& sheet, const std::vector<LineCountFigures>& figures) {
  nlohmann::json out{{"mode", "exact"}, {"regulated", false}, {"combinations", sheet.spins}};
  for (int sum = 0; sum < static_cast<int>(sheet.heartSets.size()); ++sum)
    if (const int run = TriggerRun(sum))
      out["heartSets"].push_back({{"sum", sum}, {"reels", Reels(sum)}, {"run", run}, {"pay", HeartPay(run)},
                                  {"chance", static_cast<double>(sheet.heartSets[static_cast<size_t>(sum)]) /
                                                 static_cast<double>(sheet.spins)}});
  for (size_t i = 0; i < figures.size(); ++i) {
    const LineCountFigures& f = figures[i];
    nlohmann::json lc{{"lines", f.lines},
                      {"return", {{"lines", f.lineReturn}, {"heartTrigger", f.heartReturn}, {"freeSpins", f.featureReturn},
                                  {"total", f.totalReturn}}},
                      {"hitFrequency", f.hitFrequency},
                      {"featureFrequency", f.featureFrequency},
                      {"spinDeviation", f.spinDeviation},
                      {"paidSpinDeviation", f.paidSpinDeviation}};
    // The bands are keyed by their names from kBandNames.
    for (size_t band = 0; band < kWinBands; ++band) lc["bands"][kBandNames[band]] = f.bandShares[band];
    for (Symbol symbol : kEvaluationOrder)
      for (size_t count = 1; count <= 5; ++count)
        if (const int pay = LinePays(symbol)[count])
          lc["symbols"].push_back({{"symbol", SymbolName(symbol)}, {"count", count}, {"pay", pay},
                                   {"chance", f.symbolChance[static_cast<size_t>(LineSymbolRow(symbol))][count]},
                                   {"return", f.symbolReturn[static_cast<size_t>(LineSymbolRow(symbol))][count]}});
    for (const auto& run : f.runs)
      lc["runs"].push_back({{"run", run.run}, {"chance", run.chance}, {"triggerSpinWin", run.triggerWin},
                            {"freeSpinsWin", run.freeSpinsWin}});
    // Each of the largest wins comes with its stops on reels 1 to 5, as an array.
    for (const BigWin& win : sheet.byLines[i].largest) lc["largest"].push_back({{"win", win.win}, {"stops", win.stops}});
    out["lineCounts"].push_back(lc);
  }
  return out;
}

std::string SimulationText(const SimulationOptions& options, const Simulation& sim, std::optional<double> unregulated) {
  const PlayerOptions& p = options.player;
  // A run is called regulated only when both the keep draw and the return cap are on. Any other
  // mix prints as unregulated.
  const bool regulated = p.regulation.keepDraw && p.regulation.returnCap;
  const Estimate& rtp = sim.returnToPlayer;
  std::string text = Printf("%s machine, %d line%s at %d coin%s a line (total bet %d), %s players of %s paid spins, seed %llu\n\n",
                            regulated ? "The regulated" : "The unregulated", p.lines, p.lines > 1 ? "s" : "", p.betperline,
                            p.betperline > 1 ? "s" : "", p.lines * p.betperline, Thousands(sim.players.size()).c_str(),
                            Thousands(static_cast<uint64_t>(p.spins)).c_str(), static_cast<unsigned long long>(options.seed));
  text += Printf("%-34s %s\n", "Gamble", PolicyText(p.gamble).c_str());
  // The interval is the mean plus or minus its half-width.
  text += Printf("%-34s %s   95%% interval %s to %s\n", "Return to player", Percent(rtp.mean).c_str(),
                 Percent(rtp.mean - rtp.halfWidth).c_str(), Percent(rtp.mean + rtp.halfWidth).c_str());
  text += Printf("%-34s %s\n", "Spread of a player's return (sd)", Percent(rtp.spread).c_str());
  if (unregulated) text += Printf("%-34s %s\n", "Without regulation (exact)", Percent(*unregulated).c_str());
  text += Printf("%-34s %s   (%s)\n", "Hit frequency of standing spins", Percent(sim.hitFrequency).c_str(),
                 OneIn(sim.hitFrequency).c_str());
  text += Printf("%-34s %s paid spins\n", "Features", OneIn(sim.featuresPerSpin).c_str());
  // The feature win is in coins, and is divided by the total bet (lines times coins a line) to
  // give total bets.
  text += Printf("%-34s %.1f coins (%.2f total bets)\n", "Average feature win", sim.featureWin,
                 sim.featureWin / (p.lines * p.betperline));
  text += Printf("%-34s %.3f retriggers, %.2f free spins\n", "Per feature", sim.retriggersPerFeature, sim.freeSpinsPerFeature);
  // Gambles are reported only when the player gambles at all.
  if (p.gamble.guess != GamblePolicy::Guess::Never)
    text += Printf("%-34s %s paid spins, %.4f coins back a coin staked\n", "Gambles", OneIn(sim.gamblesPerSpin).c_str(),
                   sim.gambleReturn);
  // The table of returns at each checkpoint appears only when the run recorded checkpoints.
  if (!sim.evolution.empty()) {
    text += Printf("\n%-16s %14s %30s %12s\n", "After paid spins", "return", "95% interval across players",
                   "spread");
    for (const auto& at : sim.evolution)
      text += Printf("%-16s %14s %14s to %-13s %12s\n", Thousands(static_cast<uint64_t>(at.spins)).c_str(),
                     Percent(at.returnToPlayer.mean).c_str(),
                     Percent(at.returnToPlayer.mean - at.returnToPlayer.halfWidth).c_str(),
                     Percent(at.returnToPlayer.mean + at.returnToPlayer.halfWidth).c_str(),
                     Percent(at.returnToPlayer.spread).c_str());
  }
  return text;
}

nlohmann::json SimulationJson(const SimulationOptions& options, const Simulation& sim, std::optional<double> unregulated) {
  const PlayerOptions& p = options.player;
  // The half-width becomes explicit low and high bounds.
  auto estimate = [](const Estimate& e) {
    return nlohmann::json{
        {"mean", e.mean}, {"low", e.mean - e.halfWidth}, {"high", e.mean + e.halfWidth}, {"spread", e.spread}};
  };
  // Unlike the text, the JSON always carries the gamble object, even for a player who never
  // gambles.
  nlohmann::json out{{"mode", "simulate"},
                     {"regulated", p.regulation.keepDraw && p.regulation.returnCap},
                     {"lines", p.lines},
                     {"betperline", p.betperline},
                     {"players", sim.players.size()},
                     {"spinsPerPlayer", p.spins},
                     {"seed", options.seed},
                     {"returnToPlayer", estimate(sim.returnToPlayer)},
                     {"hitFrequency", sim.hitFrequency},
                     {"featuresPerSpin", sim.featuresPerSpin},
                     {"featureWin", sim.featureWin},
                     {"retriggersPerFeature", sim.retriggersPerFeature},
                     {"freeSpinsPerFeature", sim.freeSpinsPerFeature},
                     {"gamble", {{"policy", PolicyText(p.gamble)},
                                 {"perSpin", sim.gamblesPerSpin},
                                 {"returnOfStake", sim.gambleReturn}}}};
  if (unregulated) out["unregulatedExactReturn"] = *unregulated;
  for (const auto& at : sim.evolution) {
    nlohmann::json point = estimate(at.returnToPlayer);
    point["spins"] = at.spins;
    out["evolution"].push_back(point);
  }
  return out;
}

}  // namespace varlo::odds
