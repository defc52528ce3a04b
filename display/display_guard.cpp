// The game's side of the display guard: starting the guard program and talking to it.
#include "display/display_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "display/guard_messages.h"

extern char** environ;

namespace varlo {
namespace {

// How long the game waits for a new guard to hold its own connection to the X server, and
// how many guards it starts before it goes on without one.
constexpr int kReadyWaitMs = 5000;
constexpr int kAttempts = 3;

// A game that goes on without a guard says so, once however often it switches the screen.
void SayUnguarded(const std::string& program, const char* why) {
  static std::once_flag said;
  std::call_once(said, [&] {
    std::fprintf(stderr, "varlo: the screen goes back only if the game ends normally: %s: %s\n", program.c_str(), why);
  });
}

void SendAdded(int socket, const AddedMode& mode) {
  guard::Report report{};
  report.kind = guard::ReportKind::added;
  report.created = mode.created ? 1 : 0;
  report.output = mode.output;
  report.mode = mode.mode;
  send(socket, &report, sizeof report, MSG_NOSIGNAL);
}

// The descriptor moved above the ones the guard finds its own on, so that putting one in its
// place cannot close another.
int AboveGuards(int fd) {
  if (fd > guard::kPidPipeFd) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, guard::kPidPipeFd + 1);
  close(fd);
  return moved;
}

void CloseAll(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

}  // namespace

DisplayGuard::~DisplayGuard() {
  Settle();
  if (socket_ >= 0) close(socket_);
}

bool DisplayGuard::Start(Display* game, const ScreenSetting& original) {
  Settle();
  const std::string displayName = DisplayString(game);
  int error = 0;
  const Started first = Spawn(program_, displayName, original, error);
  if (first.socket < 0) {
    SayUnguarded(program_, std::strerror(error));
    return false;
  }
  socket_ = first.socket;
  // The waiting is done beside the game's start. A guard that does not answer is stopped and
  // another started in its place.
  waiter_ = std::thread([this, displayName, original, started = first]() mutable {
    for (int attempt = 1;; ++attempt) {
      if (Answers(started)) return;
      const std::lock_guard hold(lock_);
      close(socket_);
      socket_ = -1;
      if (attempt == kAttempts) {
        SayUnguarded(program_, "it did not answer");
        return;
      }
      int again = 0;
      started = Spawn(program_, displayName, original, again);
      socket_ = started.socket;
      if (socket_ < 0) {
        SayUnguarded(program_, std::strerror(again));
        return;
      }
      for (const AddedMode& mode : added_) SendAdded(socket_, mode);
    }
  });
  return true;
}

void DisplayGuard::Settle() {
  if (waiter_.joinable()) waiter_.join();
}

DisplayGuard::Started DisplayGuard::Spawn(const std::string& program, const std::string& displayName,
                                          const ScreenSetting& original, int& error) {
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
    error = errno;
    return {};
  }
  // The guard's pid comes back on a pipe of its own, so that a guard that never says it is
  // ready can be stopped.
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) {
    error = errno;
    CloseAll({sockets[0], sockets[1]});
    return {};
  }
  const int guardSocket = AboveGuards(sockets[0]);
  const int guardPid = AboveGuards(pidPipe[1]);
  // The setting waits in the socket before the guard exists: however soon the game dies, the
  // guard reads it.
  const std::vector<char> setting = guard::SettingMessage(original);
  errno = 0;
  const bool written = guardSocket >= 0 && guardPid >= 0 &&
                       send(sockets[1], setting.data(), setting.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(setting.size());
  if (!written) {
    error = errno != 0 ? errno : EIO;
    CloseAll({guardSocket, sockets[1], pidPipe[0], guardPid});
    return {};
  }

  // The guard keeps its socket and pid pipe, with /dev/null for its standard streams, and
  // nothing else of the game's. Every signal stays blocked until it ignores the ones that end
  // the game; its session is its own, so a Ctrl+C to the game's process group misses it.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, guardSocket, guard::kSocketFd);
  posix_spawn_file_actions_adddup2(&files, guardPid, guard::kPidPipeFd);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&files, guard::kPidPipeFd + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(displayName.c_str()), nullptr};
  pid_t starter = -1;
  error = posix_spawn(&starter, program.c_str(), &files, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  CloseAll({guardSocket, guardPid});
  if (error != 0) {
    CloseAll({sockets[1], pidPipe[0]});
    return {};
  }
  return {sockets[1], pidPipe[0], starter};
}

bool DisplayGuard::Answers(const Started& started) {
  while (waitpid(started.starter, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_t guard = -1;
  if (read(started.pidPipe, &guard, sizeof guard) != static_cast<ssize_t>(sizeof guard)) guard = -1;
  close(started.pidPipe);
  // A guard without a connection has hung up, and one that does not answer in time is stopped.
  char ready = 0;
  ssize_t got = -1;
  pollfd answer{started.socket, POLLIN, 0};
  int polled;
  while ((polled = poll(&answer, 1, kReadyWaitMs)) < 0 && errno == EINTR) {
  }
  if (polled == 1)
    while ((got = read(started.socket, &ready, 1)) < 0 && errno == EINTR) {
    }
  if (got == 1 && ready == guard::kReady) return true;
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
  guard::Report report{};
  report.kind = guard::ReportKind::restored;
  send(socket_, &report, sizeof report, MSG_NOSIGNAL);
  close(socket_);
  socket_ = -1;
}

}  // namespace varlo
