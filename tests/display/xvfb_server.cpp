// Starts Xvfb with -displayfd: the server picks a free display and writes its number back.
#include "tests/display/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace varlo::testing {

// Checks each colon-separated PATH folder for an executable Xvfb. When PATH is unset, it falls
// back to /usr/bin:/bin.
bool XvfbServer::Installed() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
  }
  return false;
}

XvfbServer::XvfbServer(const std::string& geometry) {
  int fds[2];
  // Without a pipe, pid_ stays -1 and name_ stays empty, so the destructor does nothing and name()
  // reports the failure.
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A test that crashes must not leave its server running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    // The child's standard streams go to /dev/null, so only the pipe's write end, passed by its
    // number to -displayfd, carries the display number.
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Closing the parent's copy of the write end lets read return end of file once the child exits,
  // ending the loop early.
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (pid_ > 0 && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // Only digits ended by a newline count: "5\n" gives ":5". A reply cut short by timeout or end of
  // file leaves name_ empty.
  if (!number.empty() && c == '\n') name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child after SIGTERM so no zombie is left behind.
  waitpid(pid_, nullptr, 0);
}

}  // namespace varlo::testing
