// A past game shown again on the machine, as a player starts it from the history window: the
// notice over the reels names the game, nothing can be played meanwhile, a key or a click ends
// it early and does nothing else, and afterwards the cabinet, the machine and the records on
// disk are as they were.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/cards.h"
#include "players/settings_player_store.h"
#include "shell/history_window.h"
#include "tests/players/scratch_config.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

HistoryWindow* OpenedHistory() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* history = qobject_cast<HistoryWindow*>(top); history && history->isVisible()) return history;
  return nullptr;
}

QByteArray RecordsOnDisk() {
  QFile file(SettingsPlayerStore::FileName());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything the cabinet shows, control by control: words, picture, place and enabled of each
// control in sight, and which are out of it; the caption and the menu's entries too.
QStringList FaceOf(const Player& player) {
  QStringList face{QStringLiteral("title ") + player.window->windowTitle()};
  for (const QWidget* widget : player.window->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty()) continue;
    if (!widget->isVisible()) {
      face << widget->objectName() + QStringLiteral(" unseen");
      continue;
    }
    QString words;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) words = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) words = button->text();
    const QRect at = widget->geometry();
    face << QStringLiteral("%1 '%2' %3 %4,%5 %6x%7 shown=%8 enabled=%9")
                .arg(widget->objectName(), words, widget->property(MainWindow::kPictureProperty).toString())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(!widget->isHidden())
                .arg(widget->isEnabled());
  }
  for (Widget entry : {Widget::mnuexit, Widget::mnuvarloabout, Widget::mnuzerocredit, Widget::mnuptble,
                       Widget::mnuplayer, Widget::mnuquickcredit, Widget::mnuhistory}) {
    const QAction* action = player.window->MenuEntry(entry);
    face << QStringLiteral("%1 '%2' enabled=%3").arg(action->objectName(), action->text()).arg(action->isEnabled());
  }
  return face;
}


}  // namespace

// What the cabinet showed at the recall's first event point.
struct RecallSeen {
  bool recalling = false;
  bool noticeShown = false;
  QString notice;
  QString title;
  QStringList enabledButtons;  // cabinet buttons a player could press
  QStringList enabledEntries;  // menu entries that could be chosen
  int64_t sleptBefore = 0;     // pause asked before this moment
};

enum class RecallEnding { Key, Click, Runs };

class RecallTest : public QObject {
  Q_OBJECT

 private slots:
  void showsAGameAgainAndGivesTheMachineBack_data() {
    QTest::addColumn<int>("ending");
    // The space bar and a click on BET 1 would each start a spin, were they let through.
    QTest::newRow("space bar ends it") << static_cast<int>(RecallEnding::Key);
    QTest::newRow("click on a bet ends it") << static_cast<int>(RecallEnding::Click);
    QTest::newRow("runs to its end") << static_cast<int>(RecallEnding::Runs);
  }
  void showsAGameAgainAndGivesTheMachineBack() {
    QFETCH(int, ending);
    const auto how = static_cast<RecallEnding>(ending);
    ScratchConfig config;
    SettingsPlayerStore disk;
    Player player({}, true, &disk);
    player.PutCoins(10);
    player.state().wager = 100000;  // the return cap lets the win stand
    // Game 1 loses, game 2 wins on line 1 and gambles it away, game 3 loses again.
    player.Spin(1, {1, 2, 3, 4, 5});
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Click({Widget::doublebutton});
    player.random.Value(ScriptedRandom::Outcome(2, kCards));  // a club: a guess on red is lost
    player.Click({Widget::betred});
    player.Spin(1, {1, 2, 3, 4, 5});
    QCOMPARE(player.machine().phase(), Phase::Idle);

    // The player has moved the focus to "Play 7" with the keyboard.
    QWidget* focused = player[Payline(4)];
    player.window->activateWindow();
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(player.window->focusWidget(), focused);

    const MachineState machineBefore = player.state();
    const QStringList faceBefore = FaceOf(player);
    const QByteArray recordsBefore = RecordsOnDisk();
    QVERIFY(recordsBefore.contains("bank="));
    QVERIFY(QFile::exists(SettingsPlayerStore::FileName()));

    player.window->MenuEntry(Widget::mnuhistory)->trigger();
    HistoryWindow* history = OpenedHistory();
    QVERIFY(history);
    const std::vector<GameRowView*> rows = history->rows();
    QCOMPARE(rows.size(), size_t{3});
    GameRowView* row = rows[1];
    QCOMPARE(row->game().number, 2);
    QVERIFY(!row->game().gamble.empty());
    QCOMPARE(row->showAgain()->accessibleName(), QStringLiteral("Show game 2 again on the machine"));

    RecallSeen seen;
    int64_t pausesAfterEnd = -1;
    player.face->onEvents = [&] {
      if (player.machine().phase() != Phase::Recall || seen.recalling) return;
      seen.recalling = true;
      const QWidget* notice = player[{Widget::recallnotice}];
      seen.noticeShown = notice->isVisible();
      seen.notice = qobject_cast<const QLabel*>(notice)->text();
      seen.title = player.window->windowTitle();
      for (const QWidget* widget : player.window->findChildren<QAbstractButton*>())
        if (widget->isEnabled() && widget->isVisible()) seen.enabledButtons << widget->objectName();
      for (const QAction* entry : player.window->menuBar()->actions())
        if (entry->isEnabled()) seen.enabledEntries << entry->objectName();
      // The player's key or click comes in the window's events, and goes through at this point.
      if (how == RecallEnding::Key) {
        QCoreApplication::postEvent(player.window->focusWidget() ? player.window->focusWidget() : player.window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
      } else if (how == RecallEnding::Click) {
        QWidget* bet = player[Play(1)];
        const QPointF centre = QRectF(bet->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
          QCoreApplication::postEvent(bet, new QMouseEvent(type, centre, bet->mapToGlobal(centre), Qt::LeftButton,
                                                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                           Qt::NoModifier));
      }
      seen.sleptBefore = player.face->sleptMs;
    };
    const int64_t sleptAtStart = player.face->sleptMs;
    QTest::mouseClick(row->showAgain(), Qt::LeftButton);
    QTRY_VERIFY(seen.recalling);
    QTRY_COMPARE(player.machine().phase(), Phase::Idle);
    pausesAfterEnd = player.face->sleptMs - seen.sleptBefore;
    player.face->onEvents = nullptr;

    QVERIFY(seen.noticeShown);
    QCOMPARE(seen.notice, QStringLiteral("RECALL OF GAME 2  -  NOT IN PLAY"));
    QCOMPARE(seen.title, QStringLiteral("Recall of game 2: not in play"));
    QCOMPARE(seen.enabledButtons, QStringList());
    QCOMPARE(seen.enabledEntries, QStringList({QStringLiteral("mnuexit")}));

    // The whole game shown takes its reels, its line, its gamble's card and the pauses between.
    const int64_t shown = player.face->sleptMs - sleptAtStart;
    if (how == RecallEnding::Runs) {
      QVERIFY2(shown > 3000, qPrintable(QStringLiteral("%1 ms of pauses").arg(shown)));
    } else {
      // Ended at the next point where events go through: far short of the whole game.
      QVERIFY2(pausesAfterEnd < 1000, qPrintable(QStringLiteral("%1 ms of pauses after the end was asked").arg(pausesAfterEnd)));
    }

    QVERIFY(player[{Widget::recallnotice}]->isHidden());
    // The focus is back on the button the player left it on.
    QTRY_COMPARE(player.window->focusWidget(), focused);
    QCOMPARE(player.state(), machineBefore);
    QCOMPARE(FaceOf(player), faceBefore);
    QCOMPARE(RecordsOnDisk(), recordsBefore);

    // The key that ended it, held down, repeats into a machine that is idle again: still no spin.
    if (how == RecallEnding::Key) {
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
      QApplication::sendEvent(player.window, &repeat);
      QCOMPARE(player.state(), machineBefore);
    }
    // The machine plays again as before.
    player.Spin(1, {1, 2, 3, 4, 5});
    QCOMPARE(player.state().games, machineBefore.games + 1);
  }

  // Exit chosen while a game is shown again ends the program as ever, with the player's
  // record as it stood before the recall.
  void exitDuringARecallKeepsTheRecord() {
    ScratchConfig config;
    SettingsPlayerStore disk;
    Player player({}, true, &disk);
    player.PutCoins(2);
    player.Spin(1, {1, 2, 3, 4, 5});
    const QByteArray recordsBefore = RecordsOnDisk();
    player.window->MenuEntry(Widget::mnuhistory)->trigger();
    HistoryWindow* history = OpenedHistory();
    QVERIFY(history);
    bool chose = false;
    player.face->onEvents = [&] {
      if (player.machine().phase() != Phase::Recall || chose) return;
      chose = true;
      QAction* exit = player.window->MenuEntry(Widget::mnuexit);
      QVERIFY(exit->isEnabled());
      QTimer::singleShot(0, exit, &QAction::trigger);
    };
    QTest::mouseClick(history->rows().front()->showAgain(), Qt::LeftButton);
    QTRY_VERIFY(player.game->ended());
    QVERIFY(chose);
    QVERIFY(player.game->saved());
    QCOMPARE(RecordsOnDisk(), recordsBefore);
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::RecallTest)
#include "recall_test.moc"
