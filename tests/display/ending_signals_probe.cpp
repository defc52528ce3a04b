// A program that ends by its ordinary path when asked by a signal: it reports each call of
// its ending, lets the event loop run a moment longer, and returns from main.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "display/ending_signals.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  varlo::EndingSignals ending;
  int calls = 0;
  QObject::connect(&ending, &varlo::EndingSignals::EndingAsked, &app, [&](int signal) {
    ++calls;
    std::printf("ending %d\n", signal);
    std::fflush(stdout);
    QTimer::singleShot(300, &app, &QCoreApplication::quit);
  });
  std::puts("ready");
  std::fflush(stdout);
  const int code = QCoreApplication::exec();
  std::printf("calls %d\n", calls);
  return code;
}
