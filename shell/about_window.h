// The about window: the program's title, a word of advice about the game, and a
// link to the maker's page.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <functional>

namespace varlo {

// Hands a web address to the desktop; true when it was taken.
using UrlOpener = std::function<bool(const QUrl&)>;

// A dialog of its own beside the main window, which stays disabled while it is
// open; it is destroyed when closed, whichever way, and gives the main window back.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kApplicationTitle[] = "slot_varlo";
  static constexpr char kMakerPage[] = "https://varlo.example.org/";

  // Without an opener the desktop's own handler for web addresses opens the page.
  explicit AboutWindow(QWidget* main, UrlOpener openUrl = {});

  // Puts `window` at the top-left corner of the screen while the main window is in
  // its normal state; with the main window minimised or maximised nothing moves.
  void centreform(QWidget* window);

  // Gives the window the height it is shown with, frame and title bar included.
  void FitOuterHeight();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();

  QPointer<QWidget> main_;
  UrlOpener openUrl_;
  QWidget* link_ = nullptr;
};

// The about command's work once its guards have passed and its sound has started:
// disables the main window and shows the about window at the top-left corner.
// The window deletes itself.
AboutWindow* OpenAbout(QWidget* main, UrlOpener openUrl = {});

}  // namespace varlo
