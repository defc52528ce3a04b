// The paytable and about windows as the menu opens them: their controls at their
// places, at the top-left corner, every way of closing them giving the main window
// back, and the link that opens the maker's page. The options window as the game
// hosts it: beside the main window, and the screen size it asks for.
#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "presentation/pictures.h"
#include "shell/about_window.h"
#include "shell/main_window_host.h"
#include "shell/paytable_window.h"
#include "tests/support/memory_player_store.h"
#include "tests/support/quiet_offscreen.h"
#include "tests/support/recording_cabinet.h"
#include "tests/support/scripted_random.h"

namespace varlo::testing {

using Opener = std::function<QWidget*(QWidget* main)>;
using Closer = std::function<void(QWidget* window)>;

// Records, in order, each width and height the game asks the display for, so a test can compare
// the sizes requested; restoring the display records nothing.
class RecordingDisplayMode final : public DisplayMode {
 public:
  void SetDisplayMode(int width, int height) override { modes.emplace_back(width, height); }
  void FitDisplayMode(int width, int height) override { fitted.emplace_back(width, height); }
  void RestoreDisplayMode() override {}
  // Each SetDisplayMode request, oldest first: clicking SSOption2 then SSOption1 leaves {640, 480}
  // then {800, 600} here.
  std::vector<std::pair<int, int>> modes;
  // FitDisplayMode requests, kept apart from modes so that a fit is never counted as a switch.
  std::vector<std::pair<int, int>> fitted;
};

// The options window as the game opens it: on a machine with a recording face, hosted by the shell.
struct OptionsScene {
  // Members are built in declaration order: face and random exist before the machine is built from
  // them, and display exists before the constructor passes it to host.
  RecordingCabinet face;
  ScriptedRandom random;
  Machine machine{face, random};
  MemoryPlayerStore store;
  CurrentSlot slot;
  RecordingDisplayMode display;
  MainWindowHost host;

  // The host is built on the test's main window and the recording display, so the screen sizes
  // chosen in the options window end up in display.modes.
  explicit OptionsScene(QWidget* main) : host(main, display) { machine.SetReelSpeed(1); }
  // The tests hold the returned window either in a QPointer, to see it deleted, or in a
  // unique_ptr, to delete it themselves.
  OptionsWindow* Open() { return OptionsWindow::Open(machine, store, slot, host); }
};

// init gives each test a fresh 640 x 480 main window, shown at (40, 30) and exposed. cleanup
// destroys it.
class MenuWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Owns the main window. Resetting it destroys the window, and windowGoesWithTheMainWindow relies
  // on that to take the opened windows with it.
  std::unique_ptr<QWidget> main_;
  // The URLs the about window asked to open, in order. init clears them, so each test counts only
  // its own clicks.
  QList<QUrl> opened_;

  // "paytable" opens the paytable window and any other name opens the about window. The about
  // window's opener records the URL and reports success rather than opening a page.
  QWidget* Open(const QString& which) {
    if (which == QLatin1String("paytable")) return OpenPaytable(main_.get());
    return OpenAbout(main_.get(), [this](const QUrl& url) {
      opened_ << url;
      return true;
    });
  }
  // Clicks the push button with that object name, as the left mouse button would.
  static void Button(QWidget* window, const char* name) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }

 private slots:
  void initTestCase() { QuietOffscreenWarnings(); }
  // The main window must be shown and exposed first, so that a menu window has a window handle to
  // stand beside and a main window to disable.
  void init() {
    opened_.clear();
    main_ = std::make_unique<QWidget>();
    main_->resize(640, 480);
    main_->move(40, 30);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }
  // Windows that delete themselves on close are only deleted when posted DeferredDelete events
  // run, so those events are delivered here, before the next test begins.
  void cleanup() {
    main_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The width is always the client area's. A negative height compares the whole frame instead:
  // about's -143 means its frame is 143 pixels tall.
  void windowOpensAtTheCornerWithTheMainWindowDisabled_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");   // of the client area
    QTest::addColumn<int>("height");  // of the client area, or negative: of the whole window, frame included
    QTest::newRow("paytable") << "paytable" << "PAYTABLE" << 499 << 376;
    QTest::newRow("about") << "about" << "About slot_varlo" << 382 << -143;
  }
  void windowOpensAtTheCornerWithTheMainWindowDisabled() {
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(int, height);
    QPointer<QWidget> window = Open(which);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(window->width(), width);
    // For paytable, 376 is compared with height(). For about, -frameGeometry().height() is
    // compared with -143.
    QCOMPARE(height > 0 ? window->height() : -window->frameGeometry().height(), height);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // The window manager keeps a dialog above the window it stands beside, so a click
    // on the disabled main window cannot bury it.
    QCOMPARE(window->windowType(), Qt::Dialog);
    // Neither minimise nor maximise may be offered.
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!main_->isEnabled());
    // A Qt child of the disabled main window would be disabled with it.
    QVERIFY(window->isEnabled());
    // The transient parent tells the window system which window the dialog stands beside.
    QCOMPARE(window->windowHandle()->transientParent(), main_->windowHandle());
    // The window is deleted directly, without a close, so only its destruction has to give the
    // main window back.
    delete window;
  }

  // Each place is the control's geometry within its window.
  void controlsSitAtTheirPlacesWithTheirCaptions_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");  // null: the caption is not fixed
    QTest::newRow("Command1") << "paytable" << "Command1" << QRect(124, 72, 113, 20) << "close  paytable";
    QTest::newRow("picIcon") << "about" << "picIcon" << QRect(16, 16, 30, 30) << QString();
    QTest::newRow("lblTitle") << "about" << "lblTitle" << QRect(56, 8, 209, 55) << QString();
    QTest::newRow("cmdOK") << "about" << "cmdOK" << QRect(280, 16, 84, 23) << "OK";
    QTest::newRow("lblDescription")
        << "about" << "lblDescription" << QRect(8, 64, 369, 30)
        << "This type of game is notorious for the small payouts and length of time it takes to get the first 2 "
           "hearts.If you are getting anxious try lowering your bet.";
    QTest::newRow("Label2") << "about" << "Label2" << QRect(8, 96, 145, 25) << "See More Slots At :-";
    QTest::newRow("Label3") << "about" << "Label3" << QRect(152, 96, 225, 17) << "https://varlo.example.org/";
  }
  void controlsSitAtTheirPlacesWithTheirCaptions() {
    QFETCH(QString, which);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    std::unique_ptr<QWidget> window(Open(which));
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), place);
    const auto* button = qobject_cast<QAbstractButton*>(control);
    const auto* label = qobject_cast<QLabel*>(control);
    // Every control named in the data is either a button or a label.
    const QString text = button ? button->text() : label->text();
    if (!caption.isNull()) QCOMPARE(text, caption);
    // Whatever the caption, every word of it is inside the control, none cut off.
    const QRect needed = control->fontMetrics().boundingRect(QRect(QPoint(), place.size()), Qt::TextWordWrap, text);
    QVERIFY2(needed.height() <= place.height() && needed.width() <= place.width(),
             qPrintable(QStringLiteral("%1 needs %2 x %3").arg(name).arg(needed.width()).arg(needed.height())));
  }

  void aboutLettersAreBlueWhereTheyLeadToThePage() {
    std::unique_ptr<QWidget> window(Open(QStringLiteral("about")));
    auto* lead = window->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* link = window->findChild<QLabel*>(QStringLiteral("Label3"));
    // Both lines share the blue colour and the 9.75 point size; only the lead is bold and only the
    // link is underlined.
    for (QLabel* label : {lead, link}) {
      QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
      QCOMPARE(label->font().pointSizeF(), 9.75);
    }
    QVERIFY(lead->font().bold());
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
    QVERIFY(window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
  }

  void closingDestroysTheWindowAndGivesBackTheMainWindow_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<Closer>("close");
    // Closing through the QWindow is what the frame's close box does. closeCall goes through
    // QWidget::close instead.
    const Closer closeBox = [](QWidget* window) { window->windowHandle()->close(); };
    const Closer closeCall = [](QWidget* window) { window->close(); };
    QTest::newRow("paytable by close  paytable") << "paytable" << Closer([](QWidget* w) { Button(w, "Command1"); });
    QTest::newRow("paytable by close box") << "paytable" << closeBox;
    QTest::newRow("paytable by close()") << "paytable" << closeCall;
    QTest::newRow("about by OK") << "about" << Closer([](QWidget* w) { Button(w, "cmdOK"); });
    QTest::newRow("about by Enter") << "about" << Closer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    QTest::newRow("about by Escape") << "about" << Closer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::newRow("about by close box") << "about" << closeBox;
    QTest::newRow("about by close()") << "about" << closeCall;
  }
  void closingDestroysTheWindowAndGivesBackTheMainWindow() {
    QFETCH(QString, which);
    QFETCH(Closer, close);
    QPointer<QWidget> window = Open(which);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(!main_->isEnabled());
    // The main window must be enabled as soon as the closer returns, before any events run.
    // Deletion may come later, which is why the next check waits.
    close(window);
    QVERIFY(main_->isEnabled());
    QVERIFY(main_->isVisible());
    QTRY_VERIFY(window.isNull());
  }

  // Closing gives back the enabled state only: a main window hidden at the end of a game is not
  // shown again.
  void closingLeavesAnEndedGamesWindowHidden() {
    QPointer<QWidget> window = Open(QStringLiteral("paytable"));
    main_->hide();
    window->close();
    QVERIFY(main_->isHidden());
  }

  // At once: a window left until later would still answer to a machine that went with the main window.
  void windowGoesWithTheMainWindow() {
    // The scene is built on main_ before it is reset below, so the options window has the same
    // main window as the other two.
    OptionsScene scene(main_.get());
    QPointer<QWidget> paytable = Open(QStringLiteral("paytable"));
    QPointer<QWidget> about = Open(QStringLiteral("about"));
    QPointer<QWidget> options = scene.Open();
    // No events are processed between the reset and the checks, so all three windows must already
    // be gone when the main window's destructor returns.
    main_.reset();
    QVERIFY(paytable.isNull());
    QVERIFY(about.isNull());
    QVERIFY(options.isNull());
  }

  // The main window is disabled before opening, as the menu would leave it, so its being enabled
  // at the end can only come from the options window's close.
  void optionsWindowStandsBesideAndGivesBackTheMainWindow() {
    OptionsScene scene(main_.get());
    main_->setEnabled(false);
    QPointer<QWidget> window = scene.Open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowHandle()->transientParent(), main_->windowHandle());
    QCOMPARE(window->pos(), QPoint(0, 0));
    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(main_->isEnabled());
  }

  // The order of the clicks matters: SSOption2 asks for 640 x 480 and SSOption1 then asks for 800
  // x 600, matching the recorded list.
  void optionsScreenSizeSwitchesTheDisplayAndPlacesTheMainWindow() {
    OptionsScene scene(main_.get());
    std::unique_ptr<QWidget> window(scene.Open());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const char* option : {"SSOption2", "SSOption1"})
      QTest::mouseClick(window->findChild<QWidget*>(QString::fromLatin1(option)), Qt::LeftButton);
    QCOMPARE(scene.display.modes, (std::vector<std::pair<int, int>>{{640, 480}, {800, 600}}));
    // The frame's place is asked of the window system, which answers in its own time.
    QTRY_COMPARE(main_->pos(), QPoint(0, 0));
  }

  // opens is how many URLs a single click on the link should record: 1 for the left button and 0
  // for the others.
  void linkOpensTheMakersPageOnlyOnTheLeftButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("opens");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 0;
  }
  void linkOpensTheMakersPageOnlyOnTheLeftButton() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, opens);
    std::unique_ptr<QWidget> window(Open(QStringLiteral("about")));
    auto* link = window->findChild<QLabel*>(QStringLiteral("Label3"));
    QTest::mouseClick(link, button);
    QCOMPARE(opened_.size(), opens);
    // The URL asked for is the one the link label shows.
    for (const QUrl& url : opened_) QCOMPARE(url.toString(), link->text());
    // Elsewhere in the window the left button opens nothing.
    QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    QCOMPARE(opened_.size(), opens);
  }

  void cornerPlacementMovesOnlyNormalWindows_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("moves");
    QTest::newRow("paytable normal") << "paytable" << Qt::WindowNoState << true;
    QTest::newRow("paytable minimised") << "paytable" << Qt::WindowMinimized << false;
    QTest::newRow("paytable maximised") << "paytable" << Qt::WindowMaximized << false;
    QTest::newRow("about, main normal") << "about" << Qt::WindowNoState << true;
    QTest::newRow("about, main minimised") << "about" << Qt::WindowMinimized << false;
  }
  // The paytable's placement looks at the window it places, the about window's at the main window.
  void cornerPlacementMovesOnlyNormalWindows() {
    QFETCH(QString, which);
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, moves);
    std::unique_ptr<QWidget> window(Open(which));
    // Moving the window away from the corner first means a position of (0, 0) afterwards can only
    // come from the placement call.
    window->move(120, 90);
    // The paytable's own state is set. For about, the main window's state is set instead, because
    // each placement looks at a different window.
    if (which == QLatin1String("paytable")) {
      window->setWindowState(state);
      PaytableWindow::CenterForm(window.get());
    } else {
      main_->setWindowState(state);
      static_cast<AboutWindow*>(window.get())->centreform(window.get());
    }
    // Each row's moves decides whether the window must end at the corner or stay at (120, 90).
    QCOMPARE(window->pos() == QPoint(0, 0), moves);
  }

  // Also leaves the pictures a player would see in the temporary folder.
  void paytableShowsThePaySchedule() {
    std::unique_ptr<QWidget> window(Open(QStringLiteral("paytable")));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Both images are converted to one format, so the comparison below is by pixel values and not
    // by storage format.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage schedule = LoadPicture(QStringLiteral("paytable")).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!schedule.isNull());
    // The lower half, below the button, is the picture itself.
    const QRect lower(0, 188, shown.width(), shown.height() - 188);
    // The rows from 188 down must match the paytable picture exactly.
    QCOMPARE(shown.copy(lower), schedule.copy(lower));
    // The saved files are left in the temporary folder after the test ends.
    QVERIFY(shown.save(QDir::temp().filePath(QStringLiteral("varlo-paytable.png"))));
    std::unique_ptr<QWidget> about(Open(QStringLiteral("about")));
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    QVERIFY(about->grab().save(QDir::temp().filePath(QStringLiteral("varlo-about.png"))));
  }
};

}  // namespace varlo::testing

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(varlo::testing::MenuWindowsTest)
#include "menu_windows_test.moc"
