// The spin as the player sees it at the fastest speed: all strips run, then
// stop one by one with an overshoot and a settle, every frame painted before
// its pause, and every strip resting on its stop.
#include <QTest>

#include "tests/presentation/player_fixture.h"

namespace varlo::testing {

// One phase of the film: its pause, its frame count and its first and last frames (strip tops in pixels).
struct Phase {
  int pause;
  int frames;
  std::array<int, kReels> first;
  std::array<int, kReels> last;
};

}  // namespace varlo::testing

Q_DECLARE_METATYPE(QList<varlo::testing::Phase>)

namespace varlo::testing {

class ReelSpinTest : public QObject {
  Q_OBJECT

 private slots:
  void spinIsFilmedPhaseByPhase_data() {
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<QList<Phase>>("phases");
    // Stop 1: all reels run 31 frames from the top of the strips, the last at -2400 twips.
    QTest::newRow("stop 1") << QList<int>{1, 1, 1, 1, 1}
                            << QList<Phase>{
                                   {14, 31, {-2120, -2160, -2160, -2160, -2160}, {-120, -160, -160, -160, -160}},
                                   {16, 10, {-64, -330, -370, -370, -370}, {-100, -63, -103, -103, -103}},
                                   {18, 10, {-100, -64, -330, -370, -370}, {-100, -100, -63, -103, -103}},
                                   {19, 10, {-100, -100, -64, -330, -370}, {-100, -100, -100, -63, -103}},
                                   {20, 10, {-100, -100, -100, -64, -330}, {-100, -100, -100, -100, -63}},
                                   {10, 13, {-100, -100, -100, -100, -60}, {-100, -100, -100, -100, -100}},
                               };
    // Stop 22 lies above the first frame: the run has no frames and reel 1 starts settling at once.
    QTest::newRow("stop 22") << QList<int>{22, 22, 22, 22, 22}
                             << QList<Phase>{
                                    {16, 10, {-2164, -2430, -2470, -2470, -2470}, {-2200, -2163, -2203, -2203, -2203}},
                                    {18, 10, {-2200, -2164, -2430, -2470, -2470}, {-2200, -2200, -2163, -2203, -2203}},
                                    {19, 10, {-2200, -2200, -2164, -2430, -2470}, {-2200, -2200, -2200, -2163, -2203}},
                                    {20, 10, {-2200, -2200, -2200, -2164, -2430}, {-2200, -2200, -2200, -2200, -2163}},
                                    {10, 13, {-2200, -2200, -2200, -2200, -2160}, {-2200, -2200, -2200, -2200, -2200}},
                                };
    // Reels behind the one stopping jump from its stop to their own run-in.
    QTest::newRow("mixed stops") << QList<int>{3, 1, 1, 9, 22}
                                 << QList<Phase>{
                                        {14, 28, {-2120, -2160, -2160, -2160, -2160}, {-320, -360, -360, -360, -360}},
                                        {16, 10, {-264, -330, -370, -370, -370}, {-300, -63, -103, -103, -103}},
                                        {18, 10, {-300, -64, -330, -370, -370}, {-300, -100, -63, -103, -103}},
                                        {19, 10, {-300, -100, -64, -1130, -1170}, {-300, -100, -100, -863, -903}},
                                        {20, 10, {-300, -100, -100, -864, -2430}, {-300, -100, -100, -900, -2163}},
                                        {10, 13, {-300, -100, -100, -900, -2160}, {-300, -100, -100, -900, -2200}},
                                    };
  }
  void spinIsFilmedPhaseByPhase() {
    QFETCH(QList<int>, stops);
    QFETCH(QList<Phase>, phases);
    Player player;
    QVERIFY(player.Exposed());
    player.PutCoins(1);
    player.Spin(1, {stops[0], stops[1], stops[2], stops[3], stops[4]});

    const std::vector<Frame>& film = player.face->frames;
    size_t at = 0;
    for (const Phase& phase : phases) {
      QVERIFY2(at + phase.frames <= film.size(), "the film is too short");
      QCOMPARE(film[at].tops, phase.first);
      QCOMPARE(film[at + phase.frames - 1].tops, phase.last);
      for (int i = 0; i < phase.frames; ++i) QCOMPARE(film[at + i].pause, phase.pause);
      at += phase.frames;
    }
    QCOMPARE(film.size(), at);
    QCOMPARE(player.face->unpaintedMoves, 0);
  }
};

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::ReelSpinTest)
#include "reel_spin_test.moc"
