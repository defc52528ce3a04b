// The paytable window: the pay schedule as one picture and a button that closes it.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace varlo {

// A window of its own beside the main window, which stays disabled while it is
// open; it is destroyed when closed, whichever way, and gives the main window back.
class PaytableWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PaytableWindow(QWidget* main);

  // Puts a window in its normal state at the top-left corner of the screen; a
  // minimised or maximised one stays where it is.
  static void CenterForm(QWidget* window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> main_;
  QPixmap schedule_;
};

// The Paytable command's work once its guards have passed: disables the main window
// and shows the paytable window at the top-left corner. The window deletes itself.
PaytableWindow* OpenPaytable(QWidget* main);

}  // namespace varlo
