// What the double-up panel shows through the face: the card and suit
// pictures, the labels, the banners at rest, the buttons after a loss, and the
// history row as it fills and turns over.
#include <algorithm>

#include "core/cards.h"
#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

// Suit(k) is the k-th suit bet button and Slot(k) the k-th history picture, both counted from 1.
Control Suit(int k) { return {Widget::suitbet, static_cast<int16_t>(k)}; }
Control Slot(int k) { return {Widget::historypic, static_cast<int16_t>(k)}; }

class GamblePanelSteps : public GambleFixture {
 protected:
  // Every test here starts with 500 in the credit.
  void SetUp() override { s.bank = 500; }

  // The captions are compared exactly, including the two spaces after "At Risk", and both win
  // labels must be shown.
  void ExpectLabels(const std::string& risk, const std::string& blackred, const std::string& suit) {
    EXPECT_EQ(face.Caption({Widget::risklab}), risk);
    EXPECT_EQ(face.Caption({Widget::lblblackred}), blackred);
    EXPECT_EQ(face.Caption({Widget::lblsuit}), suit);
    EXPECT_TRUE(face.Visible({Widget::lblblackred}) && face.Visible({Widget::lblsuit}));
  }

  void ExpectBannerAtRest(Widget shown, Widget hidden) {
    EXPECT_TRUE(face.Visible({shown}));
    EXPECT_EQ(face[{shown}].place, std::make_pair(kBannerLeft, kBannerRest));
    EXPECT_FALSE(face.Visible({hidden}));
  }

  // The suit pictures of the history row from left to right, for the slots shown.
  std::vector<int> HistoryRow() const {
    // Pairs of left edge and card number, sorted by left edge, so the order comes from where the
    // slots sit rather than from their indices.
    std::vector<std::pair<int32_t, int>> row;
    for (int k = 1; k <= 5; ++k) {
      const ControlState& slot = face[Slot(k)];
      if (!slot.visible) continue;
      EXPECT_TRUE(slot.picture.has_value());
      // A slot never moved has no recorded place and is taken to sit at its own HistoryLeft(k).
      const int32_t left = slot.place ? slot.place->first : HistoryLeft(k);
      if (slot.place) {
        EXPECT_EQ(slot.place->second, kHistoryTop);
      }
      // The picture index less 5 is the number compared with the scripted cards 1 to 4.
      row.emplace_back(left, slot.picture ? slot.picture->index - 5 : 0);
    }
    std::sort(row.begin(), row.end());
    std::vector<int> cards;
    for (int k = 0; k < static_cast<int>(row.size()); ++k) {
      // After sorting, the n-th shown slot must sit at HistoryLeft(n), so a gap between shown
      // slots fails here.
      EXPECT_EQ(row[static_cast<size_t>(k)].first, HistoryLeft(k + 1)) << "slots closed up";
      cards.push_back(row[static_cast<size_t>(k)].second);
    }
    return cards;
  }
};

// A face-up card and a visible win banner are set first, so the test sees entering replace and
// hide them.
TEST_F(GamblePanelSteps, EnteringPutsTheCardFaceDownAndTheSuitsOnTheirButtons) {
  face.SetPicture({Widget::piccardholder}, FaceUp(2));
  face.SetVisible({Widget::gamblewin}, true);
  Offer(25);
  machine.EnterGamble();
  EXPECT_EQ(face[{Widget::piccardholder}].picture, kJoker);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(face[Suit(k)].picture, SuitPicture(k)) << k;
  ExpectLabels("At Risk  25", "Black/Red Win = 50", "Suit Win = 100");
  EXPECT_TRUE(face.Visible({Widget::pandouble}));
  EXPECT_FALSE(face.Visible({Widget::gamblewin}) || face.Visible({Widget::gamblelose}));
  for (Widget button : {Widget::betred, Widget::betblack, Widget::cancelbet}) EXPECT_TRUE(face.Enabled({button}));
  for (Widget button : {Widget::doublebutton, Widget::COINSIN}) EXPECT_FALSE(face.Enabled({button}));
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(face.Enabled(Play(i)) || face.Enabled(Payline(i)));
}

TEST_F(GamblePanelSteps, ARightGuessShowsTheAceTheGrownStakeAndTheWinBanner) {
  Offer(25);
  machine.EnterGamble();
  Card(3);
  // Card 3 is diamonds, a red card, so Red is right and the stake of 25 becomes 50. The labels
  // then show twice and four times the new stake.
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(face[{Widget::piccardholder}].picture, FaceUp(3));
  ExpectLabels("At Risk  50", "Black/Red Win = 100", "Suit Win = 200");
  ExpectBannerAtRest(Widget::gamblewin, Widget::gamblelose);
  // It slides down from the panel's top, one twip at a time, unseen on the way.
  const auto moves = face.Logged("place gamblewin");
  // Every one-step move of the banner is logged, so the count and the first entry pin down the
  // whole slide, not just its end.
  ASSERT_EQ(moves.size(), 4991u);
  EXPECT_EQ(moves.front(), "place gamblewin=700,10");
  // LABWIN still shows the 25 that was offered, not the grown stake.
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "25");
}

TEST_F(GamblePanelSteps, AWrongGuessAfterARightOneShowsOnlyTheLoseBanner) {
  Offer(25);
  machine.EnterGamble();
  Card(1);
  // Hearts drawn and hearts guessed: a right suit guess takes the stake from 25 to 100.
  machine.Guess(GambleGuess::Hearts);
  std::vector<std::string> duringPause;
  // This runs at each event point of the next guess. The first call sees the card on show with 100
  // still at risk, and later calls see the loss.
  face.onEvents = [&] {
    duringPause.push_back(face.Caption({Widget::risklab}));
    if (duringPause.size() == 1) return;  // the card on show, before its outcome
    EXPECT_EQ(duringPause.back(), "No Win  ");
    EXPECT_TRUE(face.Visible({Widget::pandouble}));
    EXPECT_FALSE(face.Visible({Widget::lblblackred}) || face.Visible({Widget::lblsuit}));
    EXPECT_FALSE(face.Enabled({Widget::betred}) || face.Enabled({Widget::betblack}) ||
                 face.Enabled({Widget::cancelbet}));
  };
  Card(2);
  // Card 2 is clubs, a black card, so Red loses the 100.
  machine.Guess(GambleGuess::Red);
  face.onEvents = nullptr;
  ASSERT_GT(duringPause.size(), 1u);
  EXPECT_EQ(duringPause.front(), "At Risk  100");
  ExpectBannerAtRest(Widget::gamblelose, Widget::gamblewin);
  EXPECT_FALSE(face.Visible({Widget::pandouble}));
  // The outcome leaves the panel's buttons as they were until the next entry.
  EXPECT_FALSE(face.Enabled({Widget::betred}) || face.Enabled({Widget::betblack}) ||
               face.Enabled({Widget::cancelbet}) || face.Enabled({Widget::doublebutton}));
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(face.Enabled(Suit(k)));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(face.Enabled(Play(i)) && face.Enabled(Payline(i)));
  EXPECT_TRUE(face.Enabled({Widget::COINSIN}));
  EXPECT_EQ(face.focus, (Control{Widget::varlo}));
  EXPECT_TRUE(machine.KeysOn());

  // The next entry gives them back.
  Offer(10);
  machine.EnterGamble();
  for (Widget button : {Widget::betred, Widget::betblack, Widget::cancelbet}) EXPECT_TRUE(face.Enabled({button}));
  EXPECT_FALSE(face.Visible({Widget::gamblelose}));
}

TEST_F(GamblePanelSteps, TheHistoryRowFillsThenTurnsOverFromTheSixthCard) {
  Offer(0);  // every right suit guess keeps a stake of nothing at nothing: the gamble stays open
  machine.EnterGamble();
  const int cards[] = {1, 2, 3, 4, 2, 3, 4, 4, 1, 1, 3};
  std::vector<int16_t> counts;
  for (int card : cards) {
    Card(card);
    // SuitGuess(card) names the suit just scripted, so every guess is right and the gamble never
    // ends.
    machine.Guess(SuitGuess(card));
    counts.push_back(s.gamblecount);
    const size_t drawn = counts.size();
    if (drawn == 1) {
      EXPECT_EQ(HistoryRow(), std::vector<int>{1});
      EXPECT_TRUE(face.Visible(Slot(1)));
      EXPECT_FALSE(face[Slot(1)].place.has_value()) << "the first five stay where they are";
    }
    if (drawn == 5) {
      EXPECT_EQ(HistoryRow(), (std::vector<int>{1, 2, 3, 4, 2}));
    }
    if (drawn == 6) {
      // From the sixth card the oldest card drops off. Slot 1, which held it, moves to the
      // rightmost place and slot 2 moves to the leftmost.
      EXPECT_EQ(HistoryRow(), (std::vector<int>{2, 3, 4, 2, 3}));
      EXPECT_EQ(face[Slot(1)].place, std::make_pair(HistoryLeft(5), kHistoryTop));
      EXPECT_EQ(face[Slot(2)].place, std::make_pair(HistoryLeft(1), kHistoryTop));
    }
    if (drawn == 10) {
      EXPECT_EQ(HistoryRow(), (std::vector<int>{3, 4, 4, 1, 1}));
    }
    if (drawn == 11) {
      EXPECT_EQ(HistoryRow(), (std::vector<int>{4, 4, 1, 1, 3}));
      // By the eleventh card slot 1 has again come round to the rightmost place.
      EXPECT_EQ(face[Slot(1)].place, std::make_pair(HistoryLeft(5), kHistoryTop));
    }
  }
  EXPECT_EQ(counts, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6}));
}

TEST_F(GamblePanelSteps, TheHistoryGoesOnFromOneGambleToTheNext) {
  // Spades loses at Red and ends the first gamble. Hearts wins and is then taken. The row is not
  // cleared by the second entry, so it shows both cards.
  for (int card : {4, 1}) {
    Offer(10);
    machine.EnterGamble();
    Card(card);
    machine.Guess(GambleGuess::Red);  // spades loses; hearts wins, then taken
    if (machine.phase() == Phase::Gambling) machine.TakeGamble();
  }
  EXPECT_EQ(HistoryRow(), (std::vector<int>{4, 1}));
}

}  // namespace
}  // namespace varlo::testing
