// varlo-display-guard: gives the screen back when the game dies before it could.
//
// Started by the game with its socket on descriptor 3 and a pipe on 4, every signal blocked,
// in a session of its own, its only argument the X display's name. It forks once and the first
// process ends at once, after sending the second's pid down the pipe: the game reaps the first,
// and the second, the guard, belongs to init and never waits as the game's zombie.
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/guard_messages.h"
#include "display/randr_screen.h"

namespace {

using namespace varlo;

// All `size` bytes, or false at the end of the stream or an error.
bool ReadAll(int fd, void* into, size_t size) {
  auto* bytes = static_cast<char*>(into);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

std::optional<ScreenSetting> ReadSetting(int socket) {
  guard::SettingHeader header{};
  if (!ReadAll(socket, &header, sizeof header)) return std::nullopt;
  if (header.mark != guard::kSettingMark || header.outputCount > guard::kMostOutputs) return std::nullopt;
  std::vector<uint64_t> outputs(header.outputCount);
  if (!ReadAll(socket, outputs.data(), outputs.size() * sizeof(uint64_t))) return std::nullopt;
  return guard::SettingFrom(header, outputs);
}

int QuitQuietly(Display*) { _exit(0); }

// Holds the socket until it closes, then gives the screen back unless the game said it had.
[[noreturn]] void Guard(const char* displayName, int socket, const ScreenSetting& original) {
  // The guard opens the connection itself: one inherited from the game could not be used here.
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) _exit(0);
  XSetIOErrorHandler(QuitQuietly);
  // A game gone before this answer died with the screen switched: the reading below ends at
  // once, and the screen is given back.
  const char ready = guard::kReady;
  (void)!write(socket, &ready, 1);

  std::vector<AddedMode> added;
  bool restored = false;
  guard::Report report{};
  while (ReadAll(socket, &report, sizeof report)) {
    if (report.kind == guard::ReportKind::added) added.push_back({report.output, report.mode, report.created != 0});
    if (report.kind == guard::ReportKind::restored) restored = true;
  }
  if (!restored) {
    RandrScreen screen(display);
    screen.Apply(original);
    screen.Remove(added);
  }
  _exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The signals that end the game (a Ctrl+C to its process group, a closed terminal, a session
  // ending) are ignored before any is let through: one sent while the guard started waits,
  // blocked, and is dropped here.
  for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) signal(sig, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (argc != 2) return 0;

  // Written before the guard was started: a setting cut short or not the game's leaves the
  // screen alone.
  const std::optional<ScreenSetting> original = ReadSetting(guard::kSocketFd);
  if (!original) return 0;
  const pid_t guardPid = fork();
  if (guardPid == 0) {
    close(guard::kPidPipeFd);
    Guard(argv[1], guard::kSocketFd, *original);
  }
  if (guardPid > 0) (void)!write(guard::kPidPipeFd, &guardPid, sizeof guardPid);
  return 0;
}
