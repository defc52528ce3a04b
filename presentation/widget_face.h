// The widgets' side of the machine's face: each step the rules take, done on
// the main window's controls, clocks and sound player.
#pragma once

#include <QObject>
#include <QPixmap>
#include <array>
#include <map>
#include <set>

#include "core/cabinet.h"
#include "presentation/sound_player.h"

class QTimer;
class QWidget;

namespace varlo {

class MainWindow;

class WidgetFace : public QObject, public Cabinet {
  Q_OBJECT

 public:
  // What a screen reader hears as a past game shown again gives the cabinet back.
  static constexpr char kRecallOver[] = "Recall over: back to your game";

  WidgetFace(MainWindow& window, SoundPlayer& sounds);
  ~WidgetFace() override;

  MainWindow& window() const { return window_; }
  QTimer* TimerOf(Timer timer) const { return timers_[static_cast<size_t>(timer)]; }

  void SetCaption(Control control, std::string_view text) override;
  void SetVisible(Control control, bool visible) override;
  void SetEnabled(Control control, bool enabled) override;
  void SetPicture(Control control, Picture picture) override;
  void SetFocus(Control control) override;
  void MoveStrip(int reel, int32_t top) override;
  void SetPlace(Control control, int32_t left, int32_t top) override;
  void SetSegment(int segment, const Segment& geometry) override;
  void SetTimer(Timer timer, bool enabled) override;
  void PlaySound(Sound sound, bool loop) override;
  void StopSound() override;
  void LetEventsThrough() override;
  void Sleep(int milliseconds) override;
  void ShowMessage(std::string_view title, std::string_view text) override;

  // Reads `words` out to a screen reader, once.
  void Say(const QString& words);
  // Says the words whatever shows: Say holds them back under a recall.
  void Speak(const QString& words);

  // Whether the control's own flag says shown, whether or not the window is on screen yet.
  bool IsShown(Control control) const;

  // The game is ending: from now on the clocks stand still, pauses and event
  // points pass at once and sounds stay off, so a round that is running
  // unwinds without showing or waiting for anything.
  void Still();
  bool still() const { return still_; }

 signals:
  // One tick of an enabled clock; the game hands it to the machine.
  void Ticked(varlo::Timer timer);

 private:
  void BuildTimers();
  // The picture, read once: the cells' animations show the same few pictures over and over.
  QPixmap Shown(Picture picture);
  // Shows `caption` on the widget; true when the words changed.
  static bool ShowCaption(QWidget* widget, const QString& caption);
  void SayCaption(QWidget* widget);
  // A meter's caption changed: its value is told once the event loop runs, coalescing the
  // steps of one moment, and a counted win once its count is done.
  void MeterMoved(QWidget* meter);
  void TellMeters();

  MainWindow& window_;
  SoundPlayer& sounds_;
  std::array<QTimer*, kTimerCount> timers_{};
  bool still_ = false;
  std::set<QWidget*> movedMeters_;
  std::map<QWidget*, QString> told_;  // the value each meter last told
  bool meterNewsQueued_ = false;
  // The pictures read lately, by list and index, for the screen's pixel ratio they were read at.
  std::map<std::pair<PictureList, int16_t>, QPixmap> pictures_;
  qreal picturesRatio_ = 0;
};

}  // namespace varlo
