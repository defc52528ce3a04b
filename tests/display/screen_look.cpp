// Reads the screen with plain Xlib calls, independent of the code that changes it.
#include "tests/display/screen_look.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <thread>

namespace varlo::testing {

// Each call opens its own connection and closes it before returning, so it sees the server as any
// other client would. When the display cannot be opened, every field stays zero.
ScreenLook LookAt(const std::string& name) {
  ScreenLook look;
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return look;
  const Window root = DefaultRootWindow(display);
  Window ignored = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // The root window's geometry gives the size of the whole screen, which can differ from the
  // picture the CRTC shows.
  XGetGeometry(display, root, &ignored, &x, &y, &width, &height, &border, &depth);
  look.screenWidth = static_cast<int>(width), look.screenHeight = static_cast<int>(height);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  // Only the first output is read. With no resources or no outputs, the picture size and the mode
  // count stay zero.
  if (resources != nullptr && resources->noutput > 0) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[0]);
    look.modes = output->nmode;
    // An output with no CRTC (crtc 0) shows no picture, so pictureWidth and pictureHeight stay 0.
    if (output->crtc != 0) {
      XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc);
      look.pictureWidth = static_cast<int>(crtc->width), look.pictureHeight = static_cast<int>(crtc->height);
      XRRFreeCrtcInfo(crtc);
    }
    XRRFreeOutputInfo(output);
  }
  if (resources != nullptr) XRRFreeScreenResources(resources);
  XCloseDisplay(display);
  return look;
}

bool Becomes(const std::string& display, const ScreenLook& expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Whole looks are compared field by field, so agreeing on the size but not on modes keeps
  // polling. Each round opens a fresh connection and then waits 50 ms.
  while (LookAt(display) != expected) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void XScreenTest::SetUp() {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "no Xvfb binary on PATH; display mode tests need their own X server";
  server_ = std::make_unique<XvfbServer>("1280x1024x24");
  ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
  // The fresh server must match Untouched, 1280 x 1024 with one mode, before any test changes it.
  ASSERT_EQ(LookAt(display()), Untouched());
}

}  // namespace varlo::testing
