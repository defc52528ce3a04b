// The game as a whole: it owns the machine, its window and its face, wires the
// player's clicks, keys, the menu and the clocks to the machine's commands,
// brings the machine up and sees every way of ending through the same steps.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <functional>
#include <memory>
#include <optional>

#include "core/machine.h"
#include "core/random_source.h"
#include "display/display_mode.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "presentation/main_window.h"
#include "presentation/sound_player.h"
#include "presentation/spoken_games.h"
#include "presentation/widget_face.h"
#include "shell/game_history.h"
#include "shell/main_window_host.h"

class QKeyEvent;
class QMouseEvent;

namespace varlo {

// What the game is built on, made by main() or by a test.
struct GameServices {
  RandomSource& random;
  SoundPlayer& sounds;
  DisplayMode& display;
  PlayerStore& store;
  // Builds the face on the window; tests put a face of their own there.
  std::function<std::unique_ptr<WidgetFace>(MainWindow&, SoundPlayer&)> makeFace = {};
};

class Game : public QObject, private RestListener {
  Q_OBJECT

 public:
  static constexpr char kLargeFontsTitle[] = "               LARGE FONTS BEING USED !!!";
  static const char* const kLargeFontsText;
  static constexpr char kNotSavedTitle[] = "Record Not Saved";
  static constexpr char kTryAgain[] = "Try Again";
  static constexpr char kEndWithoutSaving[] = "End Without Saving";

  // What the player is told when the last save fails: the file and the system's reason.
  static std::string NotSavedText(const SaveFailure& failure);

  explicit Game(GameServices services);
  ~Game() override;

  // The main window's load. False when the screen is not at 96 pixels per
  // inch: the player was told so, nothing was changed and the program ends.
  bool StartUp();
  // The screen the cabinet is played on, in pixels.
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  // Whether StartUp switches the screen to that very size, whatever the window: the screen has
  // the cabinet's 96 pixels per inch and the desktop does not scale it. Once the application is up.
  static bool SwitchesScreenToItsSize();

  MainWindow& window() const { return *window_; }
  WidgetFace& face() const { return *face_; }
  Machine& machine() const { return *machine_; }
  bool ended() const { return finished_; }
  // Whether the ending saved the player's record; the program's status tells it.
  bool saved() const { return saved_; }
  const CurrentSlot& currentslot() const { return currentslot_; }
  // The games of this session for the player at the machine.
  const GameHistory& history() const { return history_; }

  // The player started the game again while it runs: its windows come to the front, the
  // one that takes input on top. False when there is none to show: the game is ending.
  bool ShowAgain(const QByteArray& startupId);

  // The program is asked to stop from outside: a signal, or the session ending.
  void EndAsked();
  // The same, when no event loop is left to unwind into: the application is quitting.
  void EndNow();

 signals:
  // The game has saved and given the display back; the program ends now.
  void Ended();

 private:
  enum class Ending : uint8_t { CloseRequest, ExitChosen, Outside };

  void ConnectButtons();
  void OnMenu(Widget entry);
  // Options, paytable or about, as the machine allows.
  void OpenMenuWindow(MenuWindow which);
  bool OnKey(QKeyEvent* event);
  // A mouse press on the face: it only ends a recall that is showing.
  bool OnPress(QMouseEvent* event);
  // Shows a game of the history again on the cabinet, once the machine is idle; the menu's
  // entries that would play, move credit or open a window are off meanwhile.
  void Recall(const GameRecord& game);
  // Whether the key or press is one that ends a recall, or a tail of it, and is used up.
  bool EndsRecall(QKeyEvent* event);
  // The space a key becomes, pressed and let go on the control with the focus.
  void GiveFocusedControlASpace();
  void End(Ending how);
  void Finish();
  // The machine came to rest: the player's record goes to the store as play goes on.
  void Rested(const MachineState& kept) override;
  // The last save failed: true when the player asks to try it again.
  bool AskToSaveAgain(const SaveFailure& failure);

  GameServices services_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WidgetFace> face_;
  GameHistory history_;
  std::unique_ptr<SpokenGames> spoken_;
  std::unique_ptr<GameListeners> listeners_;
  std::unique_ptr<Machine> machine_;
  CurrentSlot currentslot_;
  MainWindowHost optionsHost_;
  QMetaObject::Connection menuClosed_;
  // The game the history window asked to show again as it closed.
  std::optional<GameRecord> recallAsked_;
  // Where the player's focus stood as the history window opened: a recall gives it back there.
  QPointer<QWidget> focusBeforeHistory_;
  // The key that ended a recall, whose repeats are its own, and when a press last ended one:
  // neither the repeats nor the second click of a double click reach the machine.
  int recallEndingKey_ = 0;
  QElapsedTimer recallEndingPress_;
  bool ending_ = false;
  bool givingSpace_ = false;
  Ending endedBy_ = Ending::Outside;
  bool finished_ = false;
  bool saved_ = false;
};

}  // namespace varlo
