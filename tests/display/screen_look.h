// What an X screen shows, read through a connection of the test's own, and a fixture that
// gives every test a fresh 1280 x 1024 server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/display/xvfb_server.h"

namespace varlo::testing {

struct ScreenLook {
  int screenWidth = 0;  // the whole screen
  int screenHeight = 0;
  int pictureWidth = 0;  // the first output's CRTC
  int pictureHeight = 0;
  int modes = 0;  // listed on the first output

  bool operator==(const ScreenLook&) const = default;
  friend void PrintTo(const ScreenLook& look, std::ostream* out) {
    *out << "screen " << look.screenWidth << "x" << look.screenHeight << ", picture " << look.pictureWidth << "x"
         << look.pictureHeight << ", " << look.modes << " modes";
  }
};

ScreenLook LookAt(const std::string& display);

// The look of a screen showing one size, the only mode listed besides the server's own.
inline ScreenLook Showing(int width, int height, int modes) { return {width, height, width, height, modes}; }

// Polls for up to five seconds; other processes (a guard, a probe) change the screen.
bool Becomes(const std::string& display, const ScreenLook& expected);

class XScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  const std::string& display() const { return server_->name(); }
  static ScreenLook Untouched() { return Showing(1280, 1024, 1); }

 private:
  std::unique_ptr<XvfbServer> server_;
};

}  // namespace varlo::testing
