// The history window as a player meets it: the menu's last entry, refused while
// money is in play, the last ten games newest first with what each did, the
// session's chart under them, and a fresh story for another player.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "core/cards.h"
#include "shell/history_window.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

HistoryWindow* OpenedHistory() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* history = qobject_cast<HistoryWindow*>(top); history && history->isVisible()) return history;
  return nullptr;
}

void Choose(Player& player, Widget entry) { player.window->MenuEntry(entry)->trigger(); }

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheLastTenGamesNewestFirstAndTheSessionChart() {
    Player player;
    player.PutCoins(10);  // 150 coins
    player.state().wager = 100000;  // the return cap lets the feature's trigger stand
    // Eleven losing spins, then a win gambled and lost, then a feature taken: thirteen games.
    for (int spin = 0; spin < 11; ++spin) player.Spin(1, {1, 2, 3, 4, 5});
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Click({Widget::doublebutton});
    player.random.Value(ScriptedRandom::Outcome(2, kCards));  // a club: a guess on red is lost
    player.Click({Widget::betred});
    QCOMPARE(player.machine().phase(), Phase::Idle);
    player.Spin(1, {1, 9, 1, 1, 1}, false);
    player.random.Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({1, 1, 1});
    QTRY_COMPARE_WITH_TIMEOUT(player.machine().phase(), Phase::FeatureWon, 20000);
    player.Click({Widget::takewin});
    const int32_t credit = player.state().bank;

    Choose(player, Widget::mnuhistory);
    HistoryWindow* history = OpenedHistory();
    QVERIFY(history);
    QCOMPARE(history->windowTitle(), QStringLiteral("History"));
    QCOMPARE(history->pos(), QPoint(0, 0));
    QVERIFY(!player.window->isEnabled());
    QCOMPARE(player.machine().phase(), Phase::Menu);

    const std::vector<GameRowView*> rows = history->rows();
    QCOMPARE(rows.size(), size_t{10});
    // Newest first: the feature (game 13), the lost gamble (12), then the losing spins back to game 4.
    for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(rows[i]->game().number, int32_t(13 - i));
    const GameRecord& feature = rows[0]->game();
    QCOMPARE(feature.featureSpins, 3);
    QCOMPARE(feature.spins.size(), size_t{4});
    QCOMPARE(feature.creditAfter, credit);
    QVERIFY(rows[0]->texts().contains(QStringLiteral("Feature: 3 free spins, %1 taken").arg(feature.featureTotal)));
    // The spin that started it, with its Hearts as its settling counted them.
    QVERIFY(feature.spins.front().hearts >= 2);
    QVERIFY(rows[0]->texts().contains(QStringLiteral("Paid spin: %1 Hearts pay %2")
                                          .arg(feature.spins.front().hearts)
                                          .arg(feature.spins.front().heartPay)));
    QVERIFY(rows[0]->texts().contains(QStringLiteral("Paid spin: %1 free spins").arg(feature.featureSpins)));
    // Each game is headed with what it paid in all: the feature's whole total, not the Hearts that
    // started it; a gambled win lost is nothing paid.
    QVERIFY(feature.featureTotal > feature.SpinWin());
    QCOMPARE(rows[0]->texts().front(), QStringLiteral("Game 13:  9 lines x 1 = 9 bet,  won %1").arg(feature.featureTotal));
    QCOMPARE(rows[1]->texts(),
             QStringList({QStringLiteral("Game 12:  9 lines x 1 = 9 bet,  won 0"),
                          QStringLiteral("Paid spin: line 1, 3 x Jack (cells 2 5 8) pays 5"),
                          QStringLiteral("Gamble on 5: lost"), QStringLiteral("Red: wrong"),
                          QStringLiteral("Credit %1 to %2,  Total Won 0 to 0")
                              .arg(rows[1]->game().creditBefore)
                              .arg(rows[1]->game().creditBefore - 9)}));
    QCOMPARE(rows[9]->texts().front(), QStringLiteral("Game 4:  9 lines x 1 = 9 bet,  won 0"));
    // A screen reader hears each game by its words and its reels by their symbols.
    QCOMPARE(rows[9]->accessibleName(), rows[9]->texts().front());
    QVERIFY(rows[9]->accessibleDescription().contains(QStringLiteral("Paid spin reels: ")));

    // The chart has every game of the session, each credit where its value puts it.
    SessionChart* chart = history->chart();
    const std::vector<QPointF> credits = chart->CreditPoints();
    const std::vector<QPointF> totals = chart->TotalPoints();
    QCOMPARE(credits.size(), size_t{13});
    QCOMPARE(totals.size(), size_t{13});
    for (size_t i = 1; i < 11; ++i) {
      QVERIFY(credits[i].x() > credits[i - 1].x());
      QVERIFY(credits[i].y() > credits[i - 1].y());  // losing spins: the credit falls, drawn lower
    }
    QVERIFY(credits[12].y() < credits[11].y());  // the feature's win lifts it
    QCOMPARE(player.game->history().chart().back().feature, true);
    QCOMPARE(player.game->history().chart()[11].gamble, true);

    history->close();
    QTRY_COMPARE(player.machine().phase(), Phase::Idle);
    QVERIFY(player.window->isEnabled());
  }

  // Every mark stays inside the plot, a gamble's too when its game has the session's highest
  // credit, and the legend draws each mark as the chart does: a diamond for the gamble.
  void chartMarksStayInsideThePlotAndMatchTheLegend() {
    GameHistory history;
    const auto game = [](int32_t number, int32_t credit, bool feature, bool gamble) {
      GameRecord record;
      record.number = number;
      record.creditAfter = credit;
      record.totalAfter = credit / 2;
      record.featureSpins = feature ? 4 : 0;
      record.gambleEnd = gamble ? GambleEnd::Taken : GambleEnd::NotPlayed;
      record.gambleStake = gamble ? 10 : 0;
      if (gamble) record.gamble.push_back({GambleGuess::Red, 1, true, 10, 20});
      return record;
    };
    // The highest credit gambled at the left edge, the lowest a feature at the right.
    history.GameRecorded(game(1, 5000, false, true));
    history.GameRecorded(game(2, 3000, true, true));
    history.GameRecorded(game(3, 100, true, false));
    SessionChart chart(history, nullptr);
    chart.resize(628, chart.height());
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);

    const QRectF plot = chart.Plot();
    const auto near = [](QRgb pixel, QColor colour) {
      return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
             std::abs(qBlue(pixel) - colour.blue()) < 40;
    };
    const QColor gambleMark(0xe0, 0x90, 0x00);
    const QColor featureMark(0xd0, 0x10, 0x30);
    // Each kind's pixels inside the plot and outside it, where only its legend's mark may stand.
    int inside[2] = {0, 0}, outside[2] = {0, 0};
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        for (const int kind : {0, 1})
          if (near(pixel, kind == 0 ? gambleMark : featureMark))
            ++(plot.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside)[kind];
      }
    // Two marks of each kind in the plot and one in the legend, all of one shape: a diamond
    // covers two thirds of the dot round it.
    for (const int kind : {0, 1}) {
      const double ratio = inside[kind] / 2.0 / outside[kind];
      QVERIFY2(outside[kind] > 0 && ratio > 0.8 && ratio < 1.25,
               qPrintable(QStringLiteral("%1: %2 pixels in the plot, %3 outside")
                              .arg(kind == 0 ? "gamble" : "feature")
                              .arg(inside[kind])
                              .arg(outside[kind])));
    }
  }

  void refusedWhileTheGambleHoldsTheStake() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    player.Click({Widget::doublebutton});
    Choose(player, Widget::mnuhistory);
    QVERIFY(!OpenedHistory());
    QVERIFY(player.window->isEnabled());
    QCOMPARE(player.machine().phase(), Phase::Gambling);
  }

  // Choosing another slot starts that player's story afresh; opening the options window and
  // closing it with O.K. on the same slot leaves the player's games as they were.
  void anotherSlotClearsTheHistory() {
    Player player;
    player.PutCoins(2);
    player.Spin(1, {1, 2, 3, 4, 5});
    player.Spin(1, {1, 2, 3, 4, 5});
    QCOMPARE(player.game->history().last().size(), size_t{2});
    const auto openOptions = [&]() -> QWidget* {
      Choose(player, Widget::mnuplayer);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmvarlooptions") && top->isVisible()) return top;
      return nullptr;
    };
    QWidget* options = openOptions();
    QVERIFY(options);
    QCOMPARE(player.game->history().last().size(), size_t{2});
    QTest::mouseClick(options->findChild<QWidget*>(QStringLiteral("btnokplayer")), Qt::LeftButton);
    QTRY_COMPARE(player.machine().phase(), Phase::Idle);
    QCOMPARE(player.game->history().last().size(), size_t{2});
    QCOMPARE(player.game->history().chart().size(), size_t{2});

    options = openOptions();
    QVERIFY(options);
    QTest::mouseClick(options->findChild<QWidget*>(QStringLiteral("machine(2)")), Qt::LeftButton);
    QVERIFY(player.game->history().last().empty());
    QVERIFY(player.game->history().chart().empty());
    options->close();
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::HistoryTest)
#include "history_test.moc"
