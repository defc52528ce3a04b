/*
 * Builds the about dialog's controls at fixed places in twips, opens the maker's page when the
 * link label gets a left-button press, and gives the main window back once the dialog finishes.
 * OpenAbout disables the main window, shows the dialog, fits its height and moves it.
 * FitOuterHeight runs again on every move while the dialog is visible, because the frame's size is
 * known only once the window is up.
 */
#include "shell/about_window.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "presentation/face_style.h"
#include "presentation/main_window.h"
#include "presentation/pictures.h"
#include "presentation/twips.h"
#include "shell/menu_window.h"

namespace varlo {

namespace {

// Both sizes are in twips and count the frame; Px turns them into pixels.
constexpr int32_t kAboutWidth = 5730;
constexpr int32_t kOuterHeight = 2145;
// However thick a window manager draws the frame, the link stays whole.
constexpr int32_t kLinkBottom = 1440 + 255;

constexpr char kDescription[] =
    "This type of game is notorious for the small payouts and length of time it takes to get the first 2 "
    "hearts.If you are getting anxious try lowering your bet.";

// The label is parented to `parent`, which owns it and deletes it along with itself.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

// Two lines: the trimmed design caption, then the version the build defines as VARLO_VERSION.
QString TitleLine() {
  return QString::fromLatin1(MainWindow::kDesignCaption).trimmed() + QStringLiteral("\nVersion ") +
         QStringLiteral(VARLO_VERSION);
}

}  // namespace

// The dialog has no parent, so it is a top-level window of its own; an empty opener falls back to
// QDesktopServices::openUrl.
AboutWindow::AboutWindow(QWidget* main, UrlOpener openUrl)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      main_(main),
      openUrl_(openUrl ? std::move(openUrl) : UrlOpener(&QDesktopServices::openUrl)) {
  setObjectName(QStringLiteral("aboutvarlo"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kApplicationTitle));
  setFont(WindowFont(8.25));
  // The height is set again by FitOuterHeight once the frame is known.
  setFixedSize(Px(kAboutWidth), Px(kOuterHeight));
  BuildControls();
  // OK, Enter, Escape and the close box all end here.
  connect(this, &QDialog::finished, this, [this] { GiveBack(main_); });
  StandBeside(this, main);
}

void AboutWindow::BuildControls() {
  auto* icon = AddLabel(this, "picIcon", {}, TwipsRect(240, 240, 450, 450), font());
  icon->setPixmap(LoadPicture(QStringLiteral("about_heart")));
  QFont title = WindowFont(12);
  title.setBold(true);
  AddLabel(this, "lblTitle", TitleLine(), TwipsRect(840, 120, 3135, 825), title);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(TwipsRect(4200, 240, 1260, 345));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The advice wraps in two lines inside its box only a little below the window's own size.
  AddLabel(this, "lblDescription", QString::fromLatin1(kDescription), TwipsRect(120, 960, 5535, 450), WindowFont(7.5));
  QFont lead = WindowFont(9.75);
  lead.setBold(true);
  SetColour(AddLabel(this, "Label2", QStringLiteral("See More Slots At :-"), TwipsRect(120, 1440, 2175, 375), lead),
            QPalette::WindowText, Qt::blue);
  QFont address = WindowFont(9.75);
  address.setUnderline(true);
  link_ = AddLabel(this, "Label3", QString::fromLatin1(kMakerPage), TwipsRect(2280, 1440, 3375, 255), address);
  SetColour(link_, QPalette::WindowText, Qt::blue);
  link_->setCursor(Qt::PointingHandCursor);
  link_->installEventFilter(this);
}

// main_ is a QPointer, so a main window that was destroyed reads as null and the window is still
// moved.
void AboutWindow::centreform(QWidget* window) {
  if (main_ && main_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  window->move(0, 0);
}

// The client height becomes the outer height less the frame, but never less than the link's
// bottom: with a 30-pixel frame it is Px(2145) minus 30, unless that falls below Px(1695).
void AboutWindow::FitOuterHeight() {
  const int frame = frameGeometry().height() - height();
  setFixedHeight(std::max(Px(kOuterHeight) - frame, Px(kLinkBottom)));
}

bool AboutWindow::event(QEvent* event) {
  // A window manager tells the frame it draws only once the window is up; the first
  // move after that is when the height can be made to count the title bar.
  const bool handled = QDialog::event(event);
  // The base class handles the move first, so the frame geometry it reports is current.
  if (event->type() == QEvent::Move && isVisible()) FitOuterHeight();
  return handled;
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == link_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    openUrl_(QUrl(QString::fromLatin1(kMakerPage)));
  // The press is not consumed, so the label still receives it.
  return QDialog::eventFilter(watched, event);
}

AboutWindow* OpenAbout(QWidget* main, UrlOpener openUrl) {
  if (main) main->setEnabled(false);
  auto* window = new AboutWindow(main, std::move(openUrl));
  // Shown before fitting, so that the frame can be measured.
  window->show();
  window->FitOuterHeight();
  window->centreform(window);
  return window;
}

}  // namespace varlo
