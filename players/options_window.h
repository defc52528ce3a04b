// The options window: the six player slots, the current player's name and
// statistics, the reel speed, the win counter and the screen size.
#pragma once

#include <QWidget>
#include <array>

#include "core/machine.h"
#include "players/player_statistics.h"
#include "players/player_store.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varlo {

// What the options window asks of the game around it: the shell answers, as it
// alone knows the main window and the screen.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  // Makes `window` a window of its own, kept above the main window and gone as
  // soon as the main window goes.
  virtual void StandBeside(QWidget* window) = 0;
  // Enables the main window again and gives it the keyboard.
  virtual void GiveBack() = 0;
  // Switches the screen to width x height pixels and places the main window for it.
  virtual void ChooseScreenSize(int width, int height) = 0;
};

// Acts on the machine's state and the record store, on the main window's
// controls through the machine's face, and on the main window itself through
// its host. It is modeless but keeps the main window disabled while it is
// open, and it is destroyed when it closes.
class OptionsWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kCaption[] = "Dezodi Options";
  static constexpr char kMessageTitle[] = "Slot_Varlo";
  static constexpr int kLongestName = 12;  // characters as the player sees them
  static constexpr std::array<int16_t, 5> kReelSpeeds = {1, 2, 4, 8, 10};

  // The host places this window beside the main window and outlives it. The
  // window has no Qt parent, whose disabling would disable it too.
  OptionsWindow(Machine& machine, PlayerStore& store, CurrentSlot& currentslot, OptionsHost& host);

  // What the Options command does once its guards have passed: disables the
  // main window, builds this window, loads it and puts it at the top left.
  static OptionsWindow* Open(Machine& machine, PlayerStore& store, CurrentSlot& currentslot, OptionsHost& host);

  // Shows the window, saves the current record and fills every control from it.
  void Load();

  // Characters of a name as the player counts them: grapheme clusters, so an
  // accented letter or an emoji made of several code points counts once.
  static int NameLength(const QString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildFrames(QWidget* framemain);
  void Connect();

  void ShowSlotName(int slot, const QString& caption);
  void SelectSlot(int slot);
  void EnterName();
  void DeleteDetails();
  void ChooseSpeed(int option);
  void ChooseWinCounter(int option);
  void ChooseScreenSize(int width, int height);
  void Ok();

  void ShowWinCounter();
  void ShowReelSpeed();
  bool ShowStatistics(TitleSet titles);
  void ShowCurrentPlayer(const char* prefix);
  void ShowDeleteCaption();
  void ShowMainCaption();
  void RestoreMainWindow();
  void RefuseName(const char* message);
  void Save();
  QString Upper() const;

  Machine& machine_;
  const MachineState& s_;
  PlayerStore& store_;
  CurrentSlot& currentslot_;
  OptionsHost& host_;

  QLineEdit* player1_ = nullptr;
  QLabel* lblcurrentplayer_ = nullptr;
  std::array<QRadioButton*, kSlots> machine_slots_{};
  std::array<QLabel*, kStatistics> statistics_{};
  QPushButton* btndeletedetails_ = nullptr;
  std::array<QRadioButton*, 2> wincounter_{};
  std::array<QRadioButton*, 5> setspeed_{};
  QRadioButton* ssoption1_ = nullptr;
  QRadioButton* ssoption2_ = nullptr;
  QLabel* speedlab_ = nullptr;
  QPushButton* btnokplayer_ = nullptr;
  QButtonGroup* speeds_ = nullptr;
};

}  // namespace varlo
