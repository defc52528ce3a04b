// The game read over AT-SPI, the bus a screen reader uses, by a client of its own (pyatspi): every
// button of the cabinet listed by its name, and a spin started by pressing one through AT-SPI's
// action interface. Runs on a session bus of its own (dbus-run-session), on which it starts the
// accessibility bus and says a screen reader is on, as the reader itself does.
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "tests/shell/game_process.h"

namespace varlo::testing {
namespace {

const QString kGame = QStringLiteral(VARLO_GAME);
const QString kReader = QStringLiteral(VARLO_SOURCE_DIR "/tests/shell/screen_reader.py");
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
  ASSERT_TRUE(game.Start(kGame));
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

}  // namespace
}  // namespace varlo::testing
