// The focus on the cabinet's picture buttons, as a player sees it: a mark that
// stands out all the way round from every picture under it, light or dark.
#include <QImage>
#include <QTest>
#include <QWidget>

#include "presentation/picture_button.h"
#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

namespace {

// How far apart two colours look, 0 (the same grey) to 255 (black and white).
int LightnessApart(QRgb a, QRgb b) { return std::abs(qGray(a) - qGray(b)); }

// The points round the button where the mark is looked for: its border band,
// 2 to 5 pixels in from each edge. At each point along the edge, the best
// contrast across the band's depth with what the picture shows there.
QList<int> ContrastRound(const QImage& plain, const QImage& marked) {
  QList<int> contrasts;
  const int width = plain.width(), height = plain.height();
  auto across = [&](auto pointAt) {
    int best = 0;
    for (int depth = 2; depth <= 5; ++depth) {
      const QPoint at = pointAt(depth);
      best = std::max(best, LightnessApart(plain.pixel(at), marked.pixel(at)));
    }
    contrasts << best;
  };
  for (int x = 6; x < width - 6; ++x) {
    across([&](int d) { return QPoint(x, d); });
    across([&](int d) { return QPoint(x, height - 1 - d); });
  }
  for (int y = 6; y < height - 6; ++y) {
    across([&](int d) { return QPoint(d, y); });
    across([&](int d) { return QPoint(width - 1 - d, y); });
  }
  return contrasts;
}

QImage Shot(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class FocusMarkTest : public QObject {
  Q_OBJECT

 private slots:
  // Every button a player can focus, with the picture it has when it can be
  // pressed: the red to yellow faces, the light suit tiles, DOUBLE UP lit by a win.
  // A greyed button takes no focus, so its picture never carries the mark.
  void theMarkStandsOutAllRound() {
    Player player;
    player.window->show();
    player.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(player.window));
    player.PutCoins(2);
    player.Spin(1, {1, 1, 10, 9, 10});
    QVERIFY(player[{Widget::doublebutton}]->isEnabled());
    QStringList looked;
    auto look = [&](QWidget* widget) {
      auto* button = qobject_cast<PictureButton*>(widget);
      QVERIFY(button);
      const QString name = button->objectName();
      QVERIFY2(button->isEnabled() && button->isVisible(), qPrintable(name));
      button->setFocus(Qt::TabFocusReason);
      const bool focused = button->hasFocus();
      const QImage marked = Shot(button);
      player.window->setFocus();
      QVERIFY2(focused, qPrintable(name));
      const QList<int> contrasts = ContrastRound(Shot(button), marked);
      const int weakest = *std::min_element(contrasts.begin(), contrasts.end());
      QVERIFY2(weakest >= 100, qPrintable(QStringLiteral("%1: the mark fades to %2 of 255 somewhere round it")
                                              .arg(name).arg(weakest)));
      looked << name;
    };
    for (int k = 1; k <= 5; ++k) look(player[Payline(k)]);
    for (int k = 1; k <= 5; ++k) look(player[Play(k)]);
    look(player[{Widget::COINSIN}]);
    look(player[{Widget::doublebutton}]);
    player.Click({Widget::doublebutton});
    for (int16_t k = 1; k <= 4; ++k) look(player[{Widget::suitbet, k}]);
    for (Widget widget : {Widget::betred, Widget::cancelbet, Widget::betblack}) look(player[{widget}]);
    player.Click({Widget::cancelbet});
    // The feature's take win, shown here only for its picture.
    player.face->SetEnabled({Widget::takewin}, true);
    player.face->SetVisible({Widget::takewin}, true);
    look(player[{Widget::takewin}]);
    QCOMPARE(looked.size(), 20);
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::FocusMarkTest)
#include "focus_mark_test.moc"
