// How long the player waits for the machine: from the exec of the game to its main window being
// mapped on the screen, as an X client watching the root window sees it. The real program, with
// its own records in a folder of this run's own; each start is ended by SIGTERM and waited for.
// Run under an X server with a session bus (scripts/private_session.sh gives both):
//   build/bench/start_bench [--runs N] [path/to/varlo [path/to/another/varlo]]
// One start first, not counted, writes the records; each counted start then reads them as a player's
// start does. Prints every start, then the minimum, median and maximum in milliseconds. Given two
// games, it starts them in turn, one then the other, so that both meet the same load of a shared
// machine, and prints the median of the ratios of each pair too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The process id a client put on its window, if it did.
std::optional<long> WindowPid(Display* display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data != nullptr) XFree(data);
  return pid;
}

// Whether the window mapped on the root is the game's: its own, or a window manager's frame
// around it.
bool IsTheGames(Display* display, Window window, pid_t game) {
  if (WindowPid(display, window) == game) return true;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) found = WindowPid(display, children[i]) == game;
  if (children != nullptr) XFree(children);
  return found;
}

// Waits for the next event of the display until `deadline`; false when none came.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  XNextEvent(display, &event);
  return true;
}

struct Start {
  double mappedMs = -1;  // negative: the window never appeared
  int status = -1;
};

Start StartOnce(Display* display, const std::string& binary, const std::vector<char*>& env) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  Start start;
  pid_t game = 0;
  const Clock::time_point began = Clock::now();
  if (posix_spawn(&game, binary.c_str(), nullptr, nullptr, argv, env.data()) != 0) return start;
  const Clock::time_point deadline = began + std::chrono::seconds(20);
  XEvent event{};
  while (NextEvent(display, event, deadline)) {
    if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect) continue;
    const Clock::time_point mapped = Clock::now();
    if (!IsTheGames(display, event.xmap.window, game)) continue;
    start.mappedMs = std::chrono::duration<double, std::milli>(mapped - began).count();
    break;
  }
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);
  kill(game, SIGTERM);
  int status = 0;
  while (waitpid(game, &status, 0) < 0) {
  }
  start.status = status;
  return start;
}

}  // namespace

struct Spread {
  double min, median, max;
};

Spread Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

int main(int argc, char* argv[]) {
  int runs = 10;
  std::vector<std::string> games;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      games.emplace_back(argv[i]);
    }
  }
  if (games.empty()) games.emplace_back(VARLO_GAME_BINARY);
  if (games.size() > 2) {
    std::fprintf(stderr, "usage: start_bench [--runs N] [game [other game]]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "start_bench: no X display\n");
    return 2;
  }
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    std::fprintf(stderr, "start_bench: no session bus named; the game's start then waits on D-Bus\n");

  // The records of these starts only.
  char folder[] = "/tmp/start_bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  std::vector<std::string> owned;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) owned.emplace_back(*e);
  owned.push_back(std::string("XDG_CONFIG_HOME=") + folder);
  std::vector<char*> env;
  for (std::string& e : owned) env.push_back(e.data());
  env.push_back(nullptr);

  std::vector<std::vector<double>> times(games.size());
  std::vector<double> ratios;
  int failed = 0;
  for (int run = 0; run <= runs; ++run) {
    std::vector<double> pair;
    for (size_t g = 0; g < games.size(); ++g) {
      const Start start = StartOnce(display, games[g], env);
      const bool clean = WIFEXITED(start.status) && WEXITSTATUS(start.status) == 0;
      if (start.mappedMs < 0 || !clean) {
        std::fprintf(stderr, "start_bench: %s, start %d: %s (status %d)\n", games[g].c_str(), run,
                     start.mappedMs < 0 ? "no window within 20 s" : "did not end cleanly", start.status);
        ++failed;
        continue;
      }
      std::printf("%s %2d: mapped after %.1f ms (%s)\n", run == 0 ? "warm-up" : "start", run, start.mappedMs,
                  games[g].c_str());
      if (run == 0) continue;
      times[g].push_back(start.mappedMs);
      pair.push_back(start.mappedMs);
    }
    if (run > 0 && games.size() == 2 && pair.size() == 2) ratios.push_back(pair[1] / pair[0]);
  }
  std::filesystem::remove_all(folder);
  XCloseDisplay(display);
  for (size_t g = 0; g < games.size(); ++g) {
    if (times[g].empty()) return 1;
    const Spread spread = Of(times[g]);
    std::printf("exec to window mapped, %zu starts: min %.1f ms, median %.1f ms, max %.1f ms (%s)\n",
                times[g].size(), spread.min, spread.median, spread.max, games[g].c_str());
  }
  if (!ratios.empty()) {
    const Spread spread = Of(ratios);
    std::printf("second / first, start by start, %zu pairs: min %.3f, median %.3f, max %.3f\n", ratios.size(),
                spread.min, spread.median, spread.max);
  }
  return failed == 0 ? 0 : 1;
}
