// The options window as a player meets it: its controls and captions, the
// first opening, naming a player, the statistics, deleting details, the
// settings taking effect, the screen size and closing with its saves.
#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "players/fitted_text.h"
#include "players/options_window.h"
#include "players/settings_player_store.h"
#include "players/spaced_caption.h"
#include "tests/players/scratch_config.h"
#include "tests/support/machine_door.h"
#include "tests/support/memory_player_store.h"
#include "tests/support/quiet_offscreen.h"
#include "tests/support/recording_cabinet.h"
#include "tests/support/scripted_random.h"

namespace varlo {

// Named, not anonymous: the test object below, which every file may name, holds them.
namespace options_test {

// Keeps what the window asked of the game around it.
class RecordingHost final : public OptionsHost {
 public:
  // Only counted: closingSavesOnce expects exactly one call after a single OpenOn, and the widget
  // passed in is not kept.
  void StandBeside(QWidget*) override { ++placed; }
  // okClosesSavesAndGivesTheMainWindowBack expects one call whichever way the window is closed,
  // O.K. button or close box.
  void GiveBack() override { ++givenBack; }
  // Kept in call order, so screenSizeIsAskedOfTheGame can compare the exact sequence of requests,
  // and tabWalksTheControls can check that focus alone asked for none.
  void ChooseScreenSize(int width, int height) override { sizes.emplace_back(width, height); }
  // These start at zero for each test because init assigns a fresh RecordingHost to host_.
  int placed = 0, givenBack = 0;
  std::vector<std::pair<int, int>> sizes;
};

// What EnterName's timer read off each modal box before pressing its OK button; nameLengths
// compares all three fields against the expected refusal.
struct Message {
  QString title, text;
  QMessageBox::Icon icon;
};

// Starts from the record of a default MachineState, so every key has a value, then overwrites only
// the listed keys in order; a key listed twice keeps its last text. For example,
// Stored({{RecordKey::games, "5"}}) is a default record whose games reads "5".
PlayerRecord Stored(std::initializer_list<std::pair<RecordKey, std::string>> values) {
  PlayerRecord record = RecordOf(MachineState{});
  for (const auto& [key, text] : values) record[key] = text;
  return record;
}

}  // namespace options_test

using namespace options_test;

// Qt Test runs each private slot as a test, calling init before it and cleanup after it, and calls
// initTestCase once; a slot ending in _data supplies rows for the slot of the same name.
class OptionsWindowTest : public QObject {
  Q_OBJECT

 private:
  // Made first in init and dropped last in cleanup, so every store built in a test, including the
  // temporary SettingsPlayerStore objects that read saved slots back, lives inside its lifetime.
  std::unique_ptr<testing::ScratchConfig> config_;
  std::unique_ptr<testing::RecordingCabinet> face_;
  testing::ScriptedRandom random_;
  // Built on face_ and random_, so cleanup resets it before face_.
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<SettingsPlayerStore> store_;
  CurrentSlot slot_;
  RecordingHost host_;
  // A QPointer turns null once the window is destroyed, which lets QTRY_VERIFY(window_.isNull())
  // see a close delete it; cleanup's delete then acts on a null pointer, which does nothing.
  QPointer<OptionsWindow> window_;
  std::vector<Message> messages_;

  // Tests write fields here before Open to set what the window reads, and read them afterwards to
  // see what the window changed.
  MachineState& s() { return testing::MachineDoor::State(*machine_); }

  template <typename W = QWidget>
  W* Named(const QString& name) const {
    // findChild searches all descendants by object name, so controls nested in frames are found
    // too.
    W* widget = window_->findChild<W*>(name);
    // On a miss the warning names the control in the log, and null is returned; callers that use
    // the result directly assume the control exists.
    if (!widget) qWarning() << "no control" << name;
    return widget;
  }
  QString Caption(const QString& name) const {
    // Labels are tried first. Buttons give their whole caption through FittedCaption rather than
    // text(), because text() may carry a line break added to fit.
    if (auto* label = window_->findChild<QLabel*>(name)) return label->text();
    if (auto* button = window_->findChild<QAbstractButton*>(name)) return FittedCaption(button);
    // The placeholder carries the name, so a QCOMPARE against a real caption fails and shows which
    // control was missing.
    return QStringLiteral("<no control %1>").arg(name);
  }
  // A caption too long for one line is broken once, between two whole characters.
  static bool BrokenWhole(const QAbstractButton* button) {
    // shown is the text as displayed; the whole caption comes from FittedCaption, and the two are
    // compared below.
    const QString shown = button->text();
    // With no break, the displayed text must equal the whole caption exactly.
    const qsizetype at = shown.indexOf(QLatin1Char('\n'));
    if (at < 0) return shown == FittedCaption(button);
    // A second break fails at once: the caption may be broken only once.
    if (shown.indexOf(QLatin1Char('\n'), at + 1) >= 0) return false;
    const QString whole = FittedCaption(button);
    // A break that stands in for a blank is fine, as when "ZOË ÅNGSTRÖM" shows as "ZOË" and
    // "ÅNGSTRÖM" on two lines.
    if (QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')) == whole) return true;
    // Otherwise the break was inserted. Everything before it matches the whole caption, so index
    // at is the same position in whole, and it must fall between two graphemes. Twelve W broken
    // after six passes; a break inside a joined emoji family fails.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
    characters.setPosition(at);
    return QString(shown).remove(QLatin1Char('\n')) == whole && characters.isAtBoundary();
  }
  // QTest clicks the centre of the control with the left button.
  void Click(const QString& name) { QTest::mouseClick(Named(name), Qt::LeftButton); }

  void Open() { OpenOn(*store_); }
  // Every test opens through here with the shared slot_ and host_. Waiting for exposure makes
  // geometry, focus and grab reflect the shown window.
  void OpenOn(PlayerStore& store) {
    window_ = OptionsWindow::Open(*machine_, store, slot_, host_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.data()));
  }

  // Types the name and presses Enter; any message box shown is answered with OK.
  void EnterName(const QString& name) {
    // This lives on the stack, so the answering stops when EnterName returns.
    QTimer answer;
    // It is started before Return is pressed: a modal box shown by Return holds keyClick until it
    // closes, and the timer's polls run inside that box's event loop.
    connect(&answer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messages_.push_back({box->windowTitle(), box->text(), box->icon()});
        box->button(QMessageBox::Ok)->click();
      }
    });
    answer.start(10);
    // Nothing is committed until Return is pressed; namingSamOnSlotTwo shows that typing alone
    // leaves the delete button's caption unchanged.
    auto* box = Named<QLineEdit>("player1");
    box->setText(name);
    QTest::keyClick(box, Qt::Key_Return);
  }

 private slots:
  // Runs once, before any test.
  void initTestCase() { testing::QuietOffscreenWarnings(); }

  // Everything the window touches is rebuilt, so no state passes from one test to the next;
  // config_ comes before the store that reads through it.
  void init() {
    config_ = std::make_unique<testing::ScratchConfig>();
    face_ = std::make_unique<testing::RecordingCabinet>();
    machine_ = std::make_unique<Machine>(*face_, random_);
    store_ = std::make_unique<SettingsPlayerStore>();
    slot_ = CurrentSlot();
    host_ = RecordingHost();
    messages_.clear();
    // As start-up leaves a first run: nine lines, the fastest reels.
    s().lines = 9;
    // Reel speed 1 is the first of the five speeds; the window shows it with setspeed(0) checked
    // and "Current Speed =   1".
    s().reelspeed = 1;
  }

  void cleanup() {
    // The window goes first, while the machine, store and host it was opened with still exist.
    delete window_.data();
    machine_.reset();
    face_.reset();
    store_.reset();
    config_.reset();
  }

  // Each row names a control, its geometry in its parent's coordinates, and a caption. "<any>"
  // skips the caption check, and an empty caption must be empty.
  void controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // pixels inside the control's frame
    QTest::addColumn<QString>("caption");
    const QString none = QStringLiteral("<any>");
    QTest::newRow("Framemain") << "Framemain" << QRect(0, 8, 617, 289) << "";
    // Two phrases spaced by 40 blanks; captionsWithBlanksFitTheirLabels checks where the second
    // one lands.
    QTest::newRow("lblplayername") << "lblplayername" << QRect(16, 24, 265, 17)
                                   << "Input Player Name" + QString(40, ' ') + "Then Enter";
    QTest::newRow("player1") << "player1" << QRect(117, 16, 97, 25) << none;
    QTest::newRow("lblcurrentplayer") << "lblcurrentplayer" << QRect(7, 48, 225, 20) << none;
    QTest::newRow("machine(1)") << "machine(1)" << QRect(7, 80, 100, 20) << none;
    QTest::newRow("machine(6)") << "machine(6)" << QRect(7, 200, 100, 20) << none;
    QTest::newRow("lblgames") << "lblgames" << QRect(133, 80, 167, 20) << none;
    QTest::newRow("lblwager") << "lblwager" << QRect(133, 104, 167, 20) << none;
    QTest::newRow("lblinvested") << "lblinvested" << QRect(133, 200, 167, 20) << none;
    QTest::newRow("Btndeletedetails") << "Btndeletedetails" << QRect(8, 240, 289, 25) << none;
    QTest::newRow("Framecounter") << "Framecounter" << QRect(312, 16, 137, 113) << "Win Counter";
    QTest::newRow("wincounter(1)") << "wincounter(1)" << QRect(8, 32, 100, 20) << none;
    QTest::newRow("wincounter(2)") << "wincounter(2)" << QRect(8, 72, 100, 20) << none;
    QTest::newRow("Frame1") << "Frame1" << QRect(456, 16, 145, 113) << "Screen Size";
    QTest::newRow("SSOption1") << "SSOption1" << QRect(8, 17, 110, 20) << "800 X 600 Small";
    QTest::newRow("SSOption2") << "SSOption2" << QRect(8, 32, 110, 20) << "640 X 480  Large";
    QTest::newRow("Label5") << "Label5" << QRect(8, 48, 128, 52)
                            << "Note:- Some machines  may not support this function.";
    QTest::newRow("Framespeed") << "Framespeed" << QRect(312, 128, 289, 105) << "Reel Speed";
    QTest::newRow("setspeed(0)") << "setspeed(0)" << QRect(8, 24, 25, 20) << "";
    QTest::newRow("setspeed(4)") << "setspeed(4)" << QRect(168, 24, 25, 20) << "";
    QTest::newRow("fastslow") << "fastslow" << QRect(8, 48, 193, 17)
                              << "<<<Faster" + QString(30, ' ') + "Slower>>>";
    QTest::newRow("speedlab") << "speedlab" << QRect(8, 64, 169, 25) << none;
    QTest::newRow("btnokplayer") << "btnokplayer" << QRect(360, 248, 193, 25) << "O.K. Close and save changes";
  }
  // Rows run one at a time, each on a freshly opened window.
  void controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    Open();
    QWidget* control = Named(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    if (caption == QLatin1String("<any>")) return;
    // Group boxes are compared by title, since Caption only knows labels and buttons.
    if (auto* frame = qobject_cast<QGroupBox*>(control)) QCOMPARE(frame->title(), caption);
    else QCOMPARE(Caption(name), caption);
  }

  // The captions whose blanks space two phrases show their last word whole, and the name is
  // typed between the phrases.
  void captionsWithBlanksFitTheirLabels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lastWord");
    QTest::newRow("lblplayername") << "lblplayername" << "Then Enter";
    QTest::newRow("fastslow") << "fastslow" << "Slower>>>";
  }
  // SpacedCaption reports where its second phrase starts, in pixels from the label's left edge.
  void captionsWithBlanksFitTheirLabels() {
    QFETCH(QString, name);
    QFETCH(QString, lastWord);
    Open();
    auto* label = dynamic_cast<SpacedCaption*>(Named(name));
    QVERIFY(label);
    QVERIFY(label->text().endsWith(QLatin1String("  ") + lastWord));
    // Left edge plus advance is the first pixel past the last word. QRect::right() is left + width
    // - 1, so right() + 1 is the first pixel past the content, and the two may be equal.
    const int lastWordRight = label->SecondPhraseLeft() + QFontMetrics(label->font()).horizontalAdvance(lastWord);
    QVERIFY2(lastWordRight <= label->contentsRect().right() + 1,
             qPrintable(QStringLiteral("ends at %1 px of %2").arg(lastWordRight).arg(label->contentsRect().width())));
    // Still apart from the first phrase, and for the name, right of the box it is typed in.
    const QString firstPhrase = label->text().section(QLatin1Char(' '), 0, 0);
    QVERIFY(label->SecondPhraseLeft() > QFontMetrics(label->font()).horizontalAdvance(firstPhrase) + 20);
    // Only the name label has a box between its phrases: "Then Enter" must start right of
    // player1's right edge.
    if (name == QLatin1String("lblplayername"))
      QVERIFY2(label->x() + label->SecondPhraseLeft() > Named(QStringLiteral("player1"))->geometry().right(),
               qPrintable(QStringLiteral("\"Then Enter\" starts at %1 px").arg(label->x() + label->SecondPhraseLeft())));
  }

  // The longest names and meters are read whole: each caption keeps its text
  // and its font shrinks only as far as the control needs; short ones keep theirs.
  void longCaptionsShowWhole_data() {
    QTest::addColumn<QString>("name");
    // Accented capitals test letters that reach above the usual cap height; twelve W is the widest
    // name the length rule allows.
    QTest::newRow("accented capitals") << QStringLiteral("Zoë Ångström");
    QTest::newRow("twelve W") << QStringLiteral("WWWWWWWWWWWW");
  }
  void longCaptionsShowWhole() {
    QFETCH(QString, name);
    // Extreme meters near the 32-bit limits, one of them negative, make every statistic caption as
    // long as it can get.
    s().games = 1234567890;
    s().wager = 2000000000;
    s().total = 1999999999;
    s().amountinvested = -2000000000;
    Open();
    EnterName(name);
    QVERIFY(messages_.empty());
    // Slot and current-player captions show the name in capitals.
    const QString upper = name.toUpper();
    // A control fits when each of its lines is no wider than CaptionRoom allows and all its lines
    // stacked at line spacing fit in its height.
    auto fits = [](auto* control) {
      const QFontMetrics metrics(control->font());
      const QStringList lines = control->text().split(QLatin1Char('\n'));
      for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > CaptionRoom(control)) return false;
      return metrics.lineSpacing() * lines.size() <= control->height();
    };
    // The slot's caption is whole and readable: on two lines when one would shrink it past 7 points.
    auto* slot = Named<QRadioButton>(QStringLiteral("machine(1)"));
    QCOMPARE(FittedCaption(slot), upper);
    QVERIFY2(BrokenWhole(slot), qPrintable(slot->text()));
    QVERIFY2(fits(slot), qPrintable(slot->text()));
    QVERIFY2(slot->font().pointSizeF() >= 7, qPrintable(QString::number(slot->font().pointSizeF())));
    auto* current = Named<QLabel>(QStringLiteral("lblcurrentplayer"));
    QVERIFY(current->text().endsWith(upper));
    QVERIFY2(fits(current), qPrintable(current->text()));
    // Each of the six statistic labels must fit with these meters.
    for (const char* statistic : {"lblgames", "lblwager", "lbltotalwon", "lblwinlose", "lblreturned", "lblinvested"}) {
      auto* label = Named<QLabel>(QString::fromLatin1(statistic));
      QVERIFY2(fits(label), qPrintable(label->text()));
    }
    QVERIFY(Named<QLabel>(QStringLiteral("lblwager"))->text().endsWith(QLatin1String("2000000000")));
    // An untouched slot keeps its 8.25-point font, so shrinking is limited to the caption that
    // needs it.
    QCOMPARE(Named<QRadioButton>(QStringLiteral("machine(2)"))->font().pointSizeF(), 8.25);
  }

  void windowIsFixedWithoutMinimiseOrMaximise() {
    Open();
    QCOMPARE(window_->objectName(), QStringLiteral("frmvarlooptions"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Dezodi Options"));
    QCOMPARE(window_->size(), QSize(592, 302));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!(window_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window_->isEnabled());
    QCOMPARE(window_->pos(), QPoint(0, 0));
    QCOMPARE(Named<QLabel>("lblcurrentplayer")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(Named<QLabel>("lblgames")->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    QCOMPARE(Named<QLabel>("Label5")->palette().color(QPalette::WindowText), QColor(0xC0, 0x40, 0));
  }

  // An empty store: every slot is vacant, and slot 1 is chosen.
  void firstOpeningOnAnEmptyStore() {
    Open();
    // The cabinet's varlo control is disabled while the window is open; closing enables it again.
    QVERIFY(!face_->Enabled({Widget::varlo}));
    QVERIFY(Named<QRadioButton>("machine(1)")->isChecked());
    for (int n = 1; n <= kSlots; ++n) QCOMPARE(Caption(QStringLiteral("machine(%1)").arg(n)), QStringLiteral("Vacant"));
    // Without a played record, the statistic captions show only their titles and trailing blanks.
    QCOMPARE(Caption("lblgames"), QStringLiteral("Games Played      "));
    QCOMPARE(Caption("lblreturned"), QStringLiteral("Returned To Player     "));
    QCOMPARE(Caption("lblinvested"), QStringLiteral("Total Invested      "));
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player    "));
    QVERIFY(Named<QRadioButton>("wincounter(2)")->isChecked());
    QCOMPARE(Caption("wincounter(2)"), QStringLiteral("Wincounter OFF"));
    // Only the chosen win-counter button shows a caption; settingsActAtOnce sees the caption move
    // when the choice changes.
    QCOMPARE(Caption("wincounter(1)"), QString());
    QVERIFY(Named<QRadioButton>("setspeed(0)")->isChecked());
    QCOMPARE(Caption("speedlab"), QStringLiteral("Current Speed =   1"));
    QCOMPARE(Caption("Btndeletedetails"), QStringLiteral("Delete Currentplayer  () Details"));
    // Opening saved the record of slot 1.
    QCOMPARE(store_->Load(1)[RecordKey::reelspeed], std::string("1"));
  }

  // Choosing slot 2 first makes the name land there and leaves slot 1 empty.
  void namingSamOnSlotTwo() {
    Open();
    Click("machine(2)");
    QCOMPARE(slot_.number(), 2);
    QTest::keyClicks(Named("player1"), "Sam");
    QCOMPARE(Caption("Btndeletedetails"), QStringLiteral("Delete Currentplayer  () Details"));
    QTest::keyClick(Named("player1"), Qt::Key_Return);
    // Return commits: the slot and the current player show capitals, the delete button and the
    // stored name keep the case as typed, and the line edit is cleared.
    QCOMPARE(Caption("machine(2)"), QStringLiteral("SAM"));
    QCOMPARE(Caption("machine(1)"), QStringLiteral("Vacant"));
    QCOMPARE(face_->Caption({Widget::varlo}), std::string("Current Player       SAM"));
    QCOMPARE(Caption("Btndeletedetails"), QStringLiteral("Delete Currentplayer  (Sam) Details"));
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player  SAM"));
    QCOMPARE(Named<QLineEdit>("player1")->text(), QString());
    QCOMPARE(SettingsPlayerStore().ReadSlotName(2), std::string("Sam"));
    QCOMPARE(SettingsPlayerStore().ReadSlotName(1), std::string());
  }

  // Length is counted in letters as seen, not in code units: twelve are taken and thirteen are
  // refused.
  void nameLengths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");  // empty when the name is taken
    // Several code points joined into one grapheme, so it counts as one letter.
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString accented = QStringLiteral("e\u0301");  // e and a combining accent: one letter
    QTest::newRow("12 letters") << "ABCDEFGHIJKL" << "";
    QTest::newRow("13 letters") << "ABCDEFGHIJKLM" << "Name Too Long";
    QTest::newRow("empty") << "" << "Nothing Entered";
    // Blanks alone are accepted; only a truly empty entry is refused.
    QTest::newRow("three blanks") << "   " << "";
    QTest::newRow("12 family emoji") << family.repeated(12) << "";
    QTest::newRow("13 family emoji") << family.repeated(13) << "Name Too Long";
    QTest::newRow("12 accented letters") << accented.repeated(12) << "";
    QTest::newRow("13 accented letters") << accented.repeated(13) << "Name Too Long";
    QTest::newRow("awkward") << " a=b;#\"\\&<b>" << "";
  }
  void nameLengths() {
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    // A stored and loaded "Old" gives the refusal rows something that must survive.
    store_->Save(1, Stored({{RecordKey::currentplayer, "Old"}, {RecordKey::reelspeed, "1"}}));
    LoadPlayerRecord(*store_, 1, LoadMode::StartUp, s());
    Open();
    EnterName(name);
    // The line edit is cleared whether the name is taken or refused.
    QCOMPARE(Named<QLineEdit>("player1")->text(), QString());
    if (refusal.isEmpty()) {
      QVERIFY(messages_.empty());
      QCOMPARE(QString::fromStdString(s().currentplayer), name);
      QCOMPARE(Caption("lblcurrentplayer"), "Current Player  " + name.toUpper());
      QCOMPARE(QString::fromStdString(SettingsPlayerStore().ReadSlotName(1)), name);
      // In a button's text "&" marks a mnemonic, so a literal ampersand shows as "&&".
      QCOMPARE(Caption("machine(1)"), QString(name.toUpper()).replace("&", "&&"));
      // The caption must be unbroken or broken once at a whole letter. In the accessible-name
      // check, simplified and trimmed turn the three-blank name into "Player 1:".
      QVERIFY2(BrokenWhole(Named<QAbstractButton>("machine(1)")), qPrintable(Named<QAbstractButton>("machine(1)")->text()));
      // The ear hears the name as written, on one line, with its slot's number.
      QCOMPARE(Named<QAbstractButton>("machine(1)")->accessibleName(),
               QStringLiteral("Player 1: %1").arg(name.toUpper().simplified()).trimmed());
      return;
    }
    // A refusal shows exactly one information box and leaves the loaded player's name and caption
    // unchanged.
    QCOMPARE(messages_.size(), size_t{1});
    QCOMPARE(messages_[0].title, QStringLiteral("Slot_Varlo"));
    QCOMPARE(messages_[0].text, refusal);
    QCOMPARE(messages_[0].icon, QMessageBox::Information);
    QCOMPARE(s().currentplayer, std::string("Old"));
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player  OLD"));
  }

  // Saved to slot 3 without being loaded; clicking the slot loads it.
  void statisticsOfAPlayedSlot() {
    store_->Save(3, Stored({{RecordKey::games, "5"}, {RecordKey::total, "87"}, {RecordKey::wager, "100"},
                            {RecordKey::bank, "80"}, {RecordKey::amountinvested, "100"},
                            {RecordKey::reelspeed, "8"}, {RecordKey::currentplayer, "Sam"}}));
    Open();
    Click("machine(3)");
    // 87 won of 100 wagered gives 87 percent.
    QCOMPARE(Caption("lblreturned"), QStringLiteral("Returned To Player     % 87"));
    // The bank of 80 less the 100 invested gives -20.
    QCOMPARE(Caption("lblwinlose"), QStringLiteral("Winning/Losing           -20"));
    QCOMPARE(Caption("lblgames"), QStringLiteral("Games Played            5"));
    QCOMPARE(Caption("lblwager"), QStringLiteral("Total Wagered           100"));
    QCOMPARE(Caption("lbltotalwon"), QStringLiteral("Total Won                   87"));
    QCOMPARE(Caption("lblinvested"), QStringLiteral("Total Invested             100"));
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player   SAM"));
    QCOMPARE(face_->Caption({Widget::PANELBANK}), std::string("80"));
    // A bank of 80 shows as $ 0.8, that is 80 / 100.
    QCOMPARE(face_->Caption({Widget::Lblcredit}), std::string("$ 0.8"));
    QCOMPARE(face_->Caption({Widget::varlo}), std::string("Current Player       SAM"));
    // Reel speed 8 is the fourth of the five speeds, so setspeed(3) is checked and the label shows
    // 4.
    QVERIFY(Named<QRadioButton>("setspeed(3)")->isChecked());
    QCOMPARE(Caption("speedlab"), QStringLiteral("Current Speed =   4"));
  }

  // A record with no games played shows the titles alone, with different spacing from the empty
  // store, yet still loads its bank.
  void slotWithoutGamesShowsTheSelectionTitles() {
    store_->Save(4, Stored({{RecordKey::bank, "300"}, {RecordKey::currentplayer, "Jo"}}));
    Open();
    Click("machine(4)");
    QCOMPARE(Caption("lblgames"), QStringLiteral("Games Played          "));
    QCOMPARE(Caption("lblreturned"), QStringLiteral("Returned To Player "));
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player    JO"));
    QCOMPARE(face_->Caption({Widget::PANELBANK}), std::string("300"));
  }

  // With games played but nothing wagered, no percentage is worked out and the returned caption
  // stays as it was; the reel speed falls to 1.
  void gamesWithoutWagerKeepThePercentageAndSetSpeedOne() {
    store_->Save(5, Stored({{RecordKey::games, "3"}, {RecordKey::wager, "0"}, {RecordKey::reelspeed, "8"}}));
    Open();
    const QString before = Caption("lblreturned");
    Click("machine(5)");
    QCOMPARE(Caption("lblreturned"), before);
    QCOMPARE(Caption("lblgames"), QStringLiteral("Games Played            3"));
    QCOMPARE(s().reelspeed, int16_t{1});
    QVERIFY(Named<QRadioButton>("setspeed(0)")->isChecked());
  }

  // An empty wager text loads as 0 and, like a zero wager, sets speed 1; the bank still loads.
  void missingWagerOnSelectionMeansSpeedOne() {
    PlayerRecord record = Stored({{RecordKey::reelspeed, "8"}, {RecordKey::bank, "50"}});
    record[RecordKey::wager].clear();
    store_->Save(2, record);
    Open();
    Click("machine(2)");
    QCOMPARE(s().reelspeed, int16_t{1});
    QCOMPARE(s().wager, 0);
    QCOMPARE(s().bank, 50);
  }

  // Deleting zeroes the five money and count fields but keeps the name, the speed and the win
  // counter.
  void deletingDetailsKeepsTheName() {
    store_->Save(1, Stored({{RecordKey::bank, "5000"}, {RecordKey::games, "10"}, {RecordKey::wager, "90"},
                            {RecordKey::total, "40"}, {RecordKey::amountinvested, "5000"},
                            {RecordKey::winroll, "1"}, {RecordKey::reelspeed, "4"},
                            {RecordKey::currentplayer, "Sam"}}));
    LoadPlayerRecord(*store_, 1, LoadMode::StartUp, s());
    Open();
    Click("Btndeletedetails");
    const PlayerRecord stored = SettingsPlayerStore().Load(1);
    for (RecordKey key : {RecordKey::amountinvested, RecordKey::wager, RecordKey::total, RecordKey::bank, RecordKey::games})
      QCOMPARE(stored[key], std::string("0"));
    QCOMPARE(stored[RecordKey::currentplayer], std::string("Sam"));
    QCOMPARE(stored[RecordKey::reelspeed], std::string("4"));
    QCOMPARE(stored[RecordKey::winroll], std::string("1"));
    QCOMPARE(face_->Caption({Widget::PANELBANK}), std::string());
    QCOMPARE(face_->Caption({Widget::Lblcredit}), std::string());
    QCOMPARE(Caption("lblcurrentplayer"), QStringLiteral("Current Player   SAM"));
    QCOMPARE(Caption("lblgames"), QStringLiteral("Games Played            0"));
    QCOMPARE(Caption("lblwinlose"), QStringLiteral("Winning/Losing           0"));
    // With the wager now 0, the returned caption shows its percent sign and no number.
    QCOMPARE(Caption("lblreturned"), QStringLiteral("Returned To Player     % "));
    QCOMPARE(Caption("machine(1)"), QStringLiteral("SAM"));
  }

  // Each choice changes the machine state on the click, without waiting for O.K.
  void settingsActAtOnce() {
    Open();
    // The fourth speed button sets reel speed 8 and shows 4.
    Click("setspeed(3)");
    QCOMPARE(s().reelspeed, int16_t{8});
    QCOMPARE(Caption("speedlab"), QStringLiteral("Current Speed =   4"));
    Click("wincounter(1)");
    QCOMPARE(s().winroll, int16_t{1});
    QCOMPARE(Caption("wincounter(1)"), QStringLiteral("Wincounter ON"));
    QCOMPARE(Caption("wincounter(2)"), QString());
    // The next spin runs at the new speed: each frame pauses the speed's milliseconds more.
    face_->ClearLog();
    // The reels are run directly, so the logged sleeps come only from this one animation.
    testing::MachineDoor::AnimateReels(*machine_);
    const auto sleeps = face_->Logged("sleep");
    QVERIFY(!sleeps.empty());
    QCOMPARE(sleeps.front(), std::string("sleep 21"));
  }

  // Tab walks the window as it reads, entering each set of options at the chosen
  // one (arrows move within a set); Shift+Tab walks it back. Every set is reached.
  void tabWalksTheControls() {
    // Keyboard focus moves only in the active window, hence the wait.
    Open();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.data()));
    QCOMPARE(window_->focusWidget(), Named("player1"));
    auto walk = [this](Qt::Key key, int presses) {
      QStringList visited;
      for (int i = 0; i < presses; ++i) {
        // Backtab is pressed with Shift, as a keyboard sends it.
        QTest::keyClick(window_->focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        visited << window_->focusWidget()->objectName();
      }
      return visited;
    };
    const QStringList forward = {"machine(1)", "Btndeletedetails", "wincounter(2)", "SSOption1",
                                 "setspeed(0)", "btnokplayer",     "player1"};
    // Seven presses return focus to player1; the second walk shows the cycle repeats unchanged.
    QCOMPARE(walk(Qt::Key_Tab, 7), forward);
    QCOMPARE(walk(Qt::Key_Tab, 7), forward);
    QCOMPARE(walk(Qt::Key_Backtab, 7),
             QStringList({"btnokplayer", "setspeed(0)", "SSOption1", "wincounter(2)", "Btndeletedetails", "machine(1)",
                          "player1"}));
    // The walk changes no setting: the focus only visits.
    QCOMPARE(s().winroll, int16_t{0});
    // Focus entering the checked options changed neither setting.
    QCOMPARE(s().reelspeed, int16_t{1});
    QVERIFY(host_.sizes.empty());
  }

  void screenSizeIsAskedOfTheGame() {
    Open();
    // Each click passes its pixel size to the host at once; the one captioned Large asks for 640 x
    // 480.
    Click("SSOption2");
    Click("SSOption1");
    QCOMPARE(host_.sizes, (std::vector<std::pair<int, int>>{{640, 480}, {800, 600}}));
  }

  void okClosesSavesAndGivesTheMainWindowBack_data() {
    QTest::addColumn<bool>("byOk");
    QTest::newRow("O.K. button") << true;
    QTest::newRow("close box") << false;
  }
  void okClosesSavesAndGivesTheMainWindowBack() {
    QFETCH(bool, byOk);
    // Cabinet controls turned on before opening show what closing turns off.
    face_->SetEnabled({Widget::doublebutton}, true);
    face_->SetVisible(Flasher(7), true);
    Open();
    Click("machine(3)");
    Click("setspeed(4)");
    // setspeed(4) is the fifth speed, 10, and it must be in slot 3's saved record.
    if (byOk) Click("btnokplayer");
    else window_->close();
    // QTRY_VERIFY keeps the event loop running until the window has been destroyed.
    QTRY_VERIFY(window_.isNull());
    QVERIFY(face_->Enabled({Widget::varlo}));
    QVERIFY(!face_->Enabled({Widget::doublebutton}));
    QVERIFY(!face_->Visible(Flasher(7)));
    QCOMPARE(host_.givenBack, 1);
    QCOMPARE(SettingsPlayerStore().Load(3)[RecordKey::reelspeed], std::string("10"));
    // The chosen slot stays current after the window closes.
    QCOMPARE(slot_.number(), 3);
  }

  // Closing writes the record once, whichever way: the button's steps are the closing steps.
  void closingSavesOnce_data() {
    QTest::addColumn<bool>("byOk");
    QTest::newRow("O.K. button") << true;
    QTest::newRow("close box") << false;
  }
  void closingSavesOnce() {
    QFETCH(bool, byOk);
    testing::MemoryPlayerStore store;
    // A speed of 0 is not one of the five, so the closing save must mend it.
    s().reelspeed = 0;
    OpenOn(store);
    QCOMPARE(host_.placed, 1);
    // Saves made while opening are counted out, leaving only the closing writes.
    const int opened = store.saves;
    if (byOk) Click("btnokplayer");
    else window_->close();
    QTRY_VERIFY(window_.isNull());
    QCOMPARE(store.saves - opened, 1);
    // The speed the record carries is mended before it is written.
    QCOMPARE(store.Load(1)[RecordKey::reelspeed], std::string("1"));
  }

  // Two named slots and a loaded player with statistics give the picture full captions.
  void picture() {
    store_->Save(2, Stored({{RecordKey::currentplayer, "Sam"}}));
    store_->Save(1, Stored({{RecordKey::games, "5"}, {RecordKey::total, "87"}, {RecordKey::wager, "100"},
                            {RecordKey::bank, "80"}, {RecordKey::amountinvested, "100"}, {RecordKey::winroll, "1"},
                            {RecordKey::reelspeed, "4"}, {RecordKey::currentplayer, "Dorothy"}}));
    LoadPlayerRecord(*store_, 1, LoadMode::StartUp, s());
    Open();
    const QImage picture = window_->grab().toImage();
    QCOMPARE(picture.size(), QSize(592, 302));
    // The current player's label is lettered in red.
    const QRect label = Named("lblcurrentplayer")->geometry().translated(Named("Framemain")->pos());
    int red = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
      for (int x = label.left(); x <= label.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // Counts pixels that are strongly red, so anti-aliased grey edges do not count.
        red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      }
    QVERIFY2(red > 20, qPrintable(QStringLiteral("%1 red pixels").arg(red)));
    // The picture is written to a file only when the environment variable names one.
    if (const QByteArray path = qgetenv("VARLO_OPTIONS_PICTURE"); !path.isEmpty()) QVERIFY(picture.save(path));
  }
};

}  // namespace varlo

// QTEST_MAIN creates the application and runs the test slots; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(varlo::OptionsWindowTest)
#include "options_window_test.moc"
