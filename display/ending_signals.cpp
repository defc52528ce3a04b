// A signal handler may only do async-signal-safe work: it writes the signal's number into
// a pipe, and the event loop reads it from there on the window thread.
#include "display/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace varlo {
namespace {

// The three signals caught, in the order used for previous below, so the destructor puts each
// one's earlier action back on the same signal.
constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGINT, SIGHUP};
int pipeRead = -1;
int pipeWrite = -1;
std::array<struct sigaction, kEndingSignals.size()> previous{};

// Runs inside the signal handler, so it only calls write; errno is saved and restored so the
// interrupted code never sees the write's error. The pipe is non-blocking, so a full pipe drops
// the byte instead of stalling the handler.
void Note(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = write(pipeWrite, &byte, 1);
  errno = saved;
}

}  // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent) {
  int fds[2];
  // A set write end means another object already owns the handlers; this one then does nothing and
  // leaves notifier_ null, which its destructor checks.
  if (pipeWrite >= 0 || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  pipeRead = fds[0];
  pipeWrite = fds[1];
  notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndingSignals::Drain);
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes calls the signal interrupted; SA_RESETHAND restores the default action as
  // the handler runs, so a second signal ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &action, &previous[i]);
}

EndingSignals::~EndingSignals() {
  if (notifier_ == nullptr) return;
  for (size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
  delete notifier_;
  close(pipeRead);
  close(pipeWrite);
  pipeRead = pipeWrite = -1;
}

void EndingSignals::Drain() {
  unsigned char bytes[16];
  ssize_t n = 0;
  int first = 0;
  // Empties the pipe, as the non-blocking read stops once it is empty, and keeps only the first
  // signal's number; asked_ below makes the emit happen once.
  while ((n = read(pipeRead, bytes, sizeof bytes)) > 0) {
    if (first == 0) first = bytes[0];
  }
  if (first == 0 || asked_) return;
  asked_ = true;
  emit EndingAsked(first);
}

}  // namespace varlo
