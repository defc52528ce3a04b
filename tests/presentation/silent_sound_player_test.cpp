// The sound player on a machine without a sound server: CTest points PULSE_SERVER nowhere.
// The machine must carry on as if every sound had played, and nothing may hang or stay "playing".
#include <QTest>
#include <QTimer>

#include "presentation/audio_sound_player.h"

namespace varlo::testing {

class SilentSoundPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void everyRequestReturnsAndNothingPlays() {
    QVERIFY2(!qEnvironmentVariable("PULSE_SERVER").isEmpty(), "run through CTest, which points PULSE_SERVER nowhere");
    AudioSoundPlayer player;
    for (int number = 101; number <= 111; ++number) player.PlaySound(static_cast<Sound>(number), number == 108);
    player.PlaySound(Sound::sound108, true);
    QTRY_VERIFY(player.Ready());
    QVERIFY(!player.HasOutput());

    // The window's loop runs on while the requests are handled.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    for (int round = 0; round < 20; ++round) {
      player.PlaySound(Sound::sound105, false);
      QTest::qWait(20);
      QVERIFY(!player.IsPlaying());
    }
    player.Stop();
    QVERIFY(ticks > 5);
    QVERIFY(!player.IsPlaying());
    QVERIFY(!player.HasOutput());
  }

  void aPlayerGoesAwayAtOnceEvenMidRequest() {
    for (int round = 0; round < 5; ++round) {
      AudioSoundPlayer player;
      player.PlaySound(Sound::sound105, false);
    }
    AudioSoundPlayer last;
    QTRY_VERIFY(last.Ready());
  }
};

}  // namespace varlo::testing

QTEST_GUILESS_MAIN(varlo::testing::SilentSoundPlayerTest)
#include "silent_sound_player_test.moc"
