// The main window: the cabinet's face with its controls and the menu bar. It
// holds widgets only; the machine's face drives them and the game wires them.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

#include "core/cabinet.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QLabel;

namespace varlo {

class FaceControls;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr char kDesignCaption[] = "Dorvan's 9 line Varlo ";
  // The property that names a control's picture from a picture list: "ImageList2(3)".
  static constexpr char kPictureProperty[] = "picture";

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The widget of a control on the face; null for the window itself and the menu.
  QWidget* Find(Control control) const;
  QAction* MenuEntry(Widget entry) const;
  FaceControls& controls() const { return *controls_; }

  // Sees every key press meant for this window or a control on it before the
  // control does; returns true when the press is used up.
  std::function<bool(QKeyEvent*)> onKey;
  // Sees every mouse press or double click on the face, a control on it or not, before the
  // control does (the menu bar keeps its own); returns true when the press is used up.
  std::function<bool(QMouseEvent*)> onPress;

 signals:
  void MenuChosen(varlo::Widget entry);
  // The window was asked to close, by its close box, the window manager or the
  // session; it never refuses, and the game decides what follows.
  void CloseRequested();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();

  QLabel* face_;
  std::unique_ptr<FaceControls> controls_;
  std::map<Widget, QAction*> menu_;
};

}  // namespace varlo
