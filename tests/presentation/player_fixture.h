// The real game brought up as it starts, played with the mouse, with a
// scripted random source and a silent sound player. Its face films each frame
// of a spin: the strips' places when it pauses, and whether every moved strip
// had been painted by then. Pauses pass at once unless a test asks for real time.
#pragma once

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "presentation/main_window.h"
#include "presentation/reel_box.h"
#include "presentation/widget_face.h"
#include "shell/game.h"
#include "tests/presentation/recording_sound_player.h"
#include "tests/support/machine_door.h"
#include "tests/support/memory_player_store.h"
#include "tests/support/quiet_offscreen.h"
#include "tests/support/scripted_random.h"

namespace varlo::testing {

struct Frame {
  int pause;                    // milliseconds asked for after the frame
  std::array<int, kReels> tops;  // each strip's top in its window, in pixels
};

class FilmedFace final : public WidgetFace {
 public:
  using WidgetFace::WidgetFace;

  void MoveStrip(int reel, int32_t top) override {
    const int before = paints_[reel - 1];
    WidgetFace::MoveStrip(reel, top);
    if (paints_[reel - 1] == before) ++unpaintedMoves;
  }
  void Sleep(int milliseconds) override {
    Frame frame{milliseconds, {}};
    for (int reel = 1; reel <= kReels; ++reel) frame.tops[reel - 1] = StripTop(reel);
    frames.push_back(frame);
    if (onSleep) onSleep();
    sleptMs += milliseconds;
    if (realTime) WidgetFace::Sleep(milliseconds);
  }
  void LetEventsThrough() override {
    if (onEvents) onEvents();
    WidgetFace::LetEventsThrough();
  }
  int StripTop(int reel) const { return window().Find({Widget::reel, static_cast<int16_t>(reel)})->y(); }

  // Counts the paints of each strip from now on.
  void WatchPaints() {
    for (int reel = 1; reel <= kReels; ++reel)
      window().Find({Widget::reel, static_cast<int16_t>(reel)})->installEventFilter(&counters_[reel - 1]);
  }

  std::vector<Frame> frames;
  int unpaintedMoves = 0;
  int64_t sleptMs = 0;
  // Whether a pause really waits; off, a spin runs as fast as it can be drawn.
  bool realTime = false;
  // Runs at each pause, after the frame is filmed: what the screen shows then is the frame.
  std::function<void()> onSleep;
  // Runs at each event point of the rules, before the events are let through.
  std::function<void()> onEvents;

 private:
  class PaintCounter : public QObject {
   public:
    explicit PaintCounter(int* count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count_;
      return false;
    }

   private:
    int* count_;
  };

  std::array<int, kReels> paints_{};
  std::array<PaintCounter, kReels> counters_{PaintCounter(&paints_[0]), PaintCounter(&paints_[1]),
                                             PaintCounter(&paints_[2]), PaintCounter(&paints_[3]),
                                             PaintCounter(&paints_[4])};
};

// A display that remembers the modes asked of it.
class RecordingDisplayMode final : public DisplayMode {
 public:
  void SetDisplayMode(int width, int height) override { asked << QStringLiteral("%1x%2").arg(width).arg(height); }
  void FitDisplayMode(int width, int height) override {
    asked << QStringLiteral("fit %1x%2").arg(width).arg(height);
  }
  void RestoreDisplayMode() override { asked << QStringLiteral("restore"); }
  QStringList asked;
};

class Player {
 public:
  // A game on the records `store` holds, or on `kept` when given; started unless told otherwise.
  explicit Player(std::map<int, PlayerRecord> records = {}, bool start = true, PlayerStore* kept = nullptr) {
    store.records = std::move(records);
    QuietOffscreenWarnings();
    random.onOverdraw = [](const char* message) { QTest::qFail(message, __FILE__, __LINE__); };
    PlayerStore& used = kept ? *kept : store;
    game = std::make_unique<Game>(GameServices{random, sounds, display, used, [this](MainWindow& w, SoundPlayer& s) {
                                                 auto filmed = std::make_unique<FilmedFace>(w, s);
                                                 face = filmed.get();
                                                 return filmed;
                                               }});
    window = &game->window();
    if (start) game->StartUp();
    face->WatchPaints();
  }

  bool Exposed() { return QTest::qWaitForWindowExposed(window); }
  QWidget* operator[](Control control) const { return window->Find(control); }
  QString Caption(Control control) const { return qobject_cast<QLabel*>(window->Find(control))->text(); }
  QString PictureOf(Control control) const {
    return window->Find(control)->property(MainWindow::kPictureProperty).toString();
  }
  MachineState& state() { return MachineDoor::State(game->machine()); }
  Machine& machine() { return game->machine(); }

  void Click(Control control) { QTest::mouseClick(window->Find(control), Qt::LeftButton); }
  void PutCoins(int times) {
    for (int i = 0; i < times; ++i) Click({Widget::COINSIN});
  }
  // Presses play(k) with the reels scripted to stop at `stops`; a paid spin
  // stands by its keep draw, a spin that starts the feature needs none.
  // The whole spin runs inside the click.
  void Spin(int k, std::initializer_list<int> stops, bool keepDraw = true) {
    random.Stops(stops);
    if (keepDraw) random.Keep(1);
    face->frames.clear();
    sounds.asked.clear();
    Click(Play(k));
  }

  ScriptedRandom random;
  RecordingSoundPlayer sounds;
  RecordingDisplayMode display;
  MemoryPlayerStore store;
  std::unique_ptr<Game> game;
  MainWindow* window = nullptr;
  FilmedFace* face = nullptr;
};

}  // namespace varlo::testing
