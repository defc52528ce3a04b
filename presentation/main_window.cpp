#include "presentation/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <limits>

#include "presentation/face_controls.h"
#include "presentation/face_style.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"
#include "presentation/twips.h"

namespace varlo {

namespace {

constexpr int32_t kClientWidth = 9660;
constexpr int32_t kClientHeight = 6840;

// The program's icon at every size it comes in up to `largest` pixels.
QIcon ProgramIcon(int largest) {
  QIcon icon;
  for (const QFileInfo& file : QDir(QStringLiteral(":/pictures/icons")).entryInfoList(QDir::Files)) {
    const QPixmap size = LoadPicture(QStringLiteral("icons/") + file.completeBaseName());
    if (size.width() <= largest) icon.addPixmap(size);
  }
  return icon;
}

// The sizes title bars and task bars draw. The window manager is handed every size of the
// window's icon, converted and copied over to the X server (a third of a megabyte with the
// two largest): those follow once the window is up.
constexpr int kFirstIconSizes = 64;

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      face_(new BackdropLabel(this)) {
  setObjectName(QString::fromStdString(ControlName({Widget::varlo})));
  setWindowTitle(QString::fromLatin1(kDesignCaption));
  setWindowIcon(ProgramIcon(kFirstIconSizes));
  QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon(std::numeric_limits<int>::max())); });
  // The cabinet picture is larger than the client area; its lower edge is cut off.
  face_->setFixedSize(Px(kClientWidth), Px(kClientHeight));
  face_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  face_->setPixmap(LoadPicture(QStringLiteral("background")));
  face_->setAutoFillBackground(true);
  SetColour(face_, QPalette::Window, Qt::white);
  // The face's own lettering; every control on it sets its own font and colour.
  face_->setFont(FaceFont("Comic Sans MS", 20.25));
  SetColour(face_, QPalette::WindowText, Qt::blue);
  setCentralWidget(face_);
  controls_ = std::make_unique<FaceControls>(face_);
  BuildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Key presses reach the window before the control with the focus.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

QWidget* MainWindow::Find(Control control) const { return controls_->Find(control); }

QAction* MainWindow::MenuEntry(Widget entry) const {
  const auto found = menu_.find(entry);
  return found == menu_.end() ? nullptr : found->second;
}

void MainWindow::BuildMenu() {
  const std::pair<Widget, const char*> entries[] = {
      {Widget::mnuexit, "exit"},         {Widget::mnuvarloabout, "about"}, {Widget::mnuzerocredit, "Collect (Zero Credit)"},
      {Widget::mnuptble, "Paytable"}, {Widget::mnuplayer, "Options"},   {Widget::mnuquickcredit, "Quick Credit"},
      {Widget::mnuhistory, "History"},
  };
  // The entry the keyboard stands on is lit as the one under the mouse is: the style lights
  // only an entry pressed or hovered.
  menuBar()->setStyleSheet(QStringLiteral("QMenuBar::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
  for (const auto& [widget, caption] : entries) {
    QAction* entry = menuBar()->addAction(QString::fromLatin1(caption));
    entry->setObjectName(QString::fromStdString(ControlName({widget})));
    menu_[widget] = entry;
    connect(entry, &QAction::triggered, this, [this, which = widget] { emit MenuChosen(which); });
  }
}

void MainWindow::changeEvent(QEvent* event) {
  // A window over the machine disables it; its menu entries say so too, as a screen reader
  // reads them apart from the window.
  if (event->type() == QEvent::EnabledChange)
    for (const auto& [widget, entry] : menu_) entry->setEnabled(isEnabled());
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit CloseRequested();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool key = type == QEvent::KeyPress && onKey;
  const bool press = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && onPress;
  if (!key && !press) return false;
  // Only presses for this window or a control on it; other windows keep their keys and clicks.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  if (key) return onKey(static_cast<QKeyEvent*>(event));
  if (widget == menuBar() || menuBar()->isAncestorOf(widget)) return false;
  return onPress(static_cast<QMouseEvent*>(event));
}

}  // namespace varlo
