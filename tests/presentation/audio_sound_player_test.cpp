// The sound player through a real sound server: what the PulseAudio null sink plays, recorded on
// its monitor and compared with the sounds themselves. Needs the null sink scripts/test.sh starts.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>

#include "presentation/audio_sound_player.h"
#include "sound/output_samples.h"
#include "tests/support/monitor_recording.h"

namespace varlo::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = MonitorRecording::kRate;
constexpr int kAudible = 328;  // 1 % of full scale
constexpr double kSameSound = 0.95;
// The monitor may miss the first few milliseconds of a stream that starts on a running sink (the
// sink rewinds to mix it in at once, and the monitor cannot take back the silence it already
// delivered), so a sound is recognised from 10 ms into it, within 15 ms of its first audible frame.
constexpr int64_t kSkip = kRate / 100;
constexpr int64_t kLateOnset = kRate * 15 / 1000;

const SoundBank& Sounds() {
  static const SoundBank bank;
  return bank;
}

// Each sound converted whole once, to compare the recordings with.
std::span<const int16_t> SoundOf(int number) {
  static std::map<int, std::vector<int16_t>> converted;
  auto [at, fresh] = converted.try_emplace(number);
  if (fresh) at->second = Sounds().Samples(static_cast<Sound>(number));
  return at->second;
}
int64_t FramesOf(std::span<const int16_t> sound) { return static_cast<int64_t>(sound.size()) / kOutputChannels; }

// Normalised correlation of `frames` frames of the recording from `at` with the sound from `from`.
double Likeness(const std::vector<int16_t>& recording, int64_t at, std::span<const int16_t> sound, int64_t from,
                int64_t frames) {
  if (at < 0 || (at + frames) * 2 > static_cast<int64_t>(recording.size()) || (from + frames) * 2 > static_cast<int64_t>(sound.size()))
    return 0;
  double both = 0, heard = 0, meant = 0;
  for (int64_t i = 0; i < frames * 2; ++i) {
    const double r = recording[static_cast<size_t>(at * 2 + i)], s = sound[static_cast<size_t>(from * 2 + i)];
    both += r * s, heard += r * r, meant += s * s;
  }
  return heard > 0 && meant > 0 ? both / std::sqrt(heard * meant) : 0;
}

struct Match {
  int64_t frame = -1;
  double likeness = 0;
};

// Where in [first, last] the recording best matches `frames` frames of the sound from `from`;
// the frame given is where the sound's own frame 0 lies.
Match Find(const std::vector<int16_t>& recording, std::span<const int16_t> sound, int64_t from, int64_t frames,
           int64_t first, int64_t last) {
  Match best;
  for (int64_t at = std::max<int64_t>(first, 0); at <= last; ++at) {
    const double likeness = Likeness(recording, at + from, sound, from, frames);
    if (likeness > best.likeness) best = {at, likeness};
  }
  return best;
}

int64_t FirstAudible(std::span<const int16_t> samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::abs(samples[i]) >= kAudible) return static_cast<int64_t>(i) / 2;
  return -1;
}

// Where the sound that starts the recording lies: near its first audible frame, or a little before.
Match FindOpening(const MonitorRecording& recording, const std::vector<int16_t>& samples, std::span<const int16_t> sound,
                  int64_t frames) {
  const auto onset = recording.FirstFrameReaching(kAudible);
  if (!onset) return {};
  const int64_t start = *onset - FirstAudible(sound);
  return Find(samples, sound, kSkip, std::min(frames, FramesOf(sound) - kSkip), start - kLateOnset, start + 50);
}

int64_t LastAudible(const std::vector<int16_t>& recording) {
  for (size_t i = recording.size(); i-- > 0;)
    if (std::abs(recording[i]) >= kAudible) return static_cast<int64_t>(i) / 2;
  return -1;
}

int Loudest(const std::vector<int16_t>& recording, int64_t from) {
  int peak = 0;
  for (size_t i = static_cast<size_t>(std::max<int64_t>(from, 0)) * 2; i < recording.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(recording[i])));
  return peak;
}

}  // namespace

class AudioSoundPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    recording_.emplace();
    QVERIFY2(recording_->WaitForData(5s), "nothing from null.monitor: run through scripts/test.sh, which starts the null sink");
  }
  void cleanup() { recording_.reset(); }

  // The program starts the sound thread once its window is up: a sound asked for before is
  // neither lost nor played before the sounds are loaded, and plays whole once the thread runs.
  // A player that never starts goes quietly.
  void aSoundAskedBeforeALateStartPlaysOnceStarted() {
    { const AudioSoundPlayer neverStarted(kCompiledInSounds, AudioSoundPlayer::Starting::later); }
    AudioSoundPlayer player(kCompiledInSounds, AudioSoundPlayer::Starting::later);
    player.PlaySound(static_cast<Sound>(107), false);
    QTest::qWait(100);
    QVERIFY(!player.Ready());
    QVERIFY(!player.IsPlaying());
    player.Start();
    QTRY_VERIFY(player.IsPlaying());
    QVERIFY(player.Ready());
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 5000);
    QTest::qWait(200);
    recording_->Finish();
    const auto recording = recording_->Samples();
    const Match match = FindOpening(*recording_, recording, SoundOf(107), FramesOf(SoundOf(107)));
    QVERIFY2(match.likeness > kSameSound, qPrintable(QString::number(match.likeness)));
  }

  void playsEachFormatAtItsPitchForItsLength_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("seconds");
    QTest::newRow("101 8-bit mono 11025 Hz") << 101 << 0.30;
    QTest::newRow("106 16-bit mono 22050 Hz") << 106 << 0.06;
    QTest::newRow("107 16-bit stereo 44100 Hz") << 107 << 0.28;
  }

  void playsEachFormatAtItsPitchForItsLength() {
    QFETCH(int, number);
    QFETCH(double, seconds);
    AudioSoundPlayer player;
    player.PlaySound(static_cast<Sound>(number), false);
    QTRY_VERIFY(player.IsPlaying());
    QVERIFY(player.HasOutput());
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 5000);
    QTest::qWait(200);
    recording_->Finish();
    const auto recording = recording_->Samples();

    const auto figures = MeasureWithSox(recording);
    QVERIFY(figures);
    QVERIFY2(std::abs(figures->audibleSeconds - seconds) <= 0.150, qPrintable(QString::number(figures->audibleSeconds)));
    QVERIFY2(figures->peak > 0.25, qPrintable(QString::number(figures->peak)));

    // Played at any other pitch, the recording would not follow the sound's own waveform.
    const Match match = FindOpening(*recording_, recording, SoundOf(number), FramesOf(SoundOf(number)));
    QVERIFY2(match.likeness > kSameSound, qPrintable(QString::number(match.likeness)));
  }

  void aNewSoundCutsTheOneThatPlays() {
    AudioSoundPlayer player;
    player.PlaySound(Sound::sound105, false);
    QTRY_VERIFY(player.IsPlaying());
    QTest::qWait(800);
    const auto cutAt = std::chrono::steady_clock::now();
    player.PlaySound(Sound::sound102, false);
    // One sound gives way to the other: the channel is never idle between them, so whoever waits
    // for its end waits for the new sound's.
    for (const auto until = cutAt + 100ms; std::chrono::steady_clock::now() < until;) QVERIFY(player.IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 5000);
    QTest::qWait(300);
    recording_->Finish();
    const auto recording = recording_->Samples();

    const Match bigMatch = FindOpening(*recording_, recording, SoundOf(105), kRate / 2);
    QVERIFY2(bigMatch.likeness > kSameSound, qPrintable(QString::number(bigMatch.likeness)));

    // The medium win starts when it was asked for, and plays whole ...
    const auto medium = SoundOf(102);
    const int64_t asked = FrameAt(cutAt);
    QVERIFY(asked > bigMatch.frame + kRate / 2);
    const Match mediumMatch = Find(recording, medium, kSkip, kRate / 10, asked - kRate / 10, asked + kRate / 2);
    QVERIFY2(mediumMatch.likeness > kSameSound, qPrintable(QString::number(mediumMatch.likeness)));
    QVERIFY(Likeness(recording, mediumMatch.frame + kSkip, medium, kSkip, FramesOf(medium) - kSkip) > kSameSound);
    // ... and nothing of the big win, 22 seconds long, is heard after it.
    QVERIFY(static_cast<int64_t>(recording.size()) / 2 > mediumMatch.frame + FramesOf(medium) + kRate / 5);
    QVERIFY(Loudest(recording, mediumMatch.frame + FramesOf(medium) + kRate / 50) < kAudible);
  }

  void aLoopPlaysOnPastItsLengthWithoutAGapUntilStopped() {
    AudioSoundPlayer player;
    player.PlaySound(Sound::sound108, true);
    const auto music = SoundOf(108);
    const int64_t length = FramesOf(music);
    QTest::qWait(static_cast<int>(length * 1000 / kRate) + 1500);
    QVERIFY(player.IsPlaying());
    const auto stoppedAt = std::chrono::steady_clock::now();
    player.Stop();
    QTRY_VERIFY(!player.IsPlaying());
    QTest::qWait(400);
    recording_->Finish();
    const auto recording = recording_->Samples();

    const Match first = FindOpening(*recording_, recording, music, kRate / 2);
    QVERIFY2(first.likeness > kSameSound, qPrintable(QString::number(first.likeness)));
    // The second time round begins exactly where the first ends: not a frame of silence between.
    const Match again = Find(recording, music, 0, kRate / 2, first.frame + length - 200, first.frame + length + 200);
    QVERIFY2(again.likeness > kSameSound, qPrintable(QString::number(again.likeness)));
    QCOMPARE(again.frame, first.frame + length);
    QVERIFY(Likeness(recording, first.frame + length - kRate / 2, music, length - kRate / 2, kRate / 2) > kSameSound);
    // It stops when asked, within a fifth of a second either way, and stays silent.
    const int64_t lastHeard = LastAudible(recording);
    const int64_t asked = FrameAt(stoppedAt);
    QVERIFY2(std::abs(lastHeard - asked) < kRate / 5, qPrintable(QString::number(lastHeard - asked)));
    QVERIFY(static_cast<int64_t>(recording.size()) / 2 > lastHeard + kRate / 4);
  }

  void aSoundThatFailedToLoadIsSilentButStillCutsTheLast() {
    QTemporaryDir folder;
    for (int number = 101; number <= 111; ++number) {
      const QString name = QStringLiteral("/sound%1.wav").arg(number);
      QVERIFY(QFile::copy(kCompiledInSounds + name, folder.path() + name));
    }
    QFile broken(folder.path() + QStringLiteral("/sound101.wav"));
    QVERIFY(broken.open(QIODevice::ReadWrite) && broken.resize(100));
    broken.close();

    AudioSoundPlayer player(folder.path());
    player.PlaySound(Sound::sound105, false);
    QTRY_VERIFY(player.IsPlaying());
    QTest::qWait(500);
    const auto cutAt = std::chrono::steady_clock::now();
    player.PlaySound(Sound::sound101, false);
    QTRY_VERIFY(!player.IsPlaying());
    QVERIFY(player.HasOutput());
    QTest::qWait(600);
    recording_->Finish();
    const auto recording = recording_->Samples();

    const Match big = FindOpening(*recording_, recording, SoundOf(105), kRate / 2);
    QVERIFY2(big.likeness > kSameSound, qPrintable(QString::number(big.likeness)));
    const int64_t lastHeard = LastAudible(recording);
    const int64_t asked = FrameAt(cutAt);
    QVERIFY2(std::abs(lastHeard - asked) < kRate / 5, qPrintable(QString::number(lastHeard - asked)));
    QVERIFY(static_cast<int64_t>(recording.size()) / 2 > lastHeard + kRate / 4);
  }

 private:
  // The frame of the recording that was playing when the test asked something of the player. The
  // moment is read on the recording's own clock, not counted from the first request: that one
  // waits for the player's thread to load the sounds, which takes longer the busier the machine.
  int64_t FrameAt(std::chrono::steady_clock::time_point moment) const {
    return recording_->FrameAt(moment).value_or(-1);
  }

  std::optional<MonitorRecording> recording_;
};

}  // namespace varlo::testing

QTEST_GUILESS_MAIN(varlo::testing::AudioSoundPlayerTest)
#include "audio_sound_player_test.moc"
