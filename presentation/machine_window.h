// The main window: the machine's face built from Qt widgets. It owns the
// machine and feeds it the player's clicks, menu commands and timer ticks.
#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>

#include "core/cabinet.h"
#include "core/machine.h"
#include "core/random_source.h"
#include "presentation/sound_player.h"

class QAction;
class QLabel;
class QTimer;

namespace varlo {

class FaceControls;

class MachineWindow : public QMainWindow, public Cabinet {
  Q_OBJECT

 public:
  static constexpr char kDesignCaption[] = "Dorvan's 9 line Varlo ";
  // The property that names a control's picture from a picture list: "ImageList2(3)".
  static constexpr char kPictureProperty[] = "picture";

  MachineWindow(RandomSource& random, SoundPlayer& sounds, QWidget* parent = nullptr);
  ~MachineWindow() override;

  Machine& machine() { return machine_; }
  // The widget of a control on the face; null for the window itself and the menu.
  QWidget* Find(Control control) const;
  QAction* MenuEntry(Widget entry) const;
  QTimer* TimerOf(Timer timer) const { return timers_[static_cast<size_t>(timer)]; }
  bool keyPreview() const { return keyPreview_; }

  void SetCaption(Control control, std::string_view text) override;
  void SetVisible(Control control, bool visible) override;
  bool IsVisible(Control control) const;
  void SetEnabled(Control control, bool enabled) override;
  void SetPicture(Control control, Picture picture) override;
  void SetFocus(Control control) override;
  void SetKeyPreview(bool on) override { keyPreview_ = on; }
  void MoveStrip(int reel, int32_t top) override;
  void SetPlace(Control control, int32_t left, int32_t top) override;
  void SetSegment(int segment, const Segment& geometry) override;
  void SetTimer(Timer timer, bool enabled) override;
  void PlaySound(Sound sound, bool loop) override { sounds_.PlaySound(sound, loop); }
  void StopSound() override { sounds_.Stop(); }
  void LetEventsThrough() override;
  void Sleep(int milliseconds) override;
  void ShowMessage(std::string_view title, std::string_view text) override;

 signals:
  // Menu commands whose work lies outside the machine.
  void ExitChosen();
  void AboutChosen();
  void PaytableChosen();
  void OptionsChosen();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void BuildTimers();
  void ConnectButtons();

  SoundPlayer& sounds_;
  QLabel* face_;
  std::unique_ptr<FaceControls> controls_;
  std::map<Widget, QAction*> menu_;
  std::array<QTimer*, kTimerCount> timers_{};
  bool keyPreview_ = false;
  Machine machine_;
};

}  // namespace varlo
