#include "shell/menu_window.h"

#include <QLayout>
#include <QWidget>
#include <QWindow>

namespace varlo {

QFont WindowFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPointSizeF(points);
  return font;
}

void StandBeside(QWidget* window, QWidget* main) {
  if (!main) return;
  QWidget* top = main->window();
  // On X a window manager keeps only a dialog above the window it is transient for; other
  // windows are raised over it by a click on the main window, which is disabled and would
  // then seem dead with its window out of sight.
  window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  window->setWindowIcon(top->windowIcon());
  // Placed before the window system knows the window, the frame goes to the corner;
  // a move between showing and mapping is lost, or puts the title bar off the screen.
  window->move(0, 0);
  window->winId();
  top->winId();
  window->windowHandle()->setTransientParent(top->windowHandle());
  // At once, not later: a window left over would answer to a machine and a face
  // that may go with the main window.
  QObject::connect(top, &QObject::destroyed, window, [window] { delete window; });
}

void MoveToCorner(QWidget* window) {
  // A plain move places the client area; under a window manager its title bar would go
  // above the screen, out of reach. The frame's own place is asked for, and the window
  // system learns it before the window is first shown. The window takes its final size
  // first: a size that changes as it is shown is set with its place, as a client area's.
  if (!window->testAttribute(Qt::WA_WState_Created)) {
    window->move(0, 0);
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    window->winId();
  }
  window->windowHandle()->setFramePosition(QPoint(0, 0));
}

void GiveBack(QWidget* main) {
  if (!main) return;
  main->setEnabled(true);
  // A main window already hidden is ending the game; showing it again would bring it back.
  if (main->isVisible()) main->activateWindow();
}

}  // namespace varlo
