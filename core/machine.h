// The machine: its rules as ordered steps on its state and its face.
#pragma once

#include <cstdint>
#include <optional>

#include "core/cabinet.h"
#include "core/game_recorder.h"
#include "core/machine_state.h"
#include "core/random_source.h"
#include "core/rest_listener.h"
#include "core/show.h"

namespace varlo {

namespace testing {
struct MachineDoor;
}

inline constexpr std::array<int16_t, 5> kLineChoices = {1, 3, 5, 7, 9};
inline constexpr std::array<int16_t, 5> kBetChoices = {1, 2, 3, 5, 10};

// The double-up's guess on suit button k: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
constexpr GambleGuess SuitGuess(int k) {
  return static_cast<GambleGuess>(static_cast<int>(GambleGuess::Hearts) + k - 1);
}

// The play button (1..5) that bets `betperline` coins a line; 0 for no such bet.
int PlayButtonForBet(int betperline);

// The win sound of a base-game spin, by its total win; none for no win.
std::optional<Sound> WinSound(int32_t spinwin);

// The win counter's next step for the amount rolled so far.
int16_t RollStep(int32_t rolled, bool feature);

// The return cap's projected percentage: (total + 220 x bet) / wager x 100,
// to the nearest whole number, halves to the even one.
int32_t ProjectedReturn(int32_t total, int32_t bet, int32_t wager);

// How a spin ended: it stands; it was withdrawn and is replaced; or its charge
// could not be taken (the credit left at an event point before it), so the
// round ends with nothing charged and nothing paid.
enum class Settled : uint8_t { Stood, Withdrawn, Refused };

// State of the window's displays that carries over from spin to spin.
struct DisplayState {
  int16_t showline = 0;
  int16_t showticks = 0;
  int16_t blinkphase = 0;
  int16_t heartframe = 0;
  int16_t wildframe = 0;
};

// The payout regulation: the keep draw that withdraws most winning paid spins,
// and the return cap on the Heart feature. The game always plays with both;
// the odds program can leave them out to measure the machine without them.
struct Regulation {
  bool keepDraw = true;
  bool returnCap = true;
};

class Machine {
 public:
  // `words`: what the show writes on the face; the cabinet's own unless a translation is given.
  Machine(Cabinet& face, RandomSource& random, Regulation regulation = {}, const ShowWords& words = kCabinetWords)
      : show_(face, words), random_(random), regulation_(regulation) {}

  // Read only: the machine changes its state itself, through its commands.
  const MachineState& state() const { return s_; }
  const DisplayState& display() const { return display_; }
  // What the last settled spin made: its stops, held reels, line wins, Hearts and
  // what it did to the feature. Handed on as it is to whoever records or says it.
  const SpinOutcome& outcome() const { return outcome_; }

  // Where the machine stands, from its own state.
  Phase phase() const;

  // The state as the player leaves it when the game ends: the feature's win
  // not yet taken is the player's, as if it had been taken. (A stake at risk
  // in the gamble is the gamble's to give back: the game takes it first.)
  MachineState Leaving() const;

  // Brings the machine up on the values it holds (a player's record, or fresh
  // meters): the caption and meters shown, nine lines lit, a reel speed of at
  // least 1, the greeting sound and the focus on the first play button.
  void StartUp();

  // Credit: the COINS button, "Quick Credit" and "Collect (Zero Credit)".
  void CoinIn();
  void QuickCredit();
  void Collect();
  void ShowCredit() { show_.Credit(s_.bank); }

  // The game round: line buttons and play buttons (k = 1..5), pressed by the
  // player with the mouse or the space bar. Refused unless the machine is idle.
  void PressPayline(int k);
  void PressPlay(int k);

  // The take-win button at the end of the Heart feature; refused until the
  // feature's free spins are all played.
  void TakeWin();

  // Whether the keyboard plays the machine now: between rounds and inside a
  // paid round (where keycount turns a second press away), never during the
  // feature, the gamble or with a menu window open.
  bool KeysOn() const;

  // A key that makes a character: the space bar presses the play button of
  // the current bet; any other key counts, and true says it goes on to the
  // control with the focus as a space. Refused while the keys are off; the
  // credit test comes first for every key.
  bool PressKey(bool space);

  // The menu's window commands (the history window is refused as the options window is). Opening is refused while the feature or the
  // gamble holds money in play (and, for the options window, inside a round,
  // where a slot chosen at an event point would be paid another player's
  // win); while a window is open, no key, button or clock starts a round.
  // True when the window may open: the machine has done its part (the sound
  // stopped or played, the gamble offer withdrawn) and counts it open until
  // CloseMenuWindow.
  bool OpenMenuWindow(MenuWindow window);
  void CloseMenuWindow();

  // Shows a past game again on the cabinet, inside the call: the reels stop on
  // its stops at the player's reel speed, its win lines show in turn, its free
  // spins play with their held reels and its gamble's cards turn, each with its
  // sounds, while the meters show the game's own figures and a notice says it
  // is a recall of game `game.number`. Every control that plays, gambles or
  // moves credit is off meanwhile. Refused unless the machine is idle (false).
  // At its end the cabinet is painted back exactly as it was; nothing of the
  // machine moves: no meter, no record, no draw of the random source.
  bool Recall(const GameRecord& game);
  // Ends a recall at its next event point (any key or click); nothing otherwise.
  void EndRecall();

  // What the cabinet shows under and after the options window, which works on
  // the player's record in its place: the cabinet greyed behind it, the credit
  // meters blank, the caption naming the player as the window writes the name,
  // and at the close the cabinet back with no win showing on it.
  void GreyCabinet();
  void BlankCreditMeters();
  void ShowPlayerCaption(std::string_view shownName);
  void RestoreCabinet();

  // The game's own notices, beside the rules: a message box, and the sound of
  // leaving (the click when the player chose to, silence otherwise).
  void Tell(std::string_view title, std::string_view text);
  void Leaving(bool chosen);

  // Takes back the offer to gamble the last win: DOUBLE UP goes dark.
  void WithdrawGambleOffer();

  // The double-up: after a winning spin, or once the feature's win is taken,
  // the win may be staked on a card's colour (twice the stake) or its suit
  // (four times), again and again, until a wrong guess loses it or the player
  // takes it. EnterGamble (DOUBLE UP) needs a win on offer while the machine is
  // idle; it takes the win out of the credit. Guess (RED, BLACK, the suit
  // buttons) and TakeGamble (the panel's TAKE WIN) need the gamble open and no
  // guess playing out: a guess runs inside its call, up to the end of a losing
  // pause, in Phase::Guessing. A guess that could not be paid is refused;
  // taking the win always is allowed.
  void EnterGamble();
  void Guess(GambleGuess guess);
  void TakeGamble();
  // Whether EnterGamble would open the gamble now.
  bool MayStakeWin() const;
  // Whether a right colour or suit guess could still be paid: the grown stake
  // must fit the stake, the credit and Total Won.
  bool ColourOffered() const { return StakePays(2); }
  bool SuitOffered() const { return StakePays(4); }

  // The player's record and settings, from start-up and the options window;
  // taken only between rounds (idle, or under a menu window), never while
  // money is in play. TakePlayer puts in the stored fields of `record` (bank,
  // wager, total, games, amountinvested, winroll, reelspeed, currentplayer);
  // `samePlayer` when it is the record of the player already at the machine,
  // taken in again, so that the games played so far stay that player's.
  // Neither TakePlayer nor ClearPlayerMeters is taken while a win is on
  // offer: the next player would stake this one's win, and its game's record
  // would hold two players.
  bool TakePlayer(const MachineState& record, bool samePlayer = false);
  bool RenamePlayer(const std::string& name);
  // Empties the player's meters; the name and the settings stay.
  bool ClearPlayerMeters();
  bool SetReelSpeed(int16_t reelspeed);
  bool SetWinCounter(bool on);

  // Who hears of each game as it ends (GameRecord); nobody by default, and then
  // no record is kept at all.
  void Listen(GameListener* listener) { recorder_.Listen(listener); }

  // Who keeps the player's record as the machine comes to rest (RestListener); nobody by default.
  void KeepWith(RestListener* keeper) { keeper_ = keeper; }

  // One tick of an enabled timer.
  void Tick(Timer timer);

 private:
  // Tests reach past the commands to set a scenario up (tests/support/machine_door.h).
  friend struct testing::MachineDoor;

  // The steps of a spin, run inside a play command's round. SpinReels runs
  // StopReels and SettleSpin, and again for as long as a spin is withdrawn.
  Settled SpinReels();
  // Every reel that is not held draws its stop, and the window is read.
  void StopReels();
  Settled SettleSpin();

  // Withdrawn spins replaced in a row before the last replacement stands. With a
  // fair source the chance of reaching it is far below one in 10^100; it only
  // keeps a broken source that repeats itself from looping for ever.
  static constexpr int kMaxReplacements = 1000;

  // The machine has come to rest: the player's record as it would be kept now.
  void Rest(const MachineState& kept) {
    if (keeper_ != nullptr) keeper_->Rested(kept);
  }

  // The double-up's money. StakeWin opens the gamble on the win on offer,
  // taking it out of the credit. SettleGuess books a guess's card, growing the
  // stake when it was right. The gamble closes by LoseStake (after a wrong
  // guess) or TakeStake.
  void StakeWin();
  void SettleGuess(GambleGuess guess, int card, bool right);
  void LoseStake();
  void TakeStake();
  // Whether a right guess multiplying the stake could still be paid.
  bool StakePays(int multiplier) const;

  // Whether credit may come in or go out from the menu now.
  bool CreditMayMove() const;
  void PlayRound(int k);
  void PrepareSpin();
  void EnableBetButtons();
  Settled HeartStep();
  Settled HeartTrigger();
  void HeartRetrigger();
  void EvaluateLines();
  void VoidRound();
  void FreeSpinBookkeeping();
  void ShowTotalBet();

  void WinLineTick();
  void HeartFrameTick();
  void WildFrameTick();
  void WinCounterTick();
  void RespinTick();

  // What the current spin moved, so that a withdrawal reverses exactly that:
  // its charge (bank, wager and games, together) and its win counted in total.
  struct Charge {
    bool charged = false, counted = false;
  };

  // Takes the paid spin's bet as one step, or nothing when the credit does not hold it.
  bool TakeCharge();
  // Whether the spin's win can be counted and paid into every meter it moves.
  bool WinFits(int32_t win) const;

  // The face is the show's alone; the machine tells the show what happened.
  Show show_;
  RandomSource& random_;
  Regulation regulation_;
  Charge charge_;
  GameRecorder recorder_;
  RestListener* keeper_ = nullptr;
  // The spin being settled may not be withdrawn.
  bool lastReplacement_ = false;
  MachineState s_;
  DisplayState display_;
  // A past game is being shown again, and a key or click has asked it to end.
  bool recalling_ = false;
  bool recallEnd_ = false;
  void RecallGame(const GameRecord& game);
  bool RecallGoesOn();
  // Worked out once, as the spin settles; its line list keeps its room from spin to spin.
  SpinOutcome outcome_;
};

}  // namespace varlo
