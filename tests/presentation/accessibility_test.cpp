// The machine as a screen reader meets it, read through Qt's accessibility interfaces: every
// control of the cabinet, the gamble panel and the menu's windows named by what it does, the
// meters read with their values, a spin started through the press action, and the refusal and
// the free spins left read out as they change.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QWidget>
#include <functional>

#include "core/game_record.h"
#include "core/cards.h"
#include "presentation/accessible_names.h"
#include "shell/history_window.h"

#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// Roles a player acts on: each must say what it does.
bool Acts(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
      return true;
    default:
      return false;
  }
}

// The shown controls a player acts on that have no name, each as "role objectName".
void Unnamed(QAccessibleInterface* node, QStringList& out) {
  if (!node || node->state().invisible) return;
  if (Acts(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
    const QObject* object = node->object();
    out << QStringLiteral("role %1 %2").arg(node->role()).arg(object ? object->objectName() : QStringLiteral("?"));
  }
  for (int i = 0; i < node->childCount(); ++i) Unnamed(node->child(i), out);
}

QWidget* ShownWindow(const QString& objectName) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == objectName) return top;
  return nullptr;
}

// What the accessibility events said: each notification read as it showed, with the words it
// was read with at that moment, and every event by the name of the control it came from.
struct Heard {
  static inline QStringList said;
  static inline QStringList events;  // "objectName type"
  static void Listen(QAccessibleEvent* event) {
    QObject* object = event->object();
    QString line = QStringLiteral("%1 %2").arg(object ? object->objectName() : QString()).arg(event->type());
    if (event->type() == QAccessible::ValueChanged)
      line += QLatin1Char(' ') + static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    events << line;
    if (event->type() != QAccessible::ObjectShow) return;
    QAccessibleInterface* node = event->accessibleInterface();
    if (node && node->role() == QAccessible::Notification) said << node->text(QAccessible::Name);
  }
  // The events from controls whose names start with one of `names`.
  static QStringList From(std::initializer_list<const char*> names) {
    QStringList found;
    for (const QString& event : events)
      for (const char* name : names)
        if (event.startsWith(QLatin1String(name))) found << event;
    return found;
  }
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt sends its events only while a screen reader's bus is there (see main).
    QTRY_VERIFY2(QAccessible::isActive(),
                 "no accessibility bus: the test needs the X platform, a session bus and at-spi2-core");
    QAccessible::installUpdateHandler(&Heard::Listen);
  }
  void init() {
    Heard::said.clear();
    Heard::events.clear();
  }

  void cabinetButtonsSayWhatTheyDo_data() {
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    auto row = [](const char* tag, Control control, const char* name) {
      QTest::newRow(tag) << static_cast<int>(control.widget) << static_cast<int>(control.index) << QString::fromLatin1(name);
    };
    row("payline(1)", Payline(1), "Play 1 line");
    row("payline(3)", Payline(3), "Play 5 lines");
    row("payline(5)", Payline(5), "Play 9 lines");
    row("play(1)", Play(1), "Bet 1 coin a line and spin");
    row("play(3)", Play(3), "Bet 3 coins a line and spin");
    row("play(5)", Play(5), "Bet 10 coins a line and spin");
    row("COINSIN", {Widget::COINSIN}, "Put in 15 coins");
    row("doublebutton", {Widget::doublebutton}, "Double up");
    row("takewin", {Widget::takewin}, "Take win");
    row("betred", {Widget::betred}, "Guess red");
    row("betblack", {Widget::betblack}, "Guess black");
    row("suitbet(1)", {Widget::suitbet, 1}, "Guess hearts");
    row("suitbet(2)", {Widget::suitbet, 2}, "Guess clubs");
    row("suitbet(3)", {Widget::suitbet, 3}, "Guess diamonds");
    row("suitbet(4)", {Widget::suitbet, 4}, "Guess spades");
    row("cancelbet", {Widget::cancelbet}, "Take win and end the gamble");
    row("piccardholder", {Widget::piccardholder}, "Card: face down");
    row("l(4)", Marker(4), "Line 4 played");
  }
  void cabinetButtonsSayWhatTheyDo() {
    QFETCH(int, widget);
    QFETCH(int, index);
    QFETCH(QString, name);
    Player player;
    QCOMPARE(NameOf(player[{static_cast<Widget>(widget), static_cast<int16_t>(index)}]), name);
  }

  // Every control a player can reach is named, on each face and window the menu opens.
  void everyShownControlIsNamed_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("cabinet") << "cabinet";
    QTest::newRow("gamble panel") << "gamble panel";
    QTest::newRow("options") << "frmvarlooptions";
    QTest::newRow("paytable") << "varlopays";
    QTest::newRow("about") << "aboutvarlo";
    QTest::newRow("history") << "frmhistory";
  }
  void everyShownControlIsNamed() {
    QFETCH(QString, where);
    Player player;
    QVERIFY(player.Exposed());
    QWidget* window = player.window;
    if (where == QLatin1String("gamble panel")) {
      player.PutCoins(2);
      player.Spin(1, {1, 1, 10, 9, 10});
      player.Click({Widget::doublebutton});
      QVERIFY(player[{Widget::pandouble}]->isVisible());
    } else if (where != QLatin1String("cabinet")) {
      const Widget entry = where == QLatin1String("frmvarlooptions") ? Widget::mnuplayer
                           : where == QLatin1String("varlopays")     ? Widget::mnuptble
                           : where == QLatin1String("frmhistory")    ? Widget::mnuhistory
                                                                     : Widget::mnuvarloabout;
      player.window->MenuEntry(entry)->trigger();
      window = ShownWindow(where);
      QVERIFY2(window, qPrintable(where + QStringLiteral(" did not open")));
    }
    QStringList unnamed;
    Unnamed(Accessible(window), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    if (window != player.window) window->close();
  }

  void metersReadTheirValues() {
    Player player;
    QCOMPARE(NameOf(player[{Widget::PANELBANK}]), QStringLiteral("Credit: 0"));
    player.PutCoins(7);
    QCOMPARE(NameOf(player[{Widget::PANELBANK}]), QStringLiteral("Credit: 105"));
    QCOMPARE(NameOf(player[{Widget::Lblcredit}]), QStringLiteral("Credit in dollars: $ 1.05"));
    player.Click(Payline(5));
    player.Spin(5, {1, 1, 10, 9, 10});
    QCOMPARE(NameOf(player[{Widget::LABLAST}]), QStringLiteral("Last bet: 90"));
    QCOMPARE(NameOf(player[{Widget::lbllastbet}]), QStringLiteral("Last bet in dollars: $ 0.9"));
    const int32_t win = player.state().spinwin;
    QVERIFY(win > 0);
    QTRY_COMPARE_WITH_TIMEOUT(NameOf(player[{Widget::LABWIN}]), QStringLiteral("Win: %1").arg(win), 20000);
  }

  // The reels are read by the symbols they show once stopped, top to bottom: the machine's own stops.
  void reelsReadTheirSymbols() {
    Player player;
    QCOMPARE(NameOf(player[{Widget::back, 1}]), QStringLiteral("Reel 1: Eight, Heart, Jack"));
    player.PutCoins(1);
    player.Spin(1, {5, 9, 1, 22, 13});
    for (int reel = 1; reel <= kReels; ++reel) {
      QStringList symbols;
      for (const Row row : {Row::Top, Row::Middle, Row::Bottom}) {
        const std::string_view name = SymbolName(StopSymbol(reel, player.state().reelstop[reel], row));
        symbols << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
      }
      QCOMPARE(NameOf(player[{Widget::back, static_cast<int16_t>(reel)}]),
               QStringLiteral("Reel %1: ").arg(reel) + symbols.join(QStringLiteral(", ")));
    }
    QCOMPARE(player.state().reelstop[4], 22);
  }

  // A screen reader presses a button through its action, not with the mouse.
  void pressActionSpins() {
    Player player;
    player.PutCoins(1);
    player.random.Stops({5, 5, 5, 5, 5}).Keep(1);
    QAccessibleActionInterface* actions = Accessible(player[Play(1)])->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The press is shown before it acts, as a click would be.
    QTRY_COMPARE_WITH_TIMEOUT(player.state().games, 1, 20000);
    QCOMPARE(player.state().wager, 9);
    QVERIFY(NameOf(player[{Widget::PANELBANK}]) != QStringLiteral("Credit: 15"));
  }

  void refusalIsReadOutEachTime() {
    Player player;
    player.Click(Play(5));
    player.Click(Play(5));
    QCOMPARE(player.state().games, 0);
    const QString refusal = QStringLiteral("Not Enough Credit For This Bet !");
    QCOMPARE(Heard::said, QStringList({refusal, refusal}));
  }

  void freeSpinsLeftAreReadOutAsTheyCount() {
    Player player;
    player.PutCoins(2);
    player.state().wager = 100000;  // a long player's return leaves the feature standing
    player.state().betperline = 1;
    player.random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({1, 1, 1});
    QTest::keyClick(player.window, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(player.machine().phase(), Phase::FeatureWon, 20000);
    // Read once for each count, never twice for the same words, never while hidden.
    QCOMPARE(Heard::said.filter(QStringLiteral("Freespins")), QStringList({QStringLiteral("Free spins: Freespins Remaining 3"),
                                 QStringLiteral("Free spins: Freespins Remaining 2"),
                                 QStringLiteral("Free spins: Freespins Remaining 1"),
                                 QStringLiteral("Free spins: Freespins Completed")}));
    // The paid spin and its three free ones each say their result as their reels stop.
    QTRY_COMPARE(Heard::said.filter(QRegularExpression(QStringLiteral("^(No win|Win )"))).size(), 4);
  }

  void gambleCardsAreNamedAsTheyTurn() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Click({Widget::doublebutton});
    player.random.Value(ScriptedRandom::Outcome(4, kCards));  // the ace of spades
    player.Click({Widget::betred});
    QCOMPARE(NameOf(player[{Widget::piccardholder}]), QStringLiteral("Card: ace of spades"));
    QCOMPARE(NameOf(player[{Widget::historypic, 1}]), QStringLiteral("Past card: spades"));
    // The card is news with the outcome, once, and only after the guess.
    QCOMPARE(Heard::said.filter(QStringLiteral("guess")), QStringList{QStringLiteral("Card: ace of spades. Wrong guess: you lose")});
  }
  // A game shown again is said to be one as it starts, once, and its end is said too: the
  // reader is left with neither the recall's words nor its notice in view.
  void recallIsAnnouncedAsARecall() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Spin(1, {5, 9, 1, 22, 13});
    player.window->MenuEntry(Widget::mnuhistory)->trigger();
    auto* history = qobject_cast<HistoryWindow*>(ShownWindow(QStringLiteral("frmhistory")));
    QVERIFY(history);
    GameRowView* first = history->rows().back();
    QCOMPARE(first->game().number, 1);
    QCOMPARE(NameOf(first->showAgain()), QStringLiteral("Show game 1 again on the machine"));
    Heard::said.clear();
    Heard::events.clear();
    bool noticeInView = false;
    player.face->onEvents = [&] {
      if (player.machine().phase() == Phase::Recall)
        noticeInView = noticeInView || !Accessible(player[{Widget::recallnotice}])->state().invisible;
    };
    QTest::mouseClick(first->showAgain(), Qt::LeftButton);
    QTRY_COMPARE(Heard::said.filter(QStringLiteral("Recall over")).size(), 1);
    QTRY_COMPARE(player.machine().phase(), Phase::Idle);
    player.face->onEvents = nullptr;
    QVERIFY(noticeInView);
    QCOMPARE(Heard::said.filter(QStringLiteral("RECALL"), Qt::CaseInsensitive),
             QStringList({QStringLiteral("RECALL OF GAME 1 - NOT IN PLAY"), QString::fromLatin1(WidgetFace::kRecallOver)}));
    QCOMPARE(Heard::said.front(), QStringLiteral("RECALL OF GAME 1 - NOT IN PLAY"));
    QCOMPARE(Heard::said.back(), QString::fromLatin1(WidgetFace::kRecallOver));
    // The notice is said by the voice alone, never by its own news, and is gone from view.
    QCOMPARE(Heard::From({"recallnotice"}), QStringList());
    QVERIFY(Accessible(player[{Widget::recallnotice}])->state().invisible);
  }

  // After each spin, once its reels have stopped: what it won, line by line, and nothing before.
  void spinResultIsSaidOnceAsTheReelsStop() {
    Player player;
    player.PutCoins(2);
    player.Click(Payline(5));
    player.Spin(1, {1, 1, 10, 9, 10});
    QTRY_COMPARE_WITH_TIMEOUT(Heard::said.size(), 1, 20000);
    QCOMPARE(Heard::said.front(), QStringLiteral("Win 5 coins. Line 1: Jack on 3 reels, 5 coins"));
    player.Spin(1, {5, 9, 1, 22, 13});
    QTRY_COMPARE_WITH_TIMEOUT(Heard::said.size(), 2, 20000);
    QCOMPARE(Heard::said.back(), QStringLiteral("No win"));
  }

  // A symbol that pays on one reel is said on "1 reel", beside the lines of three and more.
  void spinWordsCountReelsAndCoins() {
    SpinOutcome spin;
    spin.lines = {LineWin{.line = 1, .symbol = Symbol::Varlo, .count = 1, .cells = {}, .coins = 1},
                  LineWin{.line = 1, .symbol = Symbol::Jack, .count = 3, .cells = {}, .coins = 5}};
    spin.heartPay = 2;
    spin.win = 8;
    QCOMPARE(SpinSays(spin),
             QStringLiteral("Win 8 coins. Line 1: Varlo on 1 reel, 1 coin. Line 1: Jack on 3 reels, 5 coins. Hearts: 2 coins"));
  }

  // While a win is shown its cells, strokes and markers blink with no news of it; the win counted
  // up is news once, at the count's end, and the credit once for each value it takes.
  void blinkAndCountSendNoFlood() {
    Player player;
    player.PutCoins(2);
    player.Click(Payline(5));
    player.Spin(1, {1, 1, 10, 9, 10});
    const int32_t win = player.state().spinwin;
    QVERIFY(win > 1);
    QTRY_COMPARE_WITH_TIMEOUT(NameOf(player[{Widget::LABWIN}]), QStringLiteral("Win: %1").arg(win), 20000);
    // The blink goes on; give it time to show and hide each of its lines more than once.
    const size_t blinks = player.face->frames.size();
    QTRY_VERIFY_WITH_TIMEOUT(player.face->frames.size() > blinks + 40, 20000);
    QCOMPARE(Heard::From({"flasher", "Lineflash", "l("}), QStringList());
    // Each piece of a meter's news is its new name, for a reader that keeps what it read, and its value.
    const QString valueChanged = QString::number(QAccessible::ValueChanged);
    const QString nameChanged = QString::number(QAccessible::NameChanged);
    QCOMPARE(Heard::From({"LABWIN"}), QStringList({QStringLiteral("LABWIN ") + nameChanged,
                                                   QStringLiteral("LABWIN %1 %2").arg(valueChanged).arg(win)}));
    // The dollar meters follow the coins and send nothing of their own.
    QCOMPARE(Heard::From({"Lblcredit", "Lblwin", "lbllastbet"}), QStringList());
    const QStringList credit = Heard::From({"PANELBANK"});
    QVERIFY2(!credit.isEmpty(), "the credit changed with no news");
    QCOMPARE(credit.back(), QStringLiteral("PANELBANK %1 %2").arg(valueChanged).arg(player.state().bank));
    QCOMPARE(credit.size() % 2, 0);
    QStringList values;
    for (qsizetype i = 0; i < credit.size(); i += 2) {
      QCOMPARE(credit[i], QStringLiteral("PANELBANK ") + nameChanged);
      values << credit[i + 1];
    }
    QCOMPARE(values.size(), QSet<QString>(values.begin(), values.end()).size());
  }

  // A right guess is said with its card; the next gamble opens without the last one's banner.
  void gambleOutcomeIsNeverStale() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Click({Widget::doublebutton});
    player.random.Value(ScriptedRandom::Outcome(1, kCards));  // the ace of hearts
    player.Click({Widget::betred});
    QCOMPARE(Heard::said.filter(QStringLiteral("guess")), QStringList{QStringLiteral("Card: ace of hearts. Right guess: you win")});
    player.Click({Widget::cancelbet});
    player.Spin(1, {1, 1, 10, 9, 10});
    Heard::said.clear();
    Heard::events.clear();
    player.Click({Widget::doublebutton});
    QVERIFY(player[{Widget::pandouble}]->isVisible());
    QCOMPARE(Heard::said, QStringList());
    QCOMPARE(Heard::From({"gamblewin", "gamblelose"}), QStringList());
    QCOMPARE(Accessible(player[{Widget::historypic, 1}])->role(), QAccessible::Graphic);
    QAccessibleActionInterface* actions = Accessible(player[{Widget::historypic, 1}])->actionInterface();
    QVERIFY(!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }

  // The menu's windows are dialogs over a machine that waits, and say which slot and speed is which.
  void menuWindowsAreDialogs() {
    Player player;
    QVERIFY(player.Exposed());
    player.window->MenuEntry(Widget::mnuplayer)->trigger();
    QWidget* options = ShownWindow(QStringLiteral("frmvarlooptions"));
    QVERIFY(options);
    QCOMPARE(Accessible(options)->role(), QAccessible::Dialog);
    QAccessibleInterface* menu = Accessible(player.window->menuBar());
    for (int i = 0; i < menu->childCount(); ++i)
      QVERIFY2(menu->child(i)->state().disabled, qPrintable(menu->child(i)->text(QAccessible::Name)));
    QStringList players, speeds;
    for (QRadioButton* button : options->findChildren<QRadioButton*>()) {
      if (button->objectName().startsWith(QLatin1String("machine"))) players << NameOf(button);
      if (button->objectName().startsWith(QLatin1String("setspeed"))) speeds << NameOf(button);
    }
    players.sort();
    speeds.sort();
    QCOMPARE(players, QStringList({"Player 1: Vacant", "Player 2: Vacant", "Player 3: Vacant", "Player 4: Vacant",
                                 "Player 5: Vacant", "Player 6: Vacant"}));
    QCOMPARE(speeds, QStringList({"Speed 1, fastest", "Speed 2", "Speed 3", "Speed 4", "Speed 5, slowest"}));
    options->close();
    QTRY_VERIFY(player.window->isEnabled());
    for (int i = 0; i < menu->childCount(); ++i) QVERIFY(!menu->child(i)->state().disabled);
    QWidget* history = nullptr;
    QTRY_VERIFY((player.window->MenuEntry(Widget::mnuhistory)->trigger(), history = ShownWindow(QStringLiteral("frmhistory"))));
    QCOMPARE(Accessible(history)->role(), QAccessible::Dialog);
    history->close();
  }
};

}  // namespace varlo::testing

int main(int argc, char* argv[]) {
  // Qt's bridge sends accessibility events only while a screen reader listens on the desktop's
  // accessibility bus. The test runs on a session bus of its own (dbus-run-session), starts that
  // bus on it and tells Qt a reader is on; the events then go to the test's handler, never onto
  // the bus.
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication application(argc, argv);
  QDBusConnection::sessionBus().interface()->startService(QStringLiteral("org.a11y.Bus"));
  varlo::testing::AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
