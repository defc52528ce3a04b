/*
 * Writes a shard's results as one JSON part and merges a full set of parts back into a run. Wrap
 * builds each part from a settings object (SimulationRun or ExactRun) and a body of raw integer
 * counts (PlayersJson or CountJson). Merge runs CheckShards first, which demands the part mark,
 * the known format and identical settings in every part, and each shard 0..N-1 exactly once. It
 * then reads the settings from the first part and each body in shard order through readers that
 * check every value's type, range and length and throw Malformed. FromPart turns those errors into
 * MergeError naming the file. Players are joined and passed to FromPlayers; exact counts are
 * summed by AddCount and finished by FinishCycle.
 */
#include "tools/odds/run_part.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/machine.h"
#include "odds_version.h"

namespace varlo::odds {

using nlohmann::json;

namespace {

// Marks a file as a part, and the layout of what follows.
constexpr const char* kPartMark = "varlo-odds part";
// CheckShards rejects any part whose "format" is another number.
constexpr int kPartFormat = 1;

// A player's integer counts, in the order a part lists them.
constexpr std::array kPlayerCounts = {
    &PlayerResult::spins,    &PlayerResult::wager,        &PlayerResult::won,         &PlayerResult::hits,
    &PlayerResult::features, &PlayerResult::retriggers,   &PlayerResult::freeSpins,   &PlayerResult::featureWin,
    &PlayerResult::gambles,  &PlayerResult::gambleStaked, &PlayerResult::gambleTaken, &PlayerResult::gambleLost,
};

// The run's settings by the words a person would use for them, for the message that two parts differ.
const std::map<std::string, std::string>& SettingNames() {
  // Built once, on the first call.
  static const std::map<std::string, std::string> names = {
      {"mode", "kind of run"},
      {"version", "program version"},
      {"lines", "lines"},
      {"betperline", "coins a line"},
      {"spinsPerPlayer", "paid spins of each player"},
      {"players", "players"},
      {"precision", "precision"},
      {"seed", "seed"},
      {"keepDraw", "keep draw"},
      {"returnCap", "return cap"},
      {"gamble", "gamble"},
      {"gambleWins", "right guesses of the gamble"},
      {"checkpoints", "paid spins the return is noted after"},
      {"exact", "exact return beside it"},
      {"largest", "largest wins listed"},
      {"stops", "stops counted"},
  };
  return names;
}

// Any guess other than Colour or Suit is written as "never", which SimulationOf reads back as
// Never.
const char* GuessName(GamblePolicy::Guess guess) {
  switch (guess) {
    case GamblePolicy::Guess::Colour: return "colour";
    case GamblePolicy::Guess::Suit: return "suit";
    default: return "never";
  }
}

// The body's top-level keys are copied in beside "part", "format", "shard" and "run"; where a key
// appears in both, the body's value is kept.
json Wrap(json run, Shard shard, json body) {
  json part{{"part", kPartMark}, {"format", kPartFormat}, {"shard", {{"index", shard.index}, {"count", shard.count}}},
            {"run", std::move(run)}};
  part.update(body);
  return part;
}

// --- reading a part: every number checked, so a damaged part is named, never merged

struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json& Field(const json& object, const char* key) {
  // Throws when the value is not an object or lacks the key, so callers can chain lookups without
  // checking types first.
  if (!object.is_object() || !object.contains(key)) throw Malformed(std::string("no \"") + key + "\"");
  return object.at(key);
}

// Accepts only JSON integers whose value fits T, tested with std::in_range; floats, strings and
// booleans throw, and so does 70000 read as int16_t.
template <typename T>
T Whole(const json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  }
  throw Malformed("a whole number in range was expected, not " + value.dump());
}

template <typename T>
T Whole(const json& object, const char* key) {
  return Whole<T>(Field(object, key));
}

const json& List(const json& value, size_t size, const char* what) {
  // The value must be an array of exactly this length.
  if (!value.is_array() || value.size() != size)
    throw Malformed(std::string(what) + " should list " + std::to_string(size) + " entries");
  return value;
}

template <typename T, size_t N>
void ReadAll(const json& value, std::array<T, N>& into, const char* what) {
  List(value, N, what);
  for (size_t i = 0; i < N; ++i) into[i] = Whole<T>(value[i]);
}

// The length expected is the vector's current size, so callers resize it first, either to the
// listed length or to a size fixed in advance.
template <typename T>
void ReadAll(const json& value, std::vector<T>& into, const char* what) {
  List(value, into.size(), what);
  for (size_t i = 0; i < into.size(); ++i) into[i] = Whole<T>(value[i]);
}

// --- the runs' settings

json SimulationRun(const SimulationOptions& options, bool withExact) {
  const PlayerOptions& p = options.player;
  // Players are written as at least 1, the same floor SimulationPart uses when it numbers the
  // first player.
  return {{"mode", "simulate"},
          {"version", OddsVersion()},
          {"lines", p.lines},
          {"betperline", p.betperline},
          {"spinsPerPlayer", p.spins},
          {"players", std::max(1, options.players)},
          {"precision", options.precision},
          {"seed", options.seed},
          {"keepDraw", p.regulation.keepDraw},
          {"returnCap", p.regulation.returnCap},
          {"gamble", GuessName(p.gamble.guess)},
          {"gambleWins", p.gamble.wins},
          {"checkpoints", Checkpoints(p)},
          {"exact", withExact}};
}

// Reads back what SimulationRun writes. The mode and version are not read here; they count only in
// SameRun's comparison.
MergedSimulation SimulationOf(const json& run) {
  MergedSimulation merged;
  SimulationOptions& options = merged.options;
  PlayerOptions& p = options.player;
  p.lines = Whole<int>(run, "lines");
  p.betperline = Whole<int>(run, "betperline");
  p.spins = Whole<int64_t>(run, "spinsPerPlayer");
  options.players = Whole<int>(run, "players");
  // The precision need not be whole, so it is checked as any number rather than through Whole.
  if (!Field(run, "precision").is_number()) throw Malformed("the precision is no number");
  options.precision = run.at("precision").get<double>();
  options.seed = Whole<uint64_t>(run, "seed");
  // get<bool> throws on a non-boolean, and FromPart reports that under the file's name like any
  // Malformed.
  p.regulation.keepDraw = Field(run, "keepDraw").get<bool>();
  p.regulation.returnCap = Field(run, "returnCap").get<bool>();
  const auto guess = Field(run, "gamble").get<std::string>();
  p.gamble.guess = guess == "colour" ? GamblePolicy::Guess::Colour
                   : guess == "suit" ? GamblePolicy::Guess::Suit
                                     : GamblePolicy::Guess::Never;
  p.gamble.wins = Whole<int>(run, "gambleWins");
  const json& checkpoints = Field(run, "checkpoints");
  // A non-array gives size 0, and ReadAll's List check then throws for it.
  p.checkpoints.resize(checkpoints.is_array() ? checkpoints.size() : 0);
  ReadAll(checkpoints, p.checkpoints, "the checkpoints");
  merged.withExact = Field(run, "exact").get<bool>();
  // The checkpoint list must equal the one Checkpoints derives from the settings just read, so a
  // list edited by hand is rejected.
  if (options.players < 1 || p.spins < 1 || p.lines < 1 || p.betperline < 1 || p.checkpoints != Checkpoints(p))
    throw Malformed("the run's settings are out of range");
  return merged;
}

json ExactRun(const ExactOptions& options) {
  json stops = json::array();
  // ExactOf reads this list back into choice.stops, by reel - 1.
  for (int reel = 1; reel <= kReels; ++reel) stops.push_back(options.choice[reel]);
  return {{"mode", "exact"},
          {"version", OddsVersion()},
          {"lines", CountedLines(options.lineCounts)},
          {"largest", options.largest},
          {"stops", stops}};
}

ExactOptions ExactOf(const json& run) {
  ExactOptions options;
  const json& lines = Field(run, "lines");
  options.lineCounts.resize(lines.is_array() ? lines.size() : 0);
  ReadAll(lines, options.lineCounts, "the line counts");
  options.largest = Whole<int>(run, "largest");
  // kReels lists, one per reel, each read into its own choice.
  const json& stops = List(Field(run, "stops"), kReels, "the stops");
  for (int reel = 1; reel <= kReels; ++reel) {
    auto& choice = options.choice.stops[static_cast<size_t>(reel - 1)];
    const json& listed = stops[static_cast<size_t>(reel - 1)];
    choice.resize(listed.is_array() ? listed.size() : 0);
    ReadAll(listed, choice, "a reel's stops");
    // Each reel needs at least one stop, and every stop must lie in 1..kStops.
    if (choice.empty() || std::any_of(choice.begin(), choice.end(), [](int16_t s) { return s < 1 || s > kStops; }))
      throw Malformed("a reel's stops are out of range");
  }
  // Every line count must be one of kLineChoices.
  const bool known = std::all_of(options.lineCounts.begin(), options.lineCounts.end(), [](int n) {
    return std::find(kLineChoices.begin(), kLineChoices.end(), n) != kLineChoices.end();
  });
  // The line counts must be non-empty and equal to CountedLines of themselves, the form ExactRun
  // writes them in.
  if (options.lineCounts.empty() || !known || options.lineCounts != CountedLines(options.lineCounts) || options.largest < 0)
    throw Malformed("the run's settings are out of range");
  return options;
}

// --- the bodies

json PlayersJson(const std::vector<PlayerResult>& players, uint64_t first) {
  // Each row holds the counts in kPlayerCounts order and then the [wager, won] pairs of its
  // checkpoints; the checkpoints' spins are left out, since PlayersOf derives them from the
  // settings.
  json list = json::array(), traces = json::array();
  for (size_t i = 0; i < players.size(); ++i) {
    const PlayerResult& player = players[i];
    json row = json::array();
    for (auto count : kPlayerCounts) row.push_back(player.*count);
    json noted = json::array();
    for (const ReturnAt& at : player.checkpoints) noted.push_back({at.wager, at.won});
    row.push_back(std::move(noted));
    list.push_back(std::move(row));
    // Only players with a trace are listed, each under its run-wide number first + i.
    if (player.trace.empty()) continue;
    json points = json::array();
    for (const ReturnAt& at : player.trace) points.push_back({at.spins, at.wager, at.won});
    traces.push_back({{"player", first + i}, {"points", std::move(points)}});
  }
  return {{"firstPlayer", first}, {"playerCounts", list}, {"traces", traces}};
}

std::vector<PlayerResult> PlayersOf(const json& part, const SimulationOptions& options, Shard shard) {
  const auto wanted = static_cast<uint64_t>(options.players);
  // The shard's block is worked out again from the settings rather than taken from the part.
  const uint64_t first = shard.First(wanted), end = shard.End(wanted);
  if (Whole<uint64_t>(part, "firstPlayer") != first) throw Malformed("its first player is not its shard's");
  // The part must list exactly one row per player of the shard's block.
  const json& rows = List(Field(part, "playerCounts"), end - first, "its players");
  const std::vector<int64_t> checkpoints = Checkpoints(options.player);
  std::vector<PlayerResult> players(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    PlayerResult& player = players[i];
    const json& row = List(rows[i], kPlayerCounts.size() + 1, "a player");
    for (size_t k = 0; k < kPlayerCounts.size(); ++k) player.*kPlayerCounts[k] = Whole<int64_t>(row[k]);
    // Only wager and won are read; each checkpoint's spins are taken from the settings' list, in
    // order.
    const json& noted = List(row.back(), checkpoints.size(), "a player's checkpoints");
    for (size_t k = 0; k < checkpoints.size(); ++k) {
      List(noted[k], 2, "a checkpoint");
      player.checkpoints.push_back({checkpoints[k], Whole<int64_t>(noted[k][0]), Whole<int64_t>(noted[k][1])});
    }
    // Every player must have played exactly spinsPerPlayer paid spins.
    if (player.spins != options.player.spins) throw Malformed("a player played another number of spins");
  }
  const json& traces = Field(part, "traces");
  if (!traces.is_array()) throw Malformed("the traces are no list");
  for (const json& trace : traces) {
    const auto index = Whole<uint64_t>(trace, "player");
    // A trace for a player outside [first, end) is rejected; two traces under one number append to
    // the same player's points.
    if (index < first || index >= end) throw Malformed("a trace of a player of another shard");
    auto& points = players[index - first].trace;
    for (const json& point : Field(trace, "points")) {
      List(point, 3, "a point of a trace");
      points.push_back({Whole<int64_t>(point[0]), Whole<int64_t>(point[1]), Whole<int64_t>(point[2])});
    }
  }
  return players;
}

json TallyJson(const LineCountTally& tally) {
  json largest = json::array();
  // Each largest win becomes a row holding the win and then one stop per reel.
  for (const BigWin& win : tally.largest) {
    json row{win.win};
    for (int16_t stop : win.stops) row.push_back(stop);
    largest.push_back(std::move(row));
  }
  return {{"lines", tally.lines},         {"hits", tally.hits},         {"bands", tally.bands},
          {"lineWin", tally.lineWin},     {"heartWin", tally.heartWin}, {"winSquares", tally.winSquares},
          {"triggerWin", tally.triggerWin}, {"largest", largest}};
}

json CountJson(const CycleCount& count) {
  json byLines = json::array();
  for (const LineCountTally& tally : count.sheet.byLines) byLines.push_back(TallyJson(tally));
  return {{"count",
           {{"spins", count.sheet.spins},
            {"heartSets", count.sheet.heartSets},
            {"triggers", count.sheet.triggers},
            {"linePays", count.linePays},
            {"byLines", byLines}}}};
}

CycleCount CountOf(const json& part, const ExactOptions& options, Shard shard) {
  const json& body = Field(part, "count");
  // EmptyCount fixes the lengths of the lists from the options, so each ReadAll below checks the
  // part against those lengths.
  CycleCount count = EmptyCount(options.lineCounts);
  ParSheet& sheet = count.sheet;
  sheet.spins = Whole<uint64_t>(body, "spins");
  ReadAll(Field(body, "heartSets"), sheet.heartSets, "the Heart sets");
  ReadAll(Field(body, "triggers"), sheet.triggers, "the triggers");
  const json& pays = List(Field(body, "linePays"), kLines, "the line pays");
  for (size_t line = 0; line < kLines; ++line) {
    const json& rows = List(pays[line], kLineSymbolCount, "a line's pays");
    for (size_t row = 0; row < kLineSymbolCount; ++row) ReadAll(rows[row], count.linePays[line][row], "a symbol's pays");
  }
  const json& tallies = List(Field(body, "byLines"), sheet.byLines.size(), "the line counts' tallies");
  for (size_t t = 0; t < sheet.byLines.size(); ++t) {
    LineCountTally& tally = sheet.byLines[t];
    const json& from = tallies[t];
    // Tallies must come in the same line-count order as the options list them.
    if (Whole<int>(from, "lines") != tally.lines) throw Malformed("its tallies are of other line counts");
    tally.hits = Whole<uint64_t>(from, "hits");
    ReadAll(Field(from, "bands"), tally.bands, "the win bands");
    tally.lineWin = Whole<int64_t>(from, "lineWin");
    tally.heartWin = Whole<int64_t>(from, "heartWin");
    tally.winSquares = Whole<int64_t>(from, "winSquares");
    ReadAll(Field(from, "triggerWin"), tally.triggerWin, "the triggers' wins");
    const json& largest = Field(from, "largest");
    // Fewer largest wins than the run asks for are accepted, more are not.
    if (!largest.is_array() || largest.size() > static_cast<size_t>(options.largest))
      throw Malformed("it lists more largest wins than the run asks for");
    for (const json& row : largest) {
      List(row, kReels + 1, "a largest win");
      BigWin win{Whole<int32_t>(row[0]), {}};
      for (size_t reel = 0; reel < kReels; ++reel) win.stops[reel] = Whole<int16_t>(row[reel + 1]);
      tally.largest.push_back(win);
    }
  }
  // Every combination of the shard's jobs counted once: a part cut short or doubled is caught here.
  const uint64_t jobs = CycleJobs(options.choice);
  // Example: 1000 combinations in 10 jobs gives 100 each; shard 1 of 3 takes jobs 3 to 5, so its
  // part must count 300.
  const uint64_t perJob = options.choice.Combinations() / jobs;
  if (sheet.spins != (shard.End(jobs) - shard.First(jobs)) * perJob)
    throw Malformed("it counts " + std::to_string(sheet.spins) + " combinations, not its shard's " +
                    std::to_string((shard.End(jobs) - shard.First(jobs)) * perJob));
  return count;
}

// --- the merge

struct ReadPart {
  // Points into the vector passed to CheckShards and stays valid only as long as that vector does.
  const Part* part;
  Shard shard;
};

// Strings are shown without JSON's quotes, anything else as dumped JSON.
std::string Describe(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Throws naming the first setting in which `other` is of another run than `first`.
void SameRun(const ReadPart& first, const ReadPart& other) {
  const json& a = first.part->json.at("run");
  const json& b = other.part->json.at("run");
  if (a == b) return;
  // The kind of run and the build first: under another of either, the other settings differ by the way.
  std::vector<std::string> keys = {"mode", "version"};
  // Only keys of b are checked, so a setting that only a has yields no difference and falls to the
  // message below.
  for (const auto& item : b.items()) keys.push_back(item.key());
  std::string difference;
  for (const std::string& key : keys)
    if (b.contains(key) && (!a.contains(key) || a.at(key) != b.at(key))) {
      const auto name = SettingNames().find(key);
      difference = (name != SettingNames().end() ? name->second : key) + " " + Describe(b.at(key)) +
                   (a.contains(key) ? ", not " + Describe(a.at(key)) : "");
      break;
    }
  if (difference.empty()) difference = "it leaves out settings the other has";
  throw MergeError(other.part->name + " is of another run than " + first.part->name + ": " + difference);
}

std::vector<ReadPart> CheckShards(const std::vector<Part>& parts) {
  if (parts.empty()) throw MergeError("no parts to merge");
  std::vector<ReadPart> read;
  for (const Part& part : parts) {
    try {
      // value() gives "" when the key is absent, so a file without the mark fails here instead of
      // throwing on lookup.
      if (!part.json.is_object() || part.json.value("part", "") != kPartMark)
        throw Malformed("it is no part of a sharded run of varlo-odds");
      if (Whole<int>(part.json, "format") != kPartFormat) throw Malformed("it is written in another layout");
      const json& shard = Field(part.json, "shard");
      read.push_back({&part, {Whole<int>(shard, "index"), Whole<int>(shard, "count")}});
      const Shard& s = read.back().shard;
      if (s.count < 1 || s.count > kMostShards || s.index < 0 || s.index >= s.count)
        throw Malformed("its shard number is out of range");
      if (!Field(part.json, "run").is_object()) throw Malformed("its run's settings are missing");
    } catch (const std::exception& e) {
      throw MergeError(part.name + ": " + e.what());
    }
  }
  // Each part is compared with the first; the first compared with itself returns at once.
  for (const ReadPart& r : read) SameRun(read.front(), r);
  const int count = read.front().shard.count;
  std::vector<const ReadPart*> byIndex(static_cast<size_t>(count));
  for (const ReadPart& r : read) {
    if (r.shard.count != count)
      throw MergeError(r.part->name + " is shard " + std::to_string(r.shard.index) + " of " + std::to_string(r.shard.count) +
                       ", but " + read.front().part->name + " is of a run cut into " + std::to_string(count));
    // The index was checked to be below its own count, and that count equals count here, so the
    // slot is in range.
    const ReadPart*& slot = byIndex[static_cast<size_t>(r.shard.index)];
    if (slot)
      throw MergeError(r.part->name + " repeats shard " + std::to_string(r.shard.index) + " of " + std::to_string(count) +
                       ", already in " + slot->part->name);
    slot = &r;
  }
  std::vector<std::string> missing;
  for (size_t k = 0; k < byIndex.size(); ++k)
    if (!byIndex[k]) missing.push_back(std::to_string(k));
  if (!missing.empty()) {
    std::string list;
    // At most ten numbers are listed: 13 missing of 16 reads "shards 0, ..., 9 and 3 more of 16
    // are missing".
    for (size_t i = 0; i < missing.size() && i < 10; ++i) list += (i ? ", " : "") + missing[i];
    if (missing.size() > 10) list += " and " + std::to_string(missing.size() - 10) + " more";
    throw MergeError("shard" + std::string(missing.size() > 1 ? "s " : " ") + list + " of " + std::to_string(count) +
                     (missing.size() > 1 ? " are" : " is") + " missing (parts given: " + std::to_string(parts.size()) + ")");
  }
  std::vector<ReadPart> ordered;
  // Parts come out in shard order whatever order they were given in, so merged players keep their
  // run-wide numbering.
  for (const ReadPart* r : byIndex) ordered.push_back(*r);
  return ordered;
}

template <typename Read>
auto FromPart(const ReadPart& r, Read read) {
  try {
    return read();
  } catch (const MergeError&) {
    throw;
  } catch (const std::exception& e) {
    throw MergeError(r.part->name + ": " + e.what());
  }
}

}  // namespace

std::string OddsVersion() { return kOddsVersion; }

json SimulationPart(const SimulationOptions& options, bool withExact, Shard shard, const std::vector<PlayerResult>& players) {
  // Numbered with the same floor of one player that SimulationRun writes.
  return Wrap(SimulationRun(options, withExact), shard,
              PlayersJson(players, shard.First(static_cast<uint64_t>(std::max(1, options.players)))));
}

json ExactPart(const ExactOptions& options, Shard shard, const CycleCount& count) {
  return Wrap(ExactRun(options), shard, CountJson(count));
}

std::variant<MergedSimulation, MergedExact> Merge(const std::vector<Part>& parts, int threads) {
  const std::vector<ReadPart> read = CheckShards(parts);
  const ReadPart& first = read.front();
  const json& run = first.part->json.at("run");
  // The mode is read from the first part only; SameRun has already made it equal in all of them.
  const std::string mode = FromPart(first, [&] { return Field(run, "mode").get<std::string>(); });
  if (mode == "simulate") {
    MergedSimulation merged = FromPart(first, [&] { return SimulationOf(run); });
    // Threads are not kept in a part; the caller of the merge chooses them.
    merged.options.threads = threads;
    std::vector<PlayerResult> players;
    for (const ReadPart& r : read) {
      std::vector<PlayerResult> some = FromPart(r, [&] { return PlayersOf(r.part->json, merged.options, r.shard); });
      std::move(some.begin(), some.end(), std::back_inserter(players));
    }
    merged.sim = FromPlayers(std::move(players), merged.options);
    return merged;
  }
  if (mode == "exact") {
    MergedExact merged{FromPart(first, [&] { return ExactOf(run); }), {}};
    merged.options.threads = threads;
    CycleCount total = EmptyCount(merged.options.lineCounts);
    for (const ReadPart& r : read)
      AddCount(total, FromPart(r, [&] { return CountOf(r.part->json, merged.options, r.shard); }), merged.options.largest);
    merged.sheet = FinishCycle(total, merged.options);
    return merged;
  }
  // Reached when the mode names neither kind of run.
  throw MergeError(first.part->name + ": a run of an unknown kind \"" + mode + "\"");
}

}  // namespace varlo::odds
