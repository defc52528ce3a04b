// A private X server for one test: Xvfb on a display number it finds free itself, so tests
// that switch modes never touch a display another test is using.
#pragma once

#include <sys/types.h>

#include <string>

namespace varlo::testing {

class XvfbServer {
 public:
  // Starts Xvfb with one screen of `geometry` ("1280x1024x24") and waits until it answers.
  explicit XvfbServer(const std::string& geometry);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  static bool Installed();
  // ":N", or empty when the server did not come up.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace varlo::testing
