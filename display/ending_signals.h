// The signals that ask the program to end, delivered as a Qt signal on the window thread.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace varlo {

// SIGTERM (a session or process manager), SIGINT (Ctrl+C) and SIGHUP (the terminal went
// away) end a process on the spot, which would skip saving the player and giving the
// display back. While this object lives, the first of them emits EndingAsked instead, once,
// from the event loop of the thread that made the object, so the program can end by its
// one ordinary path. The handler is reset as it runs: the same signal sent again ends the
// process as before, so an ending that hangs can still be stopped. One per process.
class EndingSignals final : public QObject {
  Q_OBJECT

 public:
  explicit EndingSignals(QObject* parent = nullptr);
  ~EndingSignals() override;
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 signals:
  void EndingAsked(int signal);

 private:
  void Drain();

  QSocketNotifier* notifier_ = nullptr;
  bool asked_ = false;
};

}  // namespace varlo
