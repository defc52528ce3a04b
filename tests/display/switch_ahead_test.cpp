// The start's screen switch made beside the window's building: every later step waits for it,
// so the screen sees the steps in the order the game asked for them.
#include "display/switch_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varlo {
namespace {

// A screen that takes its time over a switch and writes down what it was asked, in order.
class SlowScreen final : public DisplayMode {
 public:
  void SetDisplayMode(int width, int height) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Note("set " + std::to_string(width) + "x" + std::to_string(height));
  }
  void FitDisplayMode(int width, int height) override { Note("fit " + std::to_string(width) + "x" + std::to_string(height)); }
  void RestoreDisplayMode() override { Note("restore"); }

  std::vector<std::string> asked() {
    const std::lock_guard hold(lock_);
    return asked_;
  }
  bool switchedElsewhere() const { return switchedElsewhere_; }

 private:
  void Note(std::string step) {
    const std::lock_guard hold(lock_);
    if (step.starts_with("set") && std::this_thread::get_id() != owner_) switchedElsewhere_ = true;
    asked_.push_back(std::move(step));
  }
  std::mutex lock_;
  std::vector<std::string> asked_;
  const std::thread::id owner_ = std::this_thread::get_id();
  bool switchedElsewhere_ = false;
};

struct NextStep {
  const char* name;
  void (*ask)(DisplayMode&);
  const char* noted;
};

class SwitchAheadTest : public ::testing::TestWithParam<NextStep> {};

TEST_P(SwitchAheadTest, TheNextStepWaitsForTheSwitch) {
  SlowScreen screen;
  {
    SwitchAhead ahead(screen);
    ahead.Start(800, 600);
    GetParam().ask(ahead);
    EXPECT_EQ(screen.asked(), (std::vector<std::string>{"set 800x600", GetParam().noted}));
  }
  EXPECT_TRUE(screen.switchedElsewhere());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SwitchAheadTest,
    ::testing::Values(NextStep{"Set", [](DisplayMode& d) { d.SetDisplayMode(640, 480); }, "set 640x480"},
                      NextStep{"Fit", [](DisplayMode& d) { d.FitDisplayMode(1000, 700); }, "fit 1000x700"},
                      NextStep{"Restore", [](DisplayMode& d) { d.RestoreDisplayMode(); }, "restore"}),
    [](const ::testing::TestParamInfo<NextStep>& step) { return std::string(step.param.name); });

// A game that ends before it asks anything more still finds the switch made when it goes.
TEST(SwitchAhead, EndsOnlyOnceTheSwitchIsMade) {
  SlowScreen screen;
  { SwitchAhead(screen).Start(800, 600); }
  EXPECT_EQ(screen.asked(), std::vector<std::string>{"set 800x600"});
}

}  // namespace
}  // namespace varlo
