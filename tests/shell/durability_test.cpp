// What a session leaves in the records however the game goes: killed outright, its display
// lost under it, or unable to write when it ends. Everything played up to the last settled
// moment is kept, and every record kept balances the books: coins put in less coins taken
// out = wager - total won + credit. A last save that fails is told, never taken for done.
#include <signal.h>

#include <QDir>
#include <gtest/gtest.h>

#include "tests/players/small_disk.h"
#include "tests/shell/game_process.h"
#include "tests/shell/player.h"

namespace varlo::testing {
namespace {

const QString kKeptGame = QStringLiteral(VARLO_GAME);
constexpr char kNotSaved[] = "Record Not Saved";

long long StoredNumber(const StoredRecord& record, const char* key) {
  return record.count(key) ? std::stoll(record.at(key)) : 0;
}

long long KeptBooks(const StoredRecord& r) {
  return StoredNumber(r, "amountinvested") - (StoredNumber(r, "wager") - StoredNumber(r, "total") + StoredNumber(r, "bank"));
}

class Durability : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(screen_.display().empty()) << "Xvfb did not start"; }

  // Starts the game and a player at its window.
  bool StartGame() {
    if (!game_.Start(kKeptGame)) return false;
    const std::optional<unsigned long> window = game_.WaitForMainWindow();
    if (!window) return false;
    window_ = *window;
    player_.emplace(screen_, Places(), screen_.Geometry(window_).topLeft());
    return true;
  }

  // Waits until the records on the disk show `games` games played.
  bool StoredGames(int games) {
    return WaitFor([&] { return StoredNumber(game_.Stored(1), "games") == games; }, 30s);
  }

  std::string Said() const { return game_.output().toStdString(); }

  static const ControlPlaces& Places() {
    static const ControlPlaces places;
    return places;
  }

  XSession screen_;
  GameProcess game_{screen_};
  unsigned long window_ = 0;
  std::optional<Player> player_;
};

TEST_F(Durability, AKillLosesNothingThatWasPlayed) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(player_->PutCoinsIn());
  ASSERT_TRUE(player_->Choose(Widget::mnuquickcredit));
  ASSERT_TRUE(WaitFor([&] { return StoredNumber(game_.Stored(1), "amountinvested") == 5015; }, 30s)) << Said();
  for (int spin = 0; spin < 3; ++spin) ASSERT_TRUE(player_->SpinWithMouse(2)) << "spin " << spin;
  ASSERT_TRUE(StoredGames(3));
  game_.Signal(SIGKILL);
  ASSERT_TRUE(game_.WaitForEnd());

  const StoredRecord kept = game_.Stored(1);
  EXPECT_EQ(kept.at("games"), "3");
  EXPECT_EQ(kept.at("wager"), "54");  // three spins of nine lines at two coins
  EXPECT_EQ(kept.at("amountinvested"), "5015");
  EXPECT_EQ(KeptBooks(kept), 0) << "bank " << kept.at("bank") << ", total " << kept.at("total");
}

TEST_F(Durability, ALostDisplayKeepsWhatWasPlayed) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(player_->PutCoinsIn());
  ASSERT_TRUE(player_->PutCoinsIn());
  ASSERT_TRUE(player_->SpinWithMouse(1));
  ASSERT_TRUE(StoredGames(1));
  screen_.LoseServer();
  ASSERT_TRUE(game_.WaitForEnd());

  const StoredRecord kept = game_.Stored(1);
  EXPECT_EQ(kept.at("games"), "1");
  EXPECT_EQ(kept.at("amountinvested"), "30");
  EXPECT_EQ(KeptBooks(kept), 0);
}

// The records' folder on a disk with no block to spare once the game is playing.
class FullDisk : public Durability {
 protected:
  void SetUp() override {
    Durability::SetUp();
    const QString folder = game_.ConfigFolder() + QStringLiteral("/varlo");
    ASSERT_TRUE(QDir().mkpath(folder));
    disk_.emplace(folder.toStdString());
    if (!disk_->mounted()) GTEST_SKIP() << disk_->refusal();
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(disk_->LeaveFree(0));
    ASSERT_TRUE(player_->PutCoinsIn());
  }

  std::optional<SmallDisk> disk_;
};

TEST_F(FullDisk, TheLastSaveIsToldAndTriedAgainWhenThePlayerAsks) {
  screen_.AskToClose(window_);
  const std::optional<unsigned long> box = screen_.WaitForWindow(kNotSaved);
  ASSERT_TRUE(box.has_value()) << "no message; the game said: " << Said();
  EXPECT_TRUE(game_.Running());
  ASSERT_TRUE(disk_->Empty());
  ASSERT_TRUE(screen_.FocusAndKey(*box, "Return"));  // Try Again
  EXPECT_TRUE(game_.WaitForCleanEnd()) << Said();
  EXPECT_EQ(game_.Stored(1).at("bank"), "15");
}

TEST_F(FullDisk, EndingWithoutSavingIsNoCleanEnd) {
  ASSERT_TRUE(player_->Choose(Widget::mnuexit));
  const std::optional<unsigned long> box = screen_.WaitForWindow(kNotSaved);
  ASSERT_TRUE(box.has_value()) << "no message; the game said: " << Said();
  ASSERT_TRUE(screen_.FocusAndKey(*box, "Escape"));  // End Without Saving
  ASSERT_TRUE(game_.WaitForEnd());
  EXPECT_EQ(game_.ExitCode(), 1);
  EXPECT_TRUE(game_.Stored(1).empty());
}

TEST_F(FullDisk, AnEndingBySignalSaysItCouldNotSave) {
  game_.Signal(SIGTERM);
  ASSERT_TRUE(game_.WaitForEnd());
  EXPECT_EQ(game_.ExitCode(), 1);
  const std::string said = Said();
  EXPECT_NE(said.find("could not be saved in " + game_.StoreFile().toStdString()), std::string::npos) << said;
  EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
}

}  // namespace
}  // namespace varlo::testing
