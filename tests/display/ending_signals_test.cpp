// A signal that asks the program to end reaches it once, as a Qt signal, and the program
// then ends by returning from main rather than dying of the signal.
#include <signal.h>

#include <QProcess>
#include <gtest/gtest.h>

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
  const QByteArray expected = "ending " + QByteArray::number(GetParam().sent.front()) + "\ncalls 1\n";
  EXPECT_EQ(probe.readAllStandardOutput().toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalsDelivery,
                         ::testing::Values(EndingCase{"Terminate", {SIGTERM}}, EndingCase{"Interrupt", {SIGINT}},
                                           EndingCase{"HangUp", {SIGHUP}},
                                           EndingCase{"TerminateThenHangUp", {SIGTERM, SIGHUP}}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace varlo::testing
