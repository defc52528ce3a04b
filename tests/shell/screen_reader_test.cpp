// The game read over AT-SPI, the bus a screen reader uses, by a client of its own (pyatspi): every
// button of the cabinet listed by its name, a spin started by pressing one through AT-SPI's
// action interface, and a whole session played and heard through the bus as a reader hears it.
// Runs on a session bus of its own (dbus-run-session), on which it starts the accessibility bus
// and says a screen reader is on, as the reader itself does.
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "tests/shell/game_process.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace varlo::testing {
namespace {

const QString kGame = QStringLiteral(VARLO_GAME);

// The game as `cmake --install` put it, when the run installed it; else the one built.
QString GameProgram() {
  const QByteArray installed = qgetenv("VARLO_INSTALLED_GAME");
  return installed.isEmpty() ? kGame : QString::fromLocal8Bit(installed);
}
const QString kReader = QStringLiteral(VARLO_SOURCE_DIR "/tests/shell/screen_reader.py");
const QString kSession = QStringLiteral(VARLO_SOURCE_DIR "/tests/shell/screen_reader_session.py");
const QString kPython = QStringLiteral(VARLO_PYTHON);

// Why the accessibility bus cannot be had here; empty when it is up, with a reader said to be on.
std::string StartAccessibilityBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return "no session bus";
  const QDBusReply<void> started = bus.interface()->startService(QStringLiteral("org.a11y.Bus"));
  if (!started.isValid()) return "the accessibility bus (at-spi2-core) did not start: " + started.error().message().toStdString();
  QDBusInterface properties(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.freedesktop.DBus.Properties"), bus);
  const QDBusMessage said = properties.call(QStringLiteral("Set"), QStringLiteral("org.a11y.Status"),
                                            QStringLiteral("ScreenReaderEnabled"), QVariant::fromValue(QDBusVariant(true)));
  if (said.type() == QDBusMessage::ErrorMessage) return "the accessibility bus took no screen reader: " + said.errorMessage().toStdString();
  return {};
}

bool ReaderInstalled() {
  return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) == 0;
}

// Each "kind<TAB>text" line the reader printed, of one kind.
QStringList Said(const QString& output, const QString& kind) {
  QStringList found;
  for (const QString& line : output.split(QLatin1Char('\n')))
    if (line.startsWith(kind + QLatin1Char('\t'))) found << line.section(QLatin1Char('\t'), 1);
  return found;
}

TEST(ScreenReader, ListsEveryButtonByNameAndSpinsThroughItsAction) {
  if (!ReaderInstalled()) GTEST_SKIP() << kPython.toStdString() << " cannot import pyatspi (python3-pyatspi)";
  if (const std::string failure = StartAccessibilityBus(); !failure.empty()) GTEST_SKIP() << failure;
  XSession screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  GameProcess game(screen);
  game.Store(1, {{"bank", "100"}});
  ASSERT_TRUE(game.Start(GameProgram()));
  ASSERT_TRUE(game.WaitForMainWindow().has_value()) << "no game window; it said: " << (game.WaitForEnd(), game.output().toStdString());

  QProcess reader;
  reader.setProcessChannelMode(QProcess::MergedChannels);
  reader.start(kPython, {kReader, QStringLiteral("varlo"), QStringLiteral("Bet 1 coin a line and spin")});
  ASSERT_TRUE(reader.waitForFinished(120000));
  const QString output = QString::fromUtf8(reader.readAll());
  ASSERT_EQ(reader.exitCode(), 0) << output.toStdString();

  const QStringList buttons = Said(output, QStringLiteral("button"));
  for (const char* name : {"Play 1 line", "Play 3 lines", "Play 5 lines", "Play 7 lines", "Play 9 lines",
                           "Bet 1 coin a line and spin", "Bet 2 coins a line and spin", "Bet 3 coins a line and spin",
                           "Bet 5 coins a line and spin", "Bet 10 coins a line and spin", "Put in 15 coins", "Double up"})
    EXPECT_TRUE(buttons.contains(QString::fromLatin1(name))) << name << " is not among " << buttons.join(", ").toStdString();
  EXPECT_FALSE(buttons.contains(QString())) << "a shown button has no name: " << buttons.join(", ").toStdString();
  const QStringList menu = Said(output, QStringLiteral("menu"));
  for (const char* entry : {"exit", "about", "Collect (Zero Credit)", "Paytable", "Options", "Quick Credit", "History"})
    EXPECT_TRUE(menu.contains(QString::fromLatin1(entry))) << entry;
  // Nine lines at one coin: 9 coins off the credit, and whatever the spin won on it.
  const QStringList credit = Said(output, QStringLiteral("credit"));
  ASSERT_EQ(credit.size(), 2) << output.toStdString();
  EXPECT_EQ(credit.front(), QStringLiteral("Credit: 100"));
  EXPECT_NE(credit.back(), credit.front());

  game.Signal(SIGTERM);
  ASSERT_TRUE(game.WaitForCleanEnd()) << game.output().toStdString();
  const StoredRecord stored = game.Stored(1);
  EXPECT_EQ(stored.count("games") ? stored.at("games") : "", "1");
  EXPECT_EQ(stored.count("wager") ? stored.at("wager") : "", "9");
}

// One step of a session played over AT-SPI, and each "kind<TAB>fields" line heard during it.
struct Step {
  QString what;
  std::vector<QStringList> heard;
  std::vector<QStringList> Of(const QString& kind) const {
    std::vector<QStringList> found;
    for (const QStringList& line : heard)
      if (line.front() == kind) found.push_back(line.mid(1));
    return found;
  }
};

// The session of screen_reader_session.py, played on the running game. Asked to watch the win
// blink, it grabs that part of the screen until the picture has changed `kBlinks` times.
class PlayedSession {
 public:
  static constexpr int kBlinks = 8;

  PlayedSession(const XSession& screen, QString recordsFile) : screen_(screen), recordsFile_(std::move(recordsFile)) {}

  bool Play() {
    QProcess reader;
    reader.start(kPython, {kSession, QStringLiteral("varlo")});
    if (!reader.waitForStarted()) return false;
    QElapsedTimer clock;
    clock.start();
    // A whole session on a loaded machine: at most some hundred and twenty spins, each a few seconds.
    while (clock.elapsed() < 540000) {
      if (!reader.canReadLine() && !reader.waitForReadyRead(1000)) {
        if (reader.state() == QProcess::NotRunning) break;
        continue;
      }
      while (reader.canReadLine()) Heard(QString::fromUtf8(reader.readLine()).chopped(1), reader);
    }
    reader.waitForFinished(1000);
    while (reader.canReadLine()) Heard(QString::fromUtf8(reader.readLine()).chopped(1), reader);
    output_ += QString::fromUtf8(reader.readAllStandardError());
    return reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
  }
  const std::vector<Step>& steps() const { return steps_; }
  std::vector<const Step*> Steps(const QString& prefix) const {
    std::vector<const Step*> found;
    for (const Step& step : steps_)
      if (step.what.startsWith(prefix)) found.push_back(&step);
    return found;
  }
  const QString& output() const { return output_; }
  int blinks() const { return blinks_; }
  // The records file as it stood each time the session asked, once the game's writes were done.
  const std::vector<QByteArray>& records() const { return records_; }

 private:
  void Heard(QString line, QProcess& reader) {
    output_ += line + QLatin1Char('\n');
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.front() == QStringLiteral("step")) return steps_.push_back({fields.value(1), {}});
    if (fields.front() == QStringLiteral("watch")) {
      const QStringList box = fields.value(1).split(QLatin1Char(' '));
      WatchBlink(QRect(box.value(0).toInt(), box.value(1).toInt(), box.value(2).toInt(), box.value(3).toInt()));
      reader.write("enough\n");
    }
    if (fields.front() == QStringLiteral("settle")) {
      records_.push_back(SettledRecords());
      reader.write("settled\n");
    }
    if (steps_.empty()) steps_.push_back({QStringLiteral("start"), {}});
    steps_.back().heard.push_back(fields);
  }
  void WatchBlink(const QRect& area) {
    QImage last = screen_.Grab(area);
    QElapsedTimer clock;
    clock.start();
    while (blinks_ < kBlinks && clock.elapsed() < 120000) {
      const QImage now = screen_.Grab(area);
      if (now != last) ++blinks_;
      last = now;
    }
  }

  // The file once it has not changed for a second and a half: a save the last step asked for has landed.
  QByteArray SettledRecords() const {
    QByteArray last = Read();
    QElapsedTimer quiet, clock;
    quiet.start();
    clock.start();
    while (quiet.elapsed() < 1500 && clock.elapsed() < 60000) {
      QThread::msleep(100);
      if (const QByteArray now = Read(); now != last) {
        last = now;
        quiet.restart();
      }
    }
    return last;
  }
  QByteArray Read() const {
    QFile file(recordsFile_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  const XSession& screen_;
  QString recordsFile_;
  std::vector<QByteArray> records_;
  std::vector<Step> steps_;
  QString output_;
  int blinks_ = 0;
};

// A session as a screen reader's user plays it, pressing through AT-SPI's actions and hearing
// through one listener that lives as long as the session, as a reader's does: two bets refused
// with too little credit, coins and quick credit put in, lines chosen, spins until a win, the win
// left blinking for a while, and two gambles. The draws are the game's own, so the session spins
// until it wins; a player whose wins far outweigh the bets never starts the Heart feature.
TEST(ScreenReader, HearsEachSpinRefusalAndGuessOnceWithTheirOwnWords) {
  if (!ReaderInstalled()) GTEST_SKIP() << kPython.toStdString() << " cannot import pyatspi (python3-pyatspi)";
  if (const std::string failure = StartAccessibilityBus(); !failure.empty()) GTEST_SKIP() << failure;
  XSession screen;
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
  GameProcess game(screen);
  game.Store(1, {{"bank", "8"}, {"wager", "1000"}, {"total", "100000"}, {"reelspeed", "1"}});
  ASSERT_TRUE(game.Start(GameProgram()));
  ASSERT_TRUE(game.WaitForMainWindow().has_value()) << "no game window; it said: " << (game.WaitForEnd(), game.output().toStdString());

  PlayedSession session(screen, game.StoreFile());
  ASSERT_TRUE(session.Play()) << session.output().toStdString();
  const std::string log = session.output().toStdString();

  // A refusal is said each time it shows, though its panel stands from the first.
  const auto refused = session.Steps(QStringLiteral("refused"));
  ASSERT_EQ(refused.size(), 2u) << log;
  for (const Step* step : refused)
    EXPECT_EQ(step->Of(QStringLiteral("voice")), std::vector<QStringList>{{QStringLiteral("Not Enough Credit For This Bet !")}}) << log;

  // The credit is news by its value, and its name says the same value whenever it is read.
  for (const auto& [what, value] : {std::pair{"coins", 23}, std::pair{"quick credit", 5023}}) {
    const auto steps = session.Steps(QString::fromLatin1(what));
    ASSERT_EQ(steps.size(), 1u) << what << "\n" << log;
    const auto credit = steps.front()->Of(QStringLiteral("credit"));
    ASSERT_EQ(credit.size(), 1u) << what << "\n" << log;
    EXPECT_EQ(credit.front(), QStringList({QString::number(value), QStringLiteral("Credit: %1").arg(value)})) << log;
  }

  // Each spin: one announcement, after the bet left the credit, with this spin's result.
  const auto spins = session.Steps(QStringLiteral("spin"));
  int wins = 0;
  for (const Step* step : spins) {
    const auto voice = step->Of(QStringLiteral("voice"));
    const auto result = step->Of(QStringLiteral("spin"));
    ASSERT_EQ(result.size(), 1u) << log;
    const int bet = result.front().value(0).toInt(), before = result.front().value(1).toInt(),
              after = result.front().value(2).toInt();
    ASSERT_EQ(voice.size(), 1u) << step->what.toStdString() << " from " << before << "\n" << log;
    const int won = after - before + bet;
    if (won == 0) {
      EXPECT_EQ(voice.front().front(), QStringLiteral("No win")) << "from " << before << "\n" << log;
    } else {
      ++wins;
      EXPECT_TRUE(voice.front().front().startsWith(QStringLiteral("Win %1 coin%2").arg(won).arg(won == 1 ? "" : "s")))
          << voice.front().front().toStdString() << " for a win of " << won << "\n" << log;
    }
    // The bet taken, then the win paid: one value change for each, no flood of names.
    const auto credit = step->Of(QStringLiteral("credit"));
    ASSERT_FALSE(credit.empty()) << log;
    EXPECT_LE(credit.size(), won > 0 ? 2u : 1u) << log;
    for (const QStringList& change : credit)
      EXPECT_TRUE(change.front().toInt() == before - bet || change.front().toInt() == after) << log;
    EXPECT_EQ(credit.back(), QStringList({QString::number(after), QStringLiteral("Credit: %1").arg(after)})) << log;
    EXPECT_LE(step->Of(QStringLiteral("credit-name")).size(), credit.size()) << log;
    const auto heard = step->heard;
    const auto firstCredit = std::find_if(heard.begin(), heard.end(), [](const QStringList& l) { return l.front() == QStringLiteral("credit"); });
    const auto said = std::find_if(heard.begin(), heard.end(), [](const QStringList& l) { return l.front() == QStringLiteral("voice"); });
    EXPECT_LT(firstCredit - heard.begin(), said - heard.begin()) << "the result was said before the bet was taken\n" << log;
  }
  // The two the session spun for, and the spin on three lines may have won too.
  EXPECT_GE(wins, 2) << log;

  // A shown win blinks with no news of its cells, strokes or markers: while the screen changed
  // kBlinks times, only a coin meter sent news, its value and name at most once each.
  EXPECT_EQ(session.blinks(), PlayedSession::kBlinks) << "the win did not blink on the screen\n" << log;
  const auto shown = session.Steps(QStringLiteral("win shown"));
  ASSERT_EQ(shown.size(), 1u) << log;
  for (const QStringList& during : shown.front()->Of(QStringLiteral("during"))) {
    EXPECT_EQ(during.value(0), QStringLiteral("label")) << during.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(during.value(1) == QStringLiteral("object:property-change:accessible-value") ||
                during.value(1) == QStringLiteral("object:property-change:accessible-name"))
        << during.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(during.value(3), QStringLiteral("1")) << during.join(QLatin1Char(' ')).toStdString();
  }

  // A gamble opens in silence, never with the last one's outcome; a guess is said once, after it
  // is made, with the card it drew, the outcome a red guess has with it, and the card's own name.
  const auto opened = session.Steps(QStringLiteral("gamble opens"));
  const auto guesses = session.Steps(QStringLiteral("guess red"));
  ASSERT_EQ(opened.size(), 2u) << log;
  ASSERT_EQ(guesses.size(), 2u) << log;
  for (const Step* step : opened) EXPECT_TRUE(step->Of(QStringLiteral("voice")).empty()) << log;
  const QRegularExpression outcome(QStringLiteral("^(Card: ace of (hearts|diamonds|clubs|spades))\\. (Right guess: you win|Wrong guess: you lose)$"));
  for (const Step* step : guesses) {
    const auto voice = step->Of(QStringLiteral("voice"));
    ASSERT_EQ(voice.size(), 1u) << log;
    const QRegularExpressionMatch said = outcome.match(voice.front().front());
    ASSERT_TRUE(said.hasMatch()) << voice.front().front().toStdString();
    const bool red = said.captured(2) == QStringLiteral("hearts") || said.captured(2) == QStringLiteral("diamonds");
    EXPECT_EQ(said.captured(3), red ? QStringLiteral("Right guess: you win") : QStringLiteral("Wrong guess: you lose")) << log;
    EXPECT_EQ(step->Of(QStringLiteral("card")), std::vector<QStringList>{{said.captured(1)}}) << log;
  }
  // The newest game shown again from the history window: said to be a recall of that game, then
  // said to be over, and nothing between; the credit and the records file as they were.
  const auto recalls = session.Steps(QStringLiteral("recall"));
  ASSERT_EQ(recalls.size(), 1u) << log;
  const auto recalled = recalls.front()->Of(QStringLiteral("recalled"));
  ASSERT_EQ(recalled.size(), 1u) << log;
  const QString number = recalled.front().value(0);
  EXPECT_EQ(recalls.front()->Of(QStringLiteral("voice")),
            (std::vector<QStringList>{{QStringLiteral("RECALL OF GAME %1 - NOT IN PLAY").arg(number)},
                                      {QStringLiteral("Recall over: back to your game")}}))
      << log;
  EXPECT_EQ(recalled.front().value(1), recalled.front().value(2)) << "the credit moved\n" << log;
  ASSERT_EQ(session.records().size(), 2u) << log;
  EXPECT_TRUE(session.records().front().contains("bank=")) << session.records().front().toStdString();
  EXPECT_EQ(session.records().front(), session.records().back()) << "the records file changed under the recall";

  // Nothing else was said: two refusals, each spin, each guess, the recall and its end.
  int voices = 0;
  for (const Step& step : session.steps()) voices += static_cast<int>(step.Of(QStringLiteral("voice")).size());
  EXPECT_EQ(voices, 2 + static_cast<int>(spins.size()) + 2 + 2) << log;

  game.Signal(SIGTERM);
  ASSERT_TRUE(game.WaitForCleanEnd()) << game.output().toStdString();
}

}  // namespace
}  // namespace varlo::testing
