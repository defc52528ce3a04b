#include "shell/menu_window.h"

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

void GiveBack(QWidget* main) {
  if (!main) return;
  main->setEnabled(true);
  // A main window already hidden is ending the game; showing it again would bring it back.
  if (main->isVisible()) main->activateWindow();
}

}  // namespace varlo
