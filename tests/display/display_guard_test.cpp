// A game that dies with the screen switched: its guard gives the screen back at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "display/x_display_mode.h"
#include "tests/display/screen_look.h"

// Last: Xlib's macros (None, Bool, Status) would spoil the test framework's headers.
#include "display/randr_screen.h"

namespace varlo::testing {
namespace {

enum class Ending { killed, groupInterrupted, groupHungUp, killedAfterRestoring, killedWithNothingChanged };

struct GuardCase {
  const char* name;
  std::vector<std::pair<int, int>> changes;
  Ending ending;
  friend void PrintTo(const GuardCase& row, std::ostream* out) { *out << row.name; }
};

// A game in a process of its own and its own process group, as a terminal starts one:
// it switches the screen, says so on the pipe, and waits to be ended.
pid_t StartGame(const std::string& display, const GuardCase& row) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(ready[0]);
    std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display.c_str(), VARLO_DISPLAY_GUARD);
    if (mode == nullptr) _exit(1);
    for (auto [width, height] : row.changes) mode->SetDisplayMode(width, height);
    if (row.ending == Ending::killedAfterRestoring) mode->RestoreDisplayMode();
    [[maybe_unused]] const ssize_t written = write(ready[1], "k", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  const bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  return started ? pid : -1;
}

// The user picks a size of their own through a connection of theirs; false when refused.
bool UserPicks(const std::string& display, int width, int height) {
  Display* user = XOpenDisplay(display.c_str());
  RandrScreen screen(user);
  std::vector<AddedMode> added;
  const auto now = screen.Current();
  const auto mode = now ? screen.ModeFor(*now, width, height, added) : std::nullopt;
  const auto next = mode ? screen.Switched(*now, *mode) : std::nullopt;
  const bool applied = next && screen.Apply(*next);
  XCloseDisplay(user);
  return applied;
}

class DisplayGuardEnding : public XScreenTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DisplayGuardEnding, ScreenReturnsToTheUsersMode) {
  const GuardCase& row = GetParam();
  // Already at the game's size, the screen needs no change, and nothing is there to undo.
  if (row.ending == Ending::killedWithNothingChanged) {
    ASSERT_TRUE(UserPicks(display(), 800, 600));
  }
  const ScreenLook before = LookAt(display());
  const pid_t game = StartGame(display(), row);
  ASSERT_GT(game, 0);
  const auto [width, height] = row.changes.back();
  ScreenLook switched = LookAt(display());
  ScreenLook expectedLook = Untouched();
  if (row.ending == Ending::killedAfterRestoring || row.ending == Ending::killedWithNothingChanged) {
    ASSERT_EQ(switched, before);
    // The user picks a size of their own after the game gave the screen back, or while it runs
    // on a screen it never changed: no guard may put an older size back when the game goes.
    ASSERT_TRUE(UserPicks(display(), 640, 480));
    expectedLook = LookAt(display());
    ASSERT_EQ(expectedLook.pictureWidth, 640);
  } else {
    switched.modes = 0;
    ASSERT_EQ(switched, Showing(width, height, 0));
  }

  if (row.ending == Ending::groupInterrupted) kill(-game, SIGINT);
  if (row.ending == Ending::groupHungUp) kill(-game, SIGHUP);
  kill(game, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_TRUE(Becomes(display(), expectedLook)) << ::testing::PrintToString(LookAt(display()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(LookAt(display()), expectedLook);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DisplayGuardEnding,
    ::testing::Values(GuardCase{"Killed", {{800, 600}}, Ending::killed},
                      GuardCase{"KilledAfterTwoChanges", {{800, 600}, {640, 480}}, Ending::killed},
                      GuardCase{"CtrlCToTheWholeGroup", {{800, 600}}, Ending::groupInterrupted},
                      GuardCase{"TerminalClosed", {{640, 480}}, Ending::groupHungUp},
                      GuardCase{"KilledAfterRestoring", {{800, 600}}, Ending::killedAfterRestoring},
                      GuardCase{"KilledOnAScreenAlreadyAtItsSize", {{800, 600}}, Ending::killedWithNothingChanged}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
