// The record against the machine's state: what a save writes, and the two ways
// a load reads, on complete, damaged and empty records.
#include <gtest/gtest.h>

#include "players/player_record.h"

namespace varlo {
namespace {

// Builds a record from the listed pairs by assigning each text to its key, so keys not listed keep
// whatever a fresh PlayerRecord holds.
PlayerRecord Record(std::initializer_list<std::pair<RecordKey, std::string>> values) {
  PlayerRecord record;
  for (const auto& [key, text] : values) record[key] = text;
  return record;
}

// A complete record but for the keys a test leaves out.
PlayerRecord Stored() {
  // Every value here differs from Playing's except winroll (1 in both), so a test can tell whether
  // each field came from the record or was kept from the prior state.
  return Record({{RecordKey::winroll, "1"}, {RecordKey::reelspeed, "8"}, {RecordKey::amountinvested, "100"},
                 {RecordKey::wager, "250"}, {RecordKey::total, "200"}, {RecordKey::bank, "50"},
                 {RecordKey::games, "30"}, {RecordKey::currentplayer, "Sam"}});
}

// The state a program has after some play, before a load.
MachineState Playing() {
  MachineState s;
  s.winroll = 1;
  s.reelspeed = 4;
  s.amountinvested = 15;
  s.wager = 9;
  s.total = 7;
  s.bank = 13;
  s.games = 1;
  s.currentplayer = "Old";
  return s;
}

// A negative amount and the 32-bit maximum must be written as plain decimal text. The name, with
// its leading blank, semicolon, equals sign, hash and backslash, must be stored exactly as typed.
TEST(PlayerRecord, SaveWritesPlainDecimalTextAndTheNameAsTyped) {
  MachineState s = Playing();
  s.amountinvested = -20;
  s.bank = 2147483647;
  s.currentplayer = " Zoë;=#\\";
  const PlayerRecord record = RecordOf(s);
  EXPECT_EQ(record, Record({{RecordKey::winroll, "1"}, {RecordKey::reelspeed, "4"},
                            {RecordKey::amountinvested, "-20"}, {RecordKey::wager, "9"}, {RecordKey::total, "7"},
                            {RecordKey::bank, "2147483647"}, {RecordKey::games, "1"},
                            {RecordKey::currentplayer, " Zoë;=#\\"}}));
  // Starting from a default state, a StartUp load of this complete record returns true and gives
  // back the same record, so every field round-trips.
  MachineState back;
  EXPECT_TRUE(ApplyRecord(record, LoadMode::StartUp, back));
  EXPECT_EQ(RecordOf(back), record);
}

// An empty record makes ApplyRecord return false in both modes. At start-up the state matches a
// default one; on slot selection the playing state is replaced by defaults, except for a reel
// speed of 1.
TEST(PlayerRecord, EmptyRecordLoadsAsAFreshPlayer) {
  MachineState atStart;
  EXPECT_FALSE(ApplyRecord({}, LoadMode::StartUp, atStart));
  EXPECT_EQ(RecordOf(atStart), RecordOf(MachineState{}));

  MachineState selected = Playing();
  EXPECT_FALSE(ApplyRecord({}, LoadMode::SlotSelection, selected));
  MachineState fresh;
  fresh.reelspeed = 1;
  EXPECT_EQ(RecordOf(selected), RecordOf(fresh));
}

// A cleared wager makes both modes return false with wager 0. StartUp still takes speed 8 and bank
// 50 from the record. SlotSelection sets speed 1 instead of the stored 8, yet still takes total,
// games and name.
TEST(PlayerRecord, MissingWagerSetsSpeedOneOnlyWhenASlotIsSelected) {
  PlayerRecord record = Stored();
  record[RecordKey::wager].clear();

  MachineState atStart;
  EXPECT_FALSE(ApplyRecord(record, LoadMode::StartUp, atStart));
  EXPECT_EQ(atStart.reelspeed, 8);
  EXPECT_EQ(atStart.wager, 0);
  EXPECT_EQ(atStart.bank, 50);

  MachineState selected = Playing();
  EXPECT_FALSE(ApplyRecord(record, LoadMode::SlotSelection, selected));
  EXPECT_EQ(selected.reelspeed, 1);
  EXPECT_EQ(selected.wager, 0);
  EXPECT_EQ(selected.total, 200);
  EXPECT_EQ(selected.games, 30);
  EXPECT_EQ(selected.currentplayer, "Sam");
}

// At start-up an unreadable number keeps the field's prior value: 40000 does not fit the winroll
// field, so it stays 1, and "12.50" is no integer, so bank stays 13. Readable fields are still
// taken, and an empty name replaces "Old".
TEST(PlayerRecord, StartUpKeepsWhatItCannotRead) {
  PlayerRecord record = Stored();
  record[RecordKey::winroll] = "40000";
  record[RecordKey::bank] = "12.50";
  record[RecordKey::currentplayer].clear();
  MachineState s = Playing();
  EXPECT_FALSE(ApplyRecord(record, LoadMode::StartUp, s));
  EXPECT_EQ(s.winroll, 1);
  EXPECT_EQ(s.bank, 13);
  EXPECT_EQ(s.reelspeed, 8);
  EXPECT_EQ(s.games, 30);
  EXPECT_EQ(s.currentplayer, "");
}

// On slot selection the same out-of-width winroll gives 0 instead of keeping the prior 1.
TEST(PlayerRecord, OutOfWidthWinrollIsZeroOnSelection) {
  PlayerRecord record = Stored();
  record[RecordKey::winroll] = "40000";
  MachineState s = Playing();
  EXPECT_FALSE(ApplyRecord(record, LoadMode::SlotSelection, s));
  EXPECT_EQ(s.winroll, 0);
  // The failed read came before the speed's own, which then reads as stored.
  EXPECT_EQ(s.reelspeed, 8);
  EXPECT_EQ(s.bank, 50);
}

// With every key readable, both modes return true and the state writes back exactly as Stored.
TEST(PlayerRecord, CompleteRecordReplacesEverythingInBothModes) {
  for (LoadMode mode : {LoadMode::StartUp, LoadMode::SlotSelection}) {
    MachineState s = Playing();
    EXPECT_TRUE(ApplyRecord(Stored(), mode, s));
    EXPECT_EQ(RecordOf(s), Stored());
  }
}

// A new slot is 1. Select takes 6 but refuses 7 and 0, returning false, and a refused Select
// leaves the number at 6.
TEST(CurrentSlot, TakesOnlySlotsOneToSix) {
  CurrentSlot slot;
  EXPECT_EQ(slot.number(), 1);
  EXPECT_TRUE(slot.Select(6));
  EXPECT_FALSE(slot.Select(7));
  EXPECT_FALSE(slot.Select(0));
  EXPECT_EQ(slot.number(), 6);
}

}  // namespace
}  // namespace varlo
