/*
 * Builds the paytable window, a fixed-size dialog that paints one loaded picture and has a button
 * that closes it. OpenPaytable disables the main window, shows the paytable and then moves it to
 * the corner. Closing it by any route runs closeEvent, which gives the main window back, and
 * WA_DeleteOnClose then destroys the window.
 */
#include "shell/paytable_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

#include "presentation/pictures.h"
#include "presentation/twips.h"
#include "shell/menu_window.h"

namespace varlo {

namespace {

// Sizes in twips; Px turns them into pixels.
constexpr int32_t kPaytableWidth = 7485;
constexpr int32_t kPaytableHeight = 5640;

}  // namespace

PaytableWindow::PaytableWindow(QWidget* main)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      main_(main),
      schedule_(LoadPicture(QStringLiteral("paytable"))) {
  setObjectName(QStringLiteral("varlopays"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("PAYTABLE"));
  setFixedSize(Px(kPaytableWidth), Px(kPaytableHeight));
  auto* close = new QPushButton(QStringLiteral("close  paytable"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setFont(WindowFont(9.75));
  close->setGeometry(TwipsRect(1860, 1080, 1692, 300));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  StandBeside(this, main);
}

void PaytableWindow::CenterForm(QWidget* window) {
  // A minimised, maximised or full-screen window keeps its place.
  if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  window->move(0, 0);
}

void PaytableWindow::paintEvent(QPaintEvent*) {
  // The picture is a pixel or two larger than the window; its edges are cut off.
  QPainter(this).drawPixmap(0, 0, schedule_);
}

void PaytableWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // main_ is a QPointer, so a main window already destroyed reads as null and GiveBack returns at
  // once.
  GiveBack(main_);
}

PaytableWindow* OpenPaytable(QWidget* main) {
  if (main) main->setEnabled(false);
  auto* window = new PaytableWindow(main);
  window->show();
  PaytableWindow::CenterForm(window);
  return window;
}

}  // namespace varlo
