// The game as a whole: it owns the machine, its window and its face, wires the
// player's clicks, the menu and the clocks to the machine's commands, brings
// the machine up and sees every way of ending through the same steps.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/machine.h"
#include "core/random_source.h"
#include "presentation/main_window.h"
#include "presentation/sound_player.h"
#include "presentation/widget_face.h"

namespace varlo {

class Game : public QObject {
  Q_OBJECT

 public:
  // Builds the face on the window; tests put a face of their own there.
  using FaceMaker = std::function<std::unique_ptr<WidgetFace>(MainWindow&, SoundPlayer&)>;

  Game(RandomSource& random, SoundPlayer& sounds, FaceMaker makeFace = {});
  ~Game() override;

  // The main window's load: shown at the top-left corner with the machine up.
  void StartUp();

  MainWindow& window() const { return *window_; }
  WidgetFace& face() const { return *face_; }
  Machine& machine() const { return *machine_; }
  bool ended() const { return ended_; }

 signals:
  // The game has ended its business; the program ends now.
  void Ended();

 private:
  enum class Ending : uint8_t { CloseRequest, ExitChosen };

  void ConnectButtons();
  void OnMenu(Widget entry);
  void End(Ending how);

  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WidgetFace> face_;
  std::unique_ptr<Machine> machine_;
  bool ended_ = false;
};

}  // namespace varlo
