// A guess is offered only while its win could be paid: the grown stake must
// fit the stake's meter and the credit it would be taken into. Taking the win
// stays open, and no label ever shows a figure past the meters.
#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

constexpr int32_t kLargest = 2'147'483'647;

struct LimitCase {
  const char* name;
  int32_t stake;
  int32_t creditBeside;  // the credit left once the stake is out
  bool colour, suit;
};

class Limits : public GambleFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, OfferOnlyTheGuessesThatCanBePaid) {
  const LimitCase& row = GetParam();
  Offer(row.stake);
  s.bank = row.stake + row.creditBeside;
  machine.EnterGamble();
  ASSERT_EQ(machine.phase(), Phase::Gambling);
  EXPECT_EQ(face.Enabled({Widget::betred}), row.colour);
  EXPECT_EQ(face.Enabled({Widget::betblack}), row.colour);
  EXPECT_EQ(face.Visible({Widget::lblblackred}), row.colour);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(face.Enabled({Widget::suitbet, static_cast<int16_t>(k)}), row.suit);
  EXPECT_EQ(face.Visible({Widget::lblsuit}), row.suit);
  EXPECT_TRUE(face.Enabled({Widget::cancelbet}));

  // A guess not offered draws no card (none is scripted) and changes nothing.
  if (!row.colour) machine.Guess(GambleGuess::Red);
  if (!row.suit) machine.Guess(GambleGuess::Clubs);
  EXPECT_EQ(s.gamblecount, 0);
  EXPECT_EQ(s.atrisk, row.stake);
  machine.TakeGamble();
  EXPECT_EQ(s.bank, row.stake + row.creditBeside);
}

INSTANTIATE_TEST_SUITE_P(
    Stakes, Limits,
    ::testing::Values(LimitCase{"BothWellInside", 1000, 500, true, true},
                      LimitCase{"SuitAtTheEdge", kLargest / 4, 3, true, true},
                      LimitCase{"SuitOneCoinPast", kLargest / 4 + 1, 0, true, false},
                      LimitCase{"ColourAtTheEdge", kLargest / 2, 1, true, false},
                      LimitCase{"ColourOneCoinPast", kLargest / 2 + 1, 0, false, false},
                      LimitCase{"TheCreditBesideTakesTheRoom", 1'000'000'000, 200'000'000, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(GambleFixture, RightGuessesClimbToTheLimitAndTheWinIsStillTaken) {
  Offer(300'000'000);
  s.bank = 300'001'000;
  machine.EnterGamble();
  EXPECT_EQ(face.Caption({Widget::lblblackred}), "Black/Red Win = 600000000");
  EXPECT_EQ(face.Caption({Widget::lblsuit}), "Suit Win = 1200000000");
  Card(1);
  machine.Guess(GambleGuess::Red);
  Card(3);
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(s.atrisk, 1'200'000'000);
  EXPECT_EQ(face.Caption({Widget::risklab}), "At Risk  1200000000");
  EXPECT_FALSE(face.Visible({Widget::lblblackred}));
  EXPECT_FALSE(face.Enabled({Widget::betred}) || face.Enabled({Widget::betblack}));
  for (const std::string& entry : face.Logged("caption"))
    EXPECT_EQ(entry.find('-'), std::string::npos) << entry;
  machine.Guess(GambleGuess::Black);
  machine.TakeGamble();
  EXPECT_EQ(s.bank, 1'200'001'000);
  EXPECT_EQ(s.total, 900'000'000);
  EXPECT_EQ(machine.phase(), Phase::Idle);
}

}  // namespace
}  // namespace varlo::testing
