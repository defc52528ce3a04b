// The offscreen platform warns about every fixed-size window it shows; the
// warning says nothing about the machine, so window tests keep it out of their logs.
#pragma once

#include <QtGlobal>

namespace varlo::testing {

inline void QuietOffscreenWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
        previous(type, context, message);
      });
}

}  // namespace varlo::testing
