// The main window as built: every control where the cabinet's drawing puts it,
// with its name, font, colour and starting state; the menu, timers and frame.
#include <QAction>
#include <QColor>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "presentation/line_segment.h"
#include "presentation/main_window.h"
#include "presentation/twips.h"
#include "presentation/sound_player.h"
#include "presentation/widget_face.h"
#include "tests/support/quiet_offscreen.h"

namespace varlo {

// Each test gets a fresh MainWindow, with a WidgetFace built on it, shown and exposed; the tests
// check the placement, visibility, fonts and colours of named controls, the menu bar, the timers,
// the fixed frame, and what the face's calls change.
class WindowLayoutTest : public QObject {
  Q_OBJECT

 private:
  // A member of the test object, so it outlives every face built in init; each face is handed this
  // one player.
  SilentSoundPlayer sounds_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WidgetFace> face_;

  // findChild searches all descendants, not only direct children, and yields null when no object
  // has the name; callers check for null before use.
  QWidget* Named(const QString& name) const { return window_->findChild<QWidget*>(name); }

 private slots:
  void initTestCase() { testing::QuietOffscreenWarnings(); }
  // Runs before every test function, so no test sees captions, strokes or strip positions left
  // over by another.
  void init() {
    window_ = std::make_unique<MainWindow>();
    face_ = std::make_unique<WidgetFace>(*window_, sounds_);
    window_->show();
    // Geometry and grabs are read only after the window is really exposed, so they reflect the
    // laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    // The face was built on the window, so it is destroyed first.
    face_.reset();
    window_.reset();
  }

  void controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // pixels inside the control's container
    QTest::newRow("Lblcredit") << "Lblcredit" << QRect(136, 0, 73, 17);
    QTest::newRow("Lblwin") << "Lblwin" << QRect(272, 0, 57, 17);
    QTest::newRow("LABLAST") << "LABLAST" << QRect(347, 13, 72, 22);
    QTest::newRow("lbllastbet") << "lbllastbet" << QRect(448, 0, 49, 17);
    QTest::newRow("spinsleft") << "spinsleft" << QRect(40, 384, 367, 40);
    QTest::newRow("back1") << "back1" << QRect(53, 53, 100, 300);
    QTest::newRow("back2") << "back2" << QRect(163, 53, 100, 300);
    QTest::newRow("back5") << "back5" << QRect(493, 53, 100, 300);
    // The strip sits 3 pixels above the top of its reel box, which is why a grab of back2 starts 3
    // pixels into strip 2.
    QTest::newRow("reel3 at design") << "reel3" << QRect(0, -3, 100, 2900);
    QTest::newRow("flasher(1) top of reel 1") << "flasher(1)" << QRect(0, 0, 100, 100);
    QTest::newRow("flasher(4) bottom of reel 2") << "flasher(4)" << QRect(0, 200, 100, 100);
    QTest::newRow("flasher(12) top of reel 4") << "flasher(12)" << QRect(0, 0, 100, 100);
    QTest::newRow("flasher(14) middle of reel 5") << "flasher(14)" << QRect(0, 100, 100, 100);
    QTest::newRow("l(1) left") << "l(1)" << QRect(0, 187, 35, 35);
    QTest::newRow("l(10) right") << "l(10)" << QRect(607, 187, 35, 35);
    QTest::newRow("l(4)") << "l(4)" << QRect(0, 47, 35, 35);
    QTest::newRow("l(18)") << "l(18)" << QRect(607, 152, 35, 35);
    QTest::newRow("payline(1)") << "payline(1)" << QRect(45, 363, 77, 35);
    QTest::newRow("payline(4)") << "payline(4)" << QRect(283, 363, 77, 35);
    QTest::newRow("play(5)") << "play(5)" << QRect(362, 398, 77, 35);
    QTest::newRow("COINSIN") << "COINSIN" << QRect(441, 363, 80, 69);
    QTest::newRow("doublebutton") << "doublebutton" << QRect(523, 363, 80, 70);
    QTest::newRow("takewin") << "takewin" << QRect(408, 384, 147, 35);
    QTest::newRow("SSPanel1") << "SSPanel1" << QRect(152, 192, 329, 40);
    QTest::newRow("risklab on the gamble panel") << "risklab" << QRect(36, 8, 193, 30);
    QTest::newRow("suitbet(4)") << "suitbet(4)" << QRect(179, 176, 54, 54);
    QTest::newRow("historypic(3)") << "historypic(3)" << QRect(104, 264, 33, 33);
  }
  void controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget* control = Named(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), place);
  }

  void controlsStartShownOrHidden_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    // All fifteen covers and all six line strokes start hidden; they appear only after a win.
    for (int n = 1; n <= 15; ++n) QTest::addRow("flasher(%d)", n) << QStringLiteral("flasher(%1)").arg(n) << false;
    for (int n = 1; n <= 6; ++n) QTest::addRow("Lineflash(%d)", n) << QStringLiteral("Lineflash(%1)").arg(n) << false;
    for (const char* name : {"takewin", "SSPanel1", "pandouble", "lblsuit", "historypic(1)", "gamblewin", "gamblelose"})
      QTest::newRow(name) << QString::fromLatin1(name) << false;
    for (const char* name : {"PANELBANK", "LABWIN", "spinsleft", "l(9)", "l(18)", "play(1)", "payline(5)", "COINSIN",
                             "doublebutton", "reel1", "back4", "risklab", "betred", "piccardholder"})
      QTest::newRow(name) << QString::fromLatin1(name) << true;
  }
  void controlsStartShownOrHidden() {
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QWidget* control = Named(name);
    QVERIFY2(control, qPrintable(name));
    // isHidden reports only a widget's own hide flag, so risklab counts as shown even though its
    // parent panel, pandouble, starts hidden.
    QCOMPARE(!control->isHidden(), shown);
  }

  void lettersResolveToInstalledFonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<QColor>("colour");
    const QColor lightYellow(0xFF, 0xFF, 0x80);
    QTest::newRow("PANELBANK") << "PANELBANK" << "Comic Neue" << 14.25 << lightYellow;
    QTest::newRow("lbllastbet") << "lbllastbet" << "Comic Neue" << 8.25 << QColor(Qt::white);
    QTest::newRow("spinsleft") << "spinsleft" << "Comic Neue" << 21.75 << lightYellow;
    QTest::newRow("lblblackred") << "lblblackred" << "Liberation Sans" << 12.0 << QColor(Qt::yellow);
    QTest::newRow("risklab") << "risklab" << "Comic Neue" << 18.0 << QColor(0, 0, 0xC0);
  }
  void lettersResolveToInstalledFonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QColor, colour);
    QWidget* control = Named(name);
    QVERIFY(control);
    // QFontInfo reports the font actually resolved, so the family comparison fails if the named
    // font is not installed and a fallback is used.
    const QFontInfo shown(control->font());
    QCOMPARE(shown.family(), family);
    QVERIFY(shown.bold());
    // The size is read from the requested font rather than from QFontInfo, so fractional sizes
    // such as 14.25 compare exactly.
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->palette().color(QPalette::WindowText), colour);
  }

  // Both meters keep the left edge the layout gives them and grow to the right;
  // the win keeps its text centred in the room it grew to.
  void creditAndWinGrowRightFromTheirLeftEdges() {
    auto* credit = qobject_cast<QLabel*>(Named("PANELBANK"));
    auto* win = qobject_cast<QLabel*>(Named("LABWIN"));
    face_->SetCaption({Widget::PANELBANK}, "9");
    face_->SetCaption({Widget::LABWIN}, "9");
    // Widths with a single character are the baseline; the longer captions must widen each label
    // more than fourfold.
    const int narrowCredit = credit->width();
    const int narrowWin = win->width();
    face_->SetCaption({Widget::PANELBANK}, "123456789");
    face_->SetCaption({Widget::LABWIN}, "Good Luck");
    QCOMPARE(credit->text(), QStringLiteral("123456789"));
    QCOMPARE(credit->x(), 53);
    QVERIFY(credit->width() > 4 * narrowCredit);
    QVERIFY(credit->width() >= credit->fontMetrics().horizontalAdvance(credit->text()));
    QVERIFY(win->width() > 4 * narrowWin);
    // The win keeps the left edge its twips rectangle gives it; at the 15 twips per pixel used
    // below, 3500 twips is about pixel 233.
    QCOMPARE(win->x(), TwipsRect(3500, 200, 120, 330).x());
    QVERIFY(win->alignment() & Qt::AlignHCenter);
  }

  // The six entries in their order, and the history after them.
  void menuHasSixEntriesInOrderThenHistory() {
    const QList<QAction*> entries = window_->menuBar()->actions();
    const QStringList captions = {"exit", "about", "Collect (Zero Credit)", "Paytable", "Options", "Quick Credit",
                                  "History"};
    const QStringList names = {"mnuexit",   "mnuvarloabout",  "mnuzerocredit", "mnuptble",
                               "mnuplayer", "mnuquickcredit", "mnuhistory"};
    // Seven actions sit directly on the bar, and none opens a submenu.
    QCOMPARE(entries.size(), 7);
    for (int i = 0; i < 7; ++i) {
      QCOMPARE(entries[i]->text(), captions[i]);
      QCOMPARE(entries[i]->objectName(), names[i]);
      QVERIFY(!entries[i]->menu());
    }
  }

  void timersStartStoppedAtTheirIntervals() {
    // Intervals in milliseconds; none may be running before the machine starts one.
    const std::pair<const char*, int> timers[] = {
        {"Timer1", 50}, {"Timer2", 100}, {"Timer4", 50}, {"Timerrespin", 100}, {"Timerwincounter", 50}};
    for (const auto& [name, interval] : timers) {
      auto* timer = face_->findChild<QTimer*>(QString::fromLatin1(name));
      QVERIFY2(timer, name);
      QCOMPARE(timer->interval(), interval);
      QVERIFY(!timer->isActive());
    }
  }

  void windowIsFixedAndCannotBeMaximised() {
    QCOMPARE(window_->centralWidget()->size(), QSize(644, 456));
    // Equal minimum and maximum sizes fix the window at one size.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->size(), window_->minimumSize());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window_->windowIcon().availableSizes().isEmpty());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Dorvan's 9 line Varlo "));
    // A caption set on the varlo widget becomes the window title.
    face_->SetCaption({Widget::varlo}, "Current Player       Ann");
    QCOMPARE(window_->windowTitle(), QStringLiteral("Current Player       Ann"));
  }

  void messagePanelShowsItsCaption() {
    QWidget* panel = Named("SSPanel1");
    auto* caption = panel->findChild<QLabel*>();
    QVERIFY(caption);
    // The message text is already in place while the panel is hidden; showing it only changes
    // visibility.
    QCOMPARE(caption->text(), QStringLiteral("Not Enough Credit For This Bet !"));
    face_->SetVisible({Widget::SSPanel1}, true);
    QVERIFY(face_->IsShown({Widget::SSPanel1}));
    QVERIFY(panel->isVisible());
  }

  // A stroke that crosses a reel window is covered by it; beside it the stroke shows.
  void winLineStrokesLieUnderTheReelWindows() {
    const Rgb red{255, 0, 0};
    // The segment is given in twips: x from 900 to 2600 and y 3090, which at 15 twips per pixel is
    // x 60 to about 173 at y 206.
    face_->SetSegment(1, Segment{900, 3090, 2600, 3090, red});
    face_->SetVisible(Lineflash(1), true);
    const QImage shot = window_->centralWidget()->grab().toImage();
    const int y = 3090 / 15;
    // back1 spans x 53 to 152 and back2 x 163 to 262, so x 158 lies in the gap between them and
    // 100 and 170 lie inside the windows.
    QCOMPARE(QColor(shot.pixel(158, y)), QColor(Qt::red));            // the gap between reels 1 and 2
    QVERIFY(QColor(shot.pixel(100, y)) != QColor(Qt::red));           // inside reel window 1
    QVERIFY(QColor(shot.pixel(170, y)) != QColor(Qt::red));           // inside reel window 2
    auto* stroke = qobject_cast<LineSegment*>(Named("Lineflash(1)"));
    QCOMPARE(stroke->colour(), QColor(Qt::red));
    QVERIFY(stroke->geometry().contains(QPoint(60, y)));
    QVERIFY(stroke->geometry().contains(QPoint(173, y)));
  }

  // No events run during a spin, so a moved strip must be painted before the call returns.
  void movedStripIsPaintedBeforeTheCallReturns() {
    int paints = 0;
    // The filter counts paint events on reel3 without stopping them, so the strip still paints
    // normally.
    EventCounter counter(QEvent::Paint, &paints);
    Named("reel3")->installEventFilter(&counter);
    // -10500 twips is -700 pixels; the second move, -33000 + 540 = -32460 twips, lands at -2164.
    face_->MoveStrip(3, -1500 * 7);
    QVERIFY(paints >= 1);
    QCOMPARE(Named("reel3")->y(), -700);
    face_->MoveStrip(3, -1500 * 22 + 540);
    QCOMPARE(Named("reel3")->y(), -2164);
    QVERIFY(paints >= 2);
  }

  // The double-up panel as drawn, in twips inside the panel's border.
  void gamblePanelControlsSitAsDrawn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Positions and sizes in twips, measured inside the panel's one-pixel border.
    const struct {
      const char* name;
      int left, top, width, height;
    } rows[] = {
        {"risklab", 540, 120, 2895, 450},        {"lblsuit", 240, 500, 3255, 255},
        {"lblblackred", 240, 720, 2800, 255},    {"suitbet(1)", 240, 1080, 810, 810},
        {"suitbet(2)", 2680, 1080, 810, 810},    {"piccardholder", 1080, 1080, 1560, 2355},
        {"suitbet(3)", 240, 2640, 810, 810},     {"suitbet(4)", 2680, 2640, 810, 810},
        {"betred", 60, 3480, 1020, 450},         {"cancelbet", 1100, 3480, 1560, 450},
        {"betblack", 2680, 3480, 1020, 450},     {"historypic(1)", 360, 3960, 495, 495},
        {"historypic(2)", 960, 3960, 495, 495},  {"historypic(3)", 1560, 3960, 495, 495},
        {"historypic(4)", 2160, 3960, 495, 495}, {"historypic(5)", 2760, 3960, 495, 495},
        {"Lblpasthistory", 600, 4440, 2535, 300}, {"gamblewin", 700, 5000, 2250, 450},
        {"gamblelose", 720, 5040, 2250, 450},
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << QString::fromLatin1(row.name) << QRect(row.left, row.top, row.width, row.height);
  }
  void gamblePanelControlsSitAsDrawn() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QWidget* control = Named(name);
    QVERIFY2(control, qPrintable(name));
    QWidget* panel = Named("pandouble");
    // Each control sits inside a widget that is itself a direct child of the panel, not directly
    // on the panel.
    QVERIFY(control->parentWidget() && control->parentWidget()->parentWidget() == panel);
    // The offset is taken from the panel's outer corner, so one pixel is taken off in each
    // direction for the border.
    const QPoint inside = control->mapTo(panel, QPoint(0, 0)) - QPoint(1, 1);
    // Twips become pixels at 15 to one, rounded: risklab's 540, 120, 2895 and 450 become 36, 8,
    // 193 and 30, the same rectangle the layout table gives for risklab in its own parent.
    const auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(QRect(inside, control->size()), QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height())));
  }

  void gamblePanelIsItsPictureInAOnePixelBorder() {
    QWidget* panel = Named("pandouble");
    // 256 by 377 pixels: the panel picture plus the one-pixel border on each side.
    QCOMPARE(panel->geometry(), QRect(108, 0, 256, 377));
    auto* frame = qobject_cast<QFrame*>(panel);
    QVERIFY(frame);
    QCOMPARE(frame->frameWidth(), 1);
    auto* card = qobject_cast<QLabel*>(Named("piccardholder"));
    QVERIFY(card);
    QVERIFY(!card->pixmap().isNull());  // the card lies face down until the first guess
    QCOMPARE(qobject_cast<QLabel*>(Named("Lblpasthistory"))->text(), QStringLiteral("Past History"));
    QCOMPARE(Named("lblsuit")->font().pointSizeF(), 12.0);
    QCOMPARE(Named("lblsuit")->palette().color(QPalette::WindowText), QColor(Qt::white));
  }

 private:
  // Declared below its use in movedStripIsPaintedBeforeTheCallReturns, which C++ allows because
  // member function bodies see the whole class.
  class EventCounter : public QObject {
   public:
    EventCounter(QEvent::Type type, int* count) : type_(type), count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == type_) ++*count_;
      // Returning false passes every event on, so counting never stops a paint from happening.
      return false;
    }

   private:
    QEvent::Type type_;
    int* count_;
  };
};

}  // namespace varlo

// QTEST_MAIN creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(varlo::WindowLayoutTest)
#include "window_layout_test.moc"
