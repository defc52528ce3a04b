// The guard process: forked from the game, it lives on Xlib and plain system calls only.
#include "display/display_guard.h"

#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>
#include <mutex>

namespace varlo {
namespace {

enum class ReportKind : uint8_t { added = 1, restored = 2 };

struct Report {
  ReportKind kind;
  uint8_t created;
  uint64_t output;
  uint64_t mode;
};

bool ReadReport(int socket, Report& report) {
  auto* bytes = reinterpret_cast<char*>(&report);
  size_t got = 0;
  while (got < sizeof report) {
    const ssize_t n = read(socket, bytes + got, sizeof report - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

int QuitQuietly(Display*) { _exit(0); }

// What the guard says once it holds its own connection to the X server.
constexpr char kReady = 1;
// How long the game waits for a new guard to hold its own connection to the X server, and
// how many guards it starts before it goes on without one.
constexpr int kReadyWaitMs = 5000;
constexpr int kAttempts = 3;

// The guard is a copy of a game that may run threads; it keeps to its own X connection and
// its socket, and leaves by _exit so that none of the game's exit handlers run twice. It opens
// the connection itself: a connection opened by the game would leave the game holding a record
// of it that it could neither use nor free, as freeing it speaks on the guard's connection.
[[noreturn]] void RunGuard(const char* displayName, int socket, const ScreenSetting& original, const sigset_t& mask) {
  setsid();
  for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) signal(sig, SIG_IGN);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) _exit(0);
  // The game's other descriptors (its own X connection above all) must close when it dies.
  const unsigned low = static_cast<unsigned>(std::min(socket, ConnectionNumber(display)));
  const unsigned high = static_cast<unsigned>(std::max(socket, ConnectionNumber(display)));
  close_range(3, low - 1, 0);
  close_range(low + 1, high - 1, 0);
  close_range(high + 1, ~0U, 0);
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  XSetIOErrorHandler(QuitQuietly);
  // A game gone before this answer died with the screen switched: the reading below ends at
  // once, and the screen is given back.
  const char ready = kReady;
  (void)!write(socket, &ready, 1);

  std::vector<AddedMode> added;
  bool restored = false;
  Report report{};
  while (ReadReport(socket, report)) {
    if (report.kind == ReportKind::added) added.push_back({report.output, report.mode, report.created != 0});
    if (report.kind == ReportKind::restored) restored = true;
  }
  if (!restored) {
    RandrScreen screen(display);
    screen.Apply(original);
    screen.Remove(added);
  }
  _exit(0);
}

void SendAdded(int socket, const AddedMode& mode) {
  Report report{};
  report.kind = ReportKind::added;
  report.created = mode.created ? 1 : 0;
  report.output = mode.output;
  report.mode = mode.mode;
  send(socket, &report, sizeof report, MSG_NOSIGNAL);
}

}  // namespace

DisplayGuard::~DisplayGuard() {
  Settle();
  if (socket_ >= 0) close(socket_);
}

bool DisplayGuard::Start(Display* game, const ScreenSetting& original) {
  Settle();
  const std::string displayName = DisplayString(game);
  const Forked first = Fork(displayName, original);
  if (first.socket < 0) return false;
  socket_ = first.socket;
  // The waiting is done beside the game's start. A fork of a threaded process can find a lock
  // another thread held at that instant, and hang on it for ever (seen under AddressSanitizer,
  // whose allocator has no fork handlers, while the sound thread loads the sounds). Such a guard
  // is stopped; the next fork finds the lock free.
  waiter_ = std::thread([this, displayName, original, forked = first]() mutable {
    for (int attempt = 1;; ++attempt) {
      if (Answers(forked)) return;
      const std::lock_guard hold(lock_);
      close(socket_);
      socket_ = -1;
      if (attempt == kAttempts) return;
      forked = Fork(displayName, original);
      socket_ = forked.socket;
      if (socket_ < 0) return;
      for (const AddedMode& mode : added_) SendAdded(socket_, mode);
    }
  });
  return true;
}

void DisplayGuard::Settle() {
  if (waiter_.joinable()) waiter_.join();
}

DisplayGuard::Forked DisplayGuard::Fork(const std::string& displayName, const ScreenSetting& original) {
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return {};
  // The guard's pid comes back on a pipe of its own, so that a guard that never says it is
  // ready can be stopped.
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) {
    close(sockets[0]);
    close(sockets[1]);
    return {};
  }
  // Forked twice, so the guard belongs to init at once and never waits as a zombie. A Ctrl+C
  // to the game's process group must not reach the guard before it ignores such signals.
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &mask);
  const pid_t middle = fork();
  if (middle == 0) {
    const pid_t guard = fork();
    if (guard == 0) {
      close(sockets[1]);
      close(pidPipe[0]);
      close(pidPipe[1]);
      RunGuard(displayName.c_str(), sockets[0], original, mask);
    }
    (void)!write(pidPipe[1], &guard, sizeof guard);
    _exit(0);
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  close(sockets[0]);
  close(pidPipe[1]);
  if (middle < 0) {
    close(sockets[1]);
    close(pidPipe[0]);
    return {};
  }
  return {sockets[1], pidPipe[0], middle};
}

bool DisplayGuard::Answers(const Forked& forked) {
  while (waitpid(forked.middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_t guard = -1;
  if (read(forked.pidPipe, &guard, sizeof guard) != static_cast<ssize_t>(sizeof guard)) guard = -1;
  close(forked.pidPipe);
  // A guard without a connection has hung up, and one that does not answer in time is stopped.
  char ready = 0;
  ssize_t got = -1;
  pollfd answer{forked.socket, POLLIN, 0};
  int polled;
  while ((polled = poll(&answer, 1, kReadyWaitMs)) < 0 && errno == EINTR) {
  }
  if (polled == 1)
    while ((got = read(forked.socket, &ready, 1)) < 0 && errno == EINTR) {
    }
  if (got == 1 && ready == kReady) return true;
  if (polled == 0 && guard > 0) kill(guard, SIGKILL);
  return false;
}

void DisplayGuard::Added(const AddedMode& mode) {
  const std::lock_guard hold(lock_);
  added_.push_back(mode);
  if (socket_ >= 0) SendAdded(socket_, mode);
}

void DisplayGuard::StandDown() {
  Settle();
  added_.clear();
  if (socket_ < 0) return;
  Report report{};
  report.kind = ReportKind::restored;
  send(socket_, &report, sizeof report, MSG_NOSIGNAL);
  close(socket_);
  socket_ = -1;
}

}  // namespace varlo
