// How the window system draws the machine, settled before the application starts.
#pragma once

#include <QtGlobal>

namespace varlo {

inline void PrepareWindowSystem() {
  // A spin repaints each reel window at every frame. Through X shared memory every
  // repaint first waits for the server to finish showing the one before, which
  // stretches the spin; plain requests for these small windows do not wait.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace varlo
