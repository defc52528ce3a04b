// The game's sound player as loaded from its module once the window is up: what was asked before
// plays then, and a module that cannot be had leaves the game silent, said once.
#include <dlfcn.h>
#include <unistd.h>

#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

#include "presentation/loaded_sound_player.h"
#include "tests/support/monitor_recording.h"

namespace varlo::testing {
namespace {

using namespace std::chrono_literals;

// What the recording module's player was asked so far.
QStringList Asked() {
  void* const module = ::dlopen(RECORDING_SOUND_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (module == nullptr) return {QStringLiteral("(the module is not loaded)")};
  const auto asked = reinterpret_cast<QStringList (*)()>(::dlsym(module, "recording_sound_module_asked"));
  ::dlclose(module);
  return asked != nullptr ? asked() : QStringList{QStringLiteral("(no list)")};
}

// Standard error, taken into a file while the object lives.
class CapturedErrors {
 public:
  CapturedErrors() {
    std::fflush(stderr);
    if (file_.open()) {
      saved_ = ::dup(STDERR_FILENO);
      ::dup2(file_.handle(), STDERR_FILENO);
    }
  }
  ~CapturedErrors() { Release(); }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  QByteArray Text() {
    Release();
    file_.seek(0);
    return file_.readAll();
  }

 private:
  void Release() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};

enum class Ask { play, loop, stop };
struct Request {
  Ask ask;
  int sound;
};

}  // namespace

class LoadedSoundPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  // Before the module is loaded only the latest request counts, as on the player's one channel,
  // where each request cuts the last; once loaded, every request goes straight through.
  void theLatestRequestBeforeLoadingPlaysOnceLoaded_data() {
    QTest::addColumn<QList<Request>>("before");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("nothing asked") << QList<Request>{} << QStringList{};
    QTest::newRow("one sound") << QList<Request>{{Ask::play, 106}} << QStringList{"106"};
    QTest::newRow("a sound, then a looped one")
        << QList<Request>{{Ask::play, 106}, {Ask::loop, 108}} << QStringList{"108 loop"};
    QTest::newRow("a sound, then stop") << QList<Request>{{Ask::loop, 108}, {Ask::stop, 0}} << QStringList{};
    QTest::newRow("stop, then a sound") << QList<Request>{{Ask::stop, 0}, {Ask::play, 110}} << QStringList{"110"};
  }
  void theLatestRequestBeforeLoadingPlaysOnceLoaded() {
    QFETCH(const QList<Request>, before);
    QFETCH(const QStringList, played);
    LoadedSoundPlayer player(QStringLiteral(RECORDING_SOUND_MODULE));
    for (const Request& request : before) {
      if (request.ask == Ask::stop) player.Stop();
      else player.PlaySound(static_cast<Sound>(request.sound), request.ask == Ask::loop);
    }
    QVERIFY(player.Load());
    QCOMPARE(Asked(), played);
    player.PlaySound(Sound::sound105, false);
    player.Stop();
    QVERIFY(player.Load());
    QCOMPARE(Asked(), played + QStringList({"105", "stop"}));
  }

  // No module file, or a library that is not the sound module: the game plays on without sound
  // and says so once, however often it is asked to load and to play.
  void aModuleThatCannotBeHadLeavesTheGameSilent_data() {
    QTest::addColumn<QString>("module");
    QTest::newRow("no file") << QStringLiteral("/nonexistent/varlo/libvarlo-sound.so");
    QTest::newRow("no entry point") << QStringLiteral("libm.so.6");
  }
  void aModuleThatCannotBeHadLeavesTheGameSilent() {
    QFETCH(const QString, module);
    CapturedErrors errors;
    {
      LoadedSoundPlayer player(module);
      player.PlaySound(Sound::sound106, true);
      QVERIFY(!player.Load());
      player.PlaySound(Sound::sound105, false);
      player.Stop();
      QVERIFY(!player.Load());
    }
    const QList<QByteArray> lines = errors.Text().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith("varlo: the game plays without sound: "), lines.front().constData());
  }

  // The game's own module, as built: loaded by a program with the sounds compiled in, it plays
  // through the desktop's sound server the sound asked for before it was loaded. Needs the null
  // sink scripts/test.sh starts.
  void theGamesModulePlaysThroughTheSoundServer() {
    MonitorRecording recording;
    QVERIFY2(recording.WaitForData(5s), "nothing from null.monitor: run through scripts/test.sh, which starts the null sink");
    LoadedSoundPlayer player(QStringLiteral(VARLO_SOUND_MODULE));
    player.PlaySound(Sound::sound107, false);
    QVERIFY(player.Load());
    constexpr int kAudible = 328;  // 1 % of full scale
    QTRY_VERIFY_WITH_TIMEOUT(recording.FirstFrameReaching(kAudible).has_value(), 10000);
  }
};

}  // namespace varlo::testing

QTEST_GUILESS_MAIN(varlo::testing::LoadedSoundPlayerTest)
#include "loaded_sound_player_test.moc"
