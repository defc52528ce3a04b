// The invariants of the machine's state. Each returns what broke, so a failed
// soak says which rule gave way.
#include "tests/soak/meters_law.h"

#include <algorithm>

namespace varlo::testing {

namespace {
// The soak keeps every meter far below the fields' limits; a meter past this
// means the run itself has drifted where the law no longer applies.
constexpr int64_t kFarFromLimits = 1'000'000'000;

std::string Ranges(const MachineState& s) {
  if (std::find(kLineChoices.begin(), kLineChoices.end(), s.lines) == kLineChoices.end()) return "lines out of its choices";
  if (s.betperline != 0 && std::find(kBetChoices.begin(), kBetChoices.end(), s.betperline) == kBetChoices.end())
    return "betperline out of its choices";
  for (int64_t meter : {int64_t{s.bank}, int64_t{s.amountinvested}, int64_t{s.wager}, int64_t{s.total}})
    if (meter > kFarFromLimits || meter < -kFarFromLimits) return "a meter near its limit";
  if (s.games < 0 || s.wager < s.games || int64_t{s.wager} > int64_t{90} * s.games) return "wager not 1..90 coins a game";
  if (s.total < 0) return "total negative";
  if (s.spinwin < 0 || s.featuretotal < 0 || s.featurewin < 0 || s.atrisk < 0) return "a win or stake negative";
  if (s.rolled < 0 || s.rollstep < 0) return "the win counter negative";
  if (s.loopsound != 0 && s.loopsound != 1) return "loopsound not 0 or 1";
  for (int i = 1; i <= kLines; ++i) {
    if (s.winline[i] != 0 && s.winline[i] != i) return "winline not its own line";
    if (s.wincount[i] < 0 || s.wincount[i] > kReels) return "wincount out of 0..5";
  }
  for (int reel = 1; reel <= kReels; ++reel)
    if (s.reelstop[reel] < 0 || s.reelstop[reel] > kStops) return "reelstop out of 1..22";
  return {};
}

std::string Hearts(const MachineState& s, bool complete) {
  int sum = 0;
  for (int reel = 1; reel <= kReels; ++reel) {
    const int16_t code = kReelCode[static_cast<size_t>(reel - 1)];
    if (s.heartcode[reel] != 0 && s.heartcode[reel] != code) return "heartcode not the reel's code";
    if (s.heartcell[reel] < 0 || s.heartcell[reel] > kCells) return "heartcell out of 0..15";
    if (s.reelheld[reel] != 0 && s.reelheld[reel] != 1) return "reelheld not 0 or 1";
    if (s.reelheld[reel] == 1 && s.freespins == 0) return "a reel held with no feature";
    // A held reel keeps the stop that showed its Heart; inside a spin its window may not be read yet.
    if (complete && s.reelheld[reel] == 1 && s.heartcode[reel] != code) return "a held reel without its Heart";
    sum += s.heartcode[reel];
  }
  if (sum != s.heartsum) return "heartsum not the sum of heartcode";
  return {};
}

std::string Feature(const MachineState& s, Phase phase, bool complete) {
  if (s.freespins != 0 && s.freespins != 4) return "freespins not 0 or 4";
  if (s.freespinsplayed < 0 || s.freespinsplayed > s.freespins) return "freespinsplayed out of 0..freespins";
  if (s.freespins == 0) return (phase == Phase::FreeSpins || phase == Phase::FeatureWon) ? "a feature phase with no feature" : "";
  if (s.reelheld[1] != 1 || s.reelheld[2] != 1) return "the feature without reels 1 and 2 held";
  if (complete && s.freespinsplayed < 1) return "a feature between spins with no spin played";
  return {};
}

std::string Rounds(const MachineState& s, Phase phase, bool complete) {
  const bool gamblePhase = phase == Phase::Gambling || phase == Phase::Guessing;
  if (s.gambling && (!gamblePhase || s.gambleoffer || s.featurewin != 0)) return "the gamble open and on offer";
  if (!complete) return {};
  if (s.inround || phase == Phase::Round) return "a round left running";
  if (s.keycount != 0) return "a key press left counted";
  if (s.guessing) return "a guess left playing out";
  // The paytable and about windows leave an offer standing; it waits for them to close.
  if (s.gambleoffer && phase != Phase::Idle && phase != Phase::Menu) return "a gamble on offer outside the idle machine";
  if (s.freespins == 0 && s.featuretotal != 0) return "a feature total with no feature";
  return {};
}
}  // namespace

std::string BrokenInvariant(const MachineState& s, Phase phase, bool complete) {
  for (std::string broken : {Ranges(s), Hearts(s, complete), Feature(s, phase, complete), Rounds(s, phase, complete)})
    if (!broken.empty()) return broken;
  return {};
}

}  // namespace varlo::testing
