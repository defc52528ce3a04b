// The test's own look at an X server whose windows come and go under it, as the game's do: a
// menu that closes, a second start that ends. Another client makes and destroys windows as fast
// as the server takes them while the session walks the window tree, reads captions and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/shell/x_session.h"

// Last: Xlib's macros (None, Bool, Status) would spoil the headers above.
#include <X11/Xlib.h>

namespace varlo::testing {
namespace {

TEST(XSessionTest, LooksAtTheWindowsWhileAnotherClientMakesAndDestroysThem) {
  XSession screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  const QRect area(40, 30, 200, 100);
  const unsigned long stays = screen.Cover(area);
  ASSERT_NE(stays, 0u);

  // Each window lives for one round trip of its own client: about as long as the session takes
  // from listing a window to looking at it.
  std::atomic<bool> done{false};
  std::atomic<long> passed{0};
  std::thread other([&] {
    Display* display = XOpenDisplay(screen.display().c_str());
    if (display == nullptr) return;
    while (!done) {
      const Window window =
          XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 300, 50, 50, 0, 0, 0xffffff);
      XStoreName(display, window, "Passing by");
      XMapRaised(display, window);
      XSync(display, False);
      XDestroyWindow(display, window);
      XSync(display, False);
      ++passed;
    }
    XCloseDisplay(display);
  });

  // Whatever passes, the window that stays is seen where it is in every look.
  int seen = 0;
  const int looks = 400;
  for (int look = 0; look < looks; ++look) {
    const std::vector<unsigned long> stack = screen.Stacking();
    seen += std::count(stack.begin(), stack.end(), stays) == 1 ? 1 : 0;
    screen.FindWindow("Passing by");
    screen.CountWindows("Passing by");
    for (const unsigned long window : stack) {
      screen.Caption(window);
      screen.Geometry(window);
    }
  }
  done = true;
  other.join();
  EXPECT_EQ(seen, looks);
  EXPECT_EQ(screen.Geometry(stays), area);
  EXPECT_TRUE(screen.Viewable(stays));
  EXPECT_GT(passed.load(), looks) << "the other client made too few windows to cross the session's looks";
}

}  // namespace
}  // namespace varlo::testing
