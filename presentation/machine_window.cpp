/*
 * Carries out the cabinet's calls on a Qt main window. The window sizes the face, has FaceControls
 * build the controls, then adds a menu, one QTimer per machine timer and the button connections.
 * Each cabinet call is sent to the window itself, a menu entry or a face widget, chosen by the
 * Control it names. Input flows the other way: clicks, menu entries and timeouts call the machine,
 * while exit, about, paytable and options leave as signals. machine_ is declared last, so it is
 * built after the other members and destroyed before them.
 */
#include "presentation/machine_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <sys/prctl.h>

#include "presentation/face_controls.h"
#include "presentation/face_style.h"
#include "presentation/line_segment.h"
#include "presentation/meter_label.h"
#include "presentation/picture_button.h"
#include "presentation/pictures.h"
#include "presentation/reel_box.h"
#include "presentation/twips.h"

namespace varlo {

namespace {

// The client area in twips; Px turns these into pixels.
constexpr int32_t kClientWidth = 9660;
constexpr int32_t kClientHeight = 6840;

// Copies by pointer and length, since a string_view need not end in a null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Each file in the icons resource folder is added to one icon, which then offers every size it
// holds.
QIcon ProgramIcon() {
  QIcon icon;
  for (const QFileInfo& file : QDir(QStringLiteral(":/pictures/icons")).entryInfoList(QDir::Files))
    icon.addFile(file.filePath());
  return icon;
}

}  // namespace

// With CustomizeWindowHint, only the title, system menu and close button are drawn; there is no
// minimise or maximise button.
MachineWindow::MachineWindow(RandomSource& random, SoundPlayer& sounds, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      sounds_(sounds),
      face_(new QLabel(this)),
      machine_(*this, random) {
  setObjectName(QString::fromStdString(ControlName({Widget::varlo})));
  setWindowTitle(QString::fromLatin1(kDesignCaption));
  setWindowIcon(ProgramIcon());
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
  // Find, ConnectButtons and every Set call go through controls_, so it must be built before the
  // steps that follow.
  controls_ = std::make_unique<FaceControls>(face_);

  BuildMenu();
  BuildTimers();
  ConnectButtons();
  // The window takes its layout's size hint and keeps it: the fixed face plus the menu bar, so it
  // cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The pauses are a spin's only clock. The kernel lets each sleep of this thread run
  // 50 microseconds long by default, which adds up over the hundreds of pauses of a spin.
  prctl(PR_SET_TIMERSLACK, 1UL);
}

MachineWindow::~MachineWindow() {
  // Stops every clock before the members go; the QTimers are children of the window and are
  // deleted with it.
  for (QTimer* timer : timers_) timer->stop();
}

QWidget* MachineWindow::Find(Control control) const { return controls_->Find(control); }

// Null for anything not in the menu; the Set methods rely on this to fall through to the face's
// controls.
QAction* MachineWindow::MenuEntry(Widget entry) const {
  const auto found = menu_.find(entry);
  return found == menu_.end() ? nullptr : found->second;
}

void MachineWindow::BuildMenu() {
  const std::pair<Widget, const char*> entries[] = {
      {Widget::mnuexit, "exit"},         {Widget::mnuvarloabout, "about"}, {Widget::mnuzerocredit, "Collect (Zero Credit)"},
      {Widget::mnuptble, "Paytable"}, {Widget::mnuplayer, "Options"},   {Widget::mnuquickcredit, "Quick Credit"},
  };
  for (const auto& [widget, caption] : entries) {
    QAction* entry = menuBar()->addAction(QString::fromLatin1(caption));
    entry->setObjectName(QString::fromStdString(ControlName({widget})));
    menu_[widget] = entry;
  }
  connect(menu_[Widget::mnuexit], &QAction::triggered, this, [this] {
    // The exit sound is started, not looped, before the signal leaves.
    PlaySound(Sound::sound106, false);
    emit ExitChosen();
  });
  connect(menu_[Widget::mnuvarloabout], &QAction::triggered, this, &MachineWindow::AboutChosen);
  connect(menu_[Widget::mnuzerocredit], &QAction::triggered, this, [this] { machine_.Collect(); });
  connect(menu_[Widget::mnuptble], &QAction::triggered, this, &MachineWindow::PaytableChosen);
  connect(menu_[Widget::mnuplayer], &QAction::triggered, this, &MachineWindow::OptionsChosen);
  connect(menu_[Widget::mnuquickcredit], &QAction::triggered, this, [this] { machine_.QuickCredit(); });
}

void MachineWindow::BuildTimers() {
  // One clock per Timer value from 0 to kTimerCount-1, stored at that index, so TimerOf is a plain
  // lookup. Each clock keeps its interval for good and stays stopped until SetTimer starts it.
  for (int i = 0; i < kTimerCount; ++i) {
    const auto timer = static_cast<Timer>(i);
    auto* clock = new QTimer(this);
    clock->setObjectName(Text(TimerName(timer)));
    clock->setInterval(TimerInterval(timer));
    connect(clock, &QTimer::timeout, this, [this, timer] { machine_.Tick(timer); });
    timers_[static_cast<size_t>(i)] = clock;
  }
}

void MachineWindow::ConnectButtons() {
  // A generic lambda, so each command can be its own lambda type.
  auto onClick = [this](Control control, auto command) {
    connect(static_cast<QAbstractButton*>(Find(control)), &QAbstractButton::clicked, this, command);
  };
  for (int k = 1; k <= 5; ++k) {
    // k is captured by value, so each of the five buttons passes its own number.
    onClick(Payline(k), [this, k] { machine_.PressPayline(k); });
    onClick(Play(k), [this, k] { machine_.PressPlay(k); });
  }
  onClick({Widget::COINSIN}, [this] { machine_.CoinIn(); });
  onClick({Widget::takewin}, [this] { machine_.TakeWin(); });
}

void MachineWindow::SetCaption(Control control, std::string_view text) {
  const QString caption = Text(text);
  // Tried in order: the window, a menu entry, then the face widget. The first match returns, and a
  // Control with no widget changes nothing.
  if (control.widget == Widget::varlo) return setWindowTitle(caption);
  if (QAction* entry = MenuEntry(control.widget)) return entry->setText(caption);
  QWidget* widget = Find(control);
  if (auto* meter = qobject_cast<MeterLabel*>(widget)) return meter->SetCaption(caption);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->setText(caption);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->setText(caption);
  // The message panel shows its caption on the label it holds.
  if (widget)
    if (auto* label = widget->findChild<QLabel*>()) label->setText(caption);
}

void MachineWindow::SetVisible(Control control, bool visible) {
  if (control.widget == Widget::varlo) return setVisible(visible);
  if (QAction* entry = MenuEntry(control.widget)) return entry->setVisible(visible);
  if (QWidget* widget = Find(control)) widget->setVisible(visible);
}

bool MachineWindow::IsVisible(Control control) const {
  if (control.widget == Widget::varlo) return isVisible();
  if (QAction* entry = MenuEntry(control.widget)) return entry->isVisible();
  // A control's own flag, whether or not the window itself is on screen yet.
  const QWidget* widget = Find(control);
  return widget && !widget->isHidden();
}

void MachineWindow::SetEnabled(Control control, bool enabled) {
  if (control.widget == Widget::varlo) return setEnabled(enabled);
  if (QAction* entry = MenuEntry(control.widget)) return entry->setEnabled(enabled);
  if (QWidget* widget = Find(control)) widget->setEnabled(enabled);
}

void MachineWindow::SetPicture(Control control, Picture picture) {
  QWidget* widget = Find(control);
  if (!widget) return;
  // Which picture of which list a control shows, kept where an inspector of the face can read it.
  widget->setProperty(kPictureProperty, QString::fromStdString(PictureName(picture)));
  // A widget that is neither a PictureButton nor a label gets only the property.
  if (auto* button = qobject_cast<PictureButton*>(widget)) return button->SetPicture(LoadPicture(picture));
  if (auto* image = qobject_cast<QLabel*>(widget)) image->setPixmap(LoadPicture(picture));
}

void MachineWindow::SetFocus(Control control) {
  if (control.widget == Widget::varlo) {
    // Activates the window first, so the focus lands in a window that has the keyboard.
    activateWindow();
    return setFocus(Qt::OtherFocusReason);
  }
  if (QWidget* widget = Find(control)) widget->setFocus(Qt::OtherFocusReason);
}

void MachineWindow::MoveStrip(int reel, int32_t top) {
  // A reel outside 1 to kReels is ignored; Reel indexes the array by reel-1.
  if (reel >= 1 && reel <= kReels) controls_->Reel(reel)->MoveStrip(top);
}

void MachineWindow::SetPlace(Control control, int32_t left, int32_t top) {
  // Twips from the parent's top-left, converted to pixels.
  if (QWidget* widget = Find(control)) widget->move(Px(left), Px(top));
}

void MachineWindow::SetSegment(int segment, const Segment& geometry) {
  // Only segments 1 to 6 exist, matching the six strokes FaceControls builds.
  if (segment >= 1 && segment <= 6) controls_->Segment(segment)->Place(geometry);
}

void MachineWindow::SetTimer(Timer timer, bool enabled) {
  QTimer* clock = TimerOf(timer);
  // Enabling a running timer leaves its rhythm alone.
  if (!enabled) clock->stop();
  else if (!clock->isActive()) clock->start();
}

// Runs pending events, such as repaints and clicks, while the machine is inside a long loop of its
// own.
void MachineWindow::LetEventsThrough() { QCoreApplication::processEvents(); }

void MachineWindow::Sleep(int milliseconds) {
  // Blocks the GUI thread for the whole pause; zero or a negative value returns at once.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void MachineWindow::ShowMessage(std::string_view title, std::string_view text) {
  // The machine's messages break their lines with a carriage return alone.
  QString body = Text(text);
  // "\r\n" must be replaced first: "a\r\nb" becomes "a\nb", whereas replacing '\r' first would
  // give "a\n\nb".
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(QMessageBox::Information, Text(title), body, QMessageBox::Ok, this);
  // Modal: the machine waits here until OK is pressed.
  box.exec();
}

void MachineWindow::closeEvent(QCloseEvent* event) {
  // Stops any sound, looping ones included, before the window is allowed to close.
  StopSound();
  event->accept();
}

}  // namespace varlo
