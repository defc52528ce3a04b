// The player's record and settings as start-up and the options window change
// them, only while no money is in play.
#include "core/machine.h"

namespace varlo {

namespace {
// Settings change only between rounds, when the machine is idle or has a menu window open, so no
// money is in play.
bool Between(Phase phase) { return phase == Phase::Idle || phase == Phase::Menu; }
}  // namespace

bool Machine::TakePlayer(const MachineState& record, bool samePlayer) {
  // Only the fields a record stores are copied; bet, feature and last-spin state stay the
  // machine's own.
  if (!Between(phase()) || s_.gambleoffer) return false;
  s_.bank = record.bank;
  s_.wager = record.wager;
  s_.total = record.total;
  s_.games = record.games;
  s_.amountinvested = record.amountinvested;
  s_.winroll = record.winroll;
  s_.reelspeed = record.reelspeed;
  s_.currentplayer = record.currentplayer;
  // Only a different player is reported to the recorder, so a player taken in again keeps the
  // games played so far.
  if (!samePlayer) recorder_.PlayerChanged();
  return true;
}

bool Machine::RenamePlayer(const std::string& name) {
  if (!Between(phase())) return false;
  s_.currentplayer = name;
  return true;
}

bool Machine::ClearPlayerMeters() {
  if (!Between(phase()) || s_.gambleoffer) return false;
  s_.amountinvested = s_.wager = s_.total = s_.bank = s_.games = 0;
  return true;
}

bool Machine::SetReelSpeed(int16_t reelspeed) {
  if (!Between(phase())) return false;
  // The speed is not raised here; StartUp lifts a speed below 1 to 1.
  s_.reelspeed = reelspeed;
  return true;
}

bool Machine::SetWinCounter(bool on) {
  if (!Between(phase())) return false;
  s_.winroll = on ? 1 : 0;
  return true;
}

}  // namespace varlo
