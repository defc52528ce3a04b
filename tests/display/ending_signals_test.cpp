// A signal that asks the program to end reaches it once, as a Qt signal, and the program
// then ends by returning from main rather than dying of the signal.
#include <signal.h>

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace varlo::testing {
namespace {

struct EndingCase {
  const char* name;
  std::vector<int> sent;  // one after the other, at once
  friend void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }
};

class EndingSignalsDelivery : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingSignalsDelivery, RunsTheEndingOnceAndEndsNormally) {
  QProcess probe;
  probe.start(QStringLiteral(VARLO_ENDING_SIGNALS_PROBE), {});
  ASSERT_TRUE(probe.waitForStarted());
  while (!probe.canReadLine() && probe.waitForReadyRead(10000)) {
  }
  ASSERT_EQ(probe.readLine().trimmed(), "ready");
  for (int signal : GetParam().sent) kill(static_cast<pid_t>(probe.processId()), signal);
  ASSERT_TRUE(probe.waitForFinished(10000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 0);
  // Signals pending together are delivered lowest number first, so when two are sent at once
  // either may be the one that names the ending; what matters is that there is one ending.
  const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
  ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
  const QByteArray prefix = "ending ";
  ASSERT_TRUE(lines[0].startsWith(prefix)) << lines[0].toStdString();
  const int named = lines[0].mid(prefix.size()).toInt();
  const auto& sent = GetParam().sent;
  EXPECT_NE(std::find(sent.begin(), sent.end(), named), sent.end()) << "ending named " << named;
  EXPECT_EQ(lines[1], "calls 1");
  EXPECT_EQ(lines[2], "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalsDelivery,
                         ::testing::Values(EndingCase{"Terminate", {SIGTERM}}, EndingCase{"Interrupt", {SIGINT}},
                                           EndingCase{"HangUp", {SIGHUP}},
                                           EndingCase{"TerminateThenHangUp", {SIGTERM, SIGHUP}}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
