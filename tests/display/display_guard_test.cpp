// A game that dies with the screen switched: its guard gives the screen back at once.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "display/x_display_mode.h"
#include "tests/display/screen_look.h"

// Last: Xlib's macros (None, Bool, Status) would spoil the test framework's headers.
#include "display/guard_messages.h"
#include "display/randr_screen.h"

extern char** environ;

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

// The processes whose parent is `parent`, zombies included.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid: the name may hold blanks and brackets, so read after its last one.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) children.push_back(std::stoi(entry.path().filename().string()));
  }
  return children;
}

// Polls for up to five seconds: the game reaps the guard program's first process beside its start.
bool HasNoChildren(pid_t parent) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ChildrenOf(parent).empty()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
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

  // The guard is no child of the game's: none stays a zombie while the game plays on.
  EXPECT_TRUE(HasNoChildren(game)) << ::testing::PrintToString(ChildrenOf(game));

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

// A game whose guard program is missing, or is no program, switches the screen and gives it back
// itself, twice, and says once that nothing guards the screen.
struct UnguardedCase {
  const char* name;
  const char* program;
  friend void PrintTo(const UnguardedCase& row, std::ostream* out) { *out << row.name; }
};

class UnguardedGame : public XScreenTest, public ::testing::WithParamInterface<UnguardedCase> {};

TEST_P(UnguardedGame, SwitchesAndGivesBackItselfAndSaysSoOnce) {
  const UnguardedCase& row = GetParam();
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t game = fork();
  if (game == 0) {
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), row.program);
    if (mode == nullptr) _exit(100);
    int wrong = 0;
    for (auto [width, height] : {std::pair{800, 600}, std::pair{640, 480}}) {
      mode->SetDisplayMode(width, height);
      ScreenLook switched = LookAt(display());
      switched.modes = 0;
      if (switched != Showing(width, height, 0)) wrong |= 1;
      mode->RestoreDisplayMode();
      if (LookAt(display()) != Untouched()) wrong |= 2;
    }
    _exit(wrong);
  }
  close(errors[1]);
  std::string said;
  char chunk[256];
  for (ssize_t n; (n = read(errors[0], chunk, sizeof chunk)) != 0;) {
    if (n > 0) said.append(chunk, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(errors[0]);
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not switched, 2: not given back, 100: no display mode";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("varlo: ", 0), 0u) << said;
  EXPECT_NE(said.find(row.program), std::string::npos) << said;
  EXPECT_EQ(LookAt(display()), Untouched());
}

INSTANTIATE_TEST_SUITE_P(Programs, UnguardedGame,
                         ::testing::Values(UnguardedCase{"Missing", "/nonexistent/varlo-display-guard"},
                                           UnguardedCase{"NotAProgram", "/dev/null"}),
                         [](const auto& row) { return row.param.name; });

// The guard program started as the game starts it, the game's setting in its socket, and the
// game gone at once: only a whole setting, as the game writes it, is put back.
enum class Damage { none, nothingWritten, cutInTheHeader, cutInTheOutputs, notTheGamesMark };

struct SettingCase {
  const char* name;
  Damage damage;
  friend void PrintTo(const SettingCase& row, std::ostream* out) { *out << row.name; }
};

// A descriptor of its own, well above those the guard finds its socket and pipe on.
int HighUp(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

class GuardSetting : public XScreenTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(GuardSetting, OnlyAWholeSettingIsPutBack) {
  const SettingCase& row = GetParam();
  const ScreenLook before = LookAt(display());
  Display* user = XOpenDisplay(display().c_str());
  const std::optional<ScreenSetting> original = RandrScreen(user).Current();
  XCloseDisplay(user);
  ASSERT_TRUE(original.has_value());
  ASSERT_EQ(original->outputs.size(), 1u);
  ASSERT_TRUE(UserPicks(display(), 640, 480));
  const ScreenLook picked = LookAt(display());

  std::vector<char> message = guard::SettingMessage(*original);
  if (row.damage == Damage::nothingWritten) message.clear();
  if (row.damage == Damage::cutInTheHeader) message.resize(sizeof(guard::SettingHeader) - 4);
  if (row.damage == Damage::cutInTheOutputs) message.pop_back();
  if (row.damage == Damage::notTheGamesMark) message[0] ^= 0x20;

  int sockets[2];
  int pids[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  ASSERT_EQ(pipe2(pids, O_CLOEXEC), 0);
  const int guardSocket = HighUp(sockets[0]);
  const int guardPids = HighUp(pids[1]);
  ASSERT_EQ(write(sockets[1], message.data(), message.size()), static_cast<ssize_t>(message.size()));
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, guardSocket, guard::kSocketFd);
  posix_spawn_file_actions_adddup2(&files, guardPids, guard::kPidPipeFd);
  posix_spawn_file_actions_addclosefrom_np(&files, guard::kPidPipeFd + 1);
  std::string program = VARLO_DISPLAY_GUARD;
  std::string name = display();
  char* const arguments[] = {program.data(), name.data(), nullptr};
  pid_t starter = -1;
  ASSERT_EQ(posix_spawn(&starter, program.c_str(), &files, nullptr, arguments, environ), 0);
  posix_spawn_file_actions_destroy(&files);
  close(guardSocket);
  close(guardPids);
  // The game is gone before the guard has read a byte.
  close(sockets[1]);

  int status = 0;
  ASSERT_EQ(waitpid(starter, &status, 0), starter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  pid_t guardPid = 0;
  const ssize_t got = read(pids[0], &guardPid, sizeof guardPid);
  close(pids[0]);
  if (row.damage == Damage::none) {
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof guardPid));
    ScreenLook expected = before;
    expected.modes = picked.modes;  // the user's own mode stays listed: the guard never heard of it
    EXPECT_TRUE(Becomes(display(), expected)) << ::testing::PrintToString(LookAt(display()));
  } else {
    // No guard was forked: nothing is left that could touch the screen.
    EXPECT_EQ(got, 0);
    EXPECT_EQ(LookAt(display()), picked);
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, GuardSetting,
                         ::testing::Values(SettingCase{"Whole", Damage::none},
                                           SettingCase{"NothingWritten", Damage::nothingWritten},
                                           SettingCase{"CutInTheHeader", Damage::cutInTheHeader},
                                           SettingCase{"CutInTheOutputs", Damage::cutInTheOutputs},
                                           SettingCase{"NotTheGamesMark", Damage::notTheGamesMark}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
