// The display pieces inside a Qt program, as the game runs them: the pixels-per-inch check
// on each platform and scaling, the choice of display mode, and the guard in a Qt process.
#include <signal.h>

#include <QProcess>
#include <gtest/gtest.h>

#include "tests/display/screen_look.h"

namespace varlo::testing {
namespace {

// The environment strips every scaling and font setting and `WAYLAND_DISPLAY`, so only the case's
// own entries reach the probe.
QProcessEnvironment Environment(const QString& platform, const std::string& display,
                                const std::vector<std::pair<QString, QString>>& extra) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCREEN_SCALE_FACTORS",
                           "QT_AUTO_SCREEN_SCALE_FACTOR", "WAYLAND_DISPLAY"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
  // The extras go in last, so they override the platform and display set above.
  for (const auto& [name, value] : extra) environment.insert(name, value);
  return environment;
}

QString NextLine(QProcess& probe) {
  // Each wait lasts up to ten seconds. If the probe ends or falls silent, the loop stops and
  // whatever was read comes back, which may be an empty string.
  while (!probe.canReadLine() && probe.waitForReadyRead(10000)) {
  }
  return QString::fromLocal8Bit(probe.readLine()).trimmed();
}

// Starts the probe and returns its first line of output: the platform and the measure.
QString StartProbe(QProcess& probe, const QProcessEnvironment& environment, const QStringList& arguments) {
  // The environment must be set before `start`, since it is read when the process launches.
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(VARLO_DISPLAY_PROBE), arguments);
  // If the probe fails to start, an empty string comes back and the callers' comparisons fail.
  return probe.waitForStarted() ? NextLine(probe) : QString();
}

struct DpiCase {
  const char* name;
  std::vector<std::pair<QString, QString>> environment;
  const char* expected;  // screendpi and the answer
  friend void PrintTo(const DpiCase& row, std::ostream* out) { *out << row.name; }
};

class ScreenDpiCheck : public XScreenTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, DpiCase>> {};

// With no size given, the probe prints its one line and exits, so the test waits for it to finish.
TEST_P(ScreenDpiCheck, MeasuresLogicalPixelsPerInch) {
  const auto& [platform, row] = GetParam();
  QProcess probe;
  const QString line = StartProbe(probe, Environment(QString::fromLatin1(platform), display(), row.environment), {});
  // For example, "xcb" with the Plain case must read "xcb 96 small".
  EXPECT_EQ(line.toStdString(), std::string(platform) + " " + row.expected);
  EXPECT_TRUE(probe.waitForFinished());
}

// Both platforms must give the same answers. A font setting of 120 shows only when high-DPI
// scaling is off. With scaling on, the layout stays at 96.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenDpiCheck,
    ::testing::Combine(
        ::testing::Values("xcb", "offscreen"),
        ::testing::Values(
            DpiCase{"Plain", {}, "96 small"},
            DpiCase{"LargeFonts", {{"QT_FONT_DPI", "120"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}}, "120 large"},
            // Qt scales the whole window and keeps the layout at 96 logical pixels per inch.
            DpiCase{"ScaledTwice", {{"QT_SCALE_FACTOR", "2"}}, "96 small"},
            DpiCase{"LargeFontsScaled", {{"QT_FONT_DPI", "120"}}, "96 small"})),
    [](const auto& row) {
      // Test names join the platform and the case, such as "xcbLargeFonts".
      return std::string(std::get<0>(row.param)) + std::get<1>(row.param).name;
    });

TEST_F(XScreenTest, OffscreenProgramLeavesTheXScreenAlone) {
  QProcess probe;
  ASSERT_EQ(StartProbe(probe, Environment(QStringLiteral("offscreen"), display(), {}), {"800", "600"}),
            QStringLiteral("offscreen 96 small"));
  ASSERT_EQ(NextLine(probe), QStringLiteral("set"));
  // The offscreen platform reports the switch as done, yet the X screen must look untouched.
  EXPECT_EQ(LookAt(display()), Untouched());
  // Closing its input ends the probe's wait for a line, and it then gives the display back.
  probe.closeWriteChannel();
  EXPECT_TRUE(probe.waitForFinished());
}

TEST_F(XScreenTest, QtProgramOnXSwitchesAndGivesBack) {
  QProcess probe;
  ASSERT_EQ(StartProbe(probe, Environment(QStringLiteral("xcb"), display(), {}), {"800", "600"}),
            QStringLiteral("xcb 96 small"));
  ASSERT_EQ(NextLine(probe), QStringLiteral("set"));
  ScreenLook switched = LookAt(display());
  // The mode count is left out, so only the picture and size are compared.
  switched.modes = 0;
  EXPECT_EQ(switched, Showing(800, 600, 0));
  probe.closeWriteChannel();
  ASSERT_TRUE(probe.waitForFinished());
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(LookAt(display()), Untouched());
}

TEST_F(XScreenTest, QtProgramKilledOnXHasItsScreenGivenBack) {
  QProcess probe;
  ASSERT_EQ(StartProbe(probe, Environment(QStringLiteral("xcb"), display(), {}), {"640", "480"}),
            QStringLiteral("xcb 96 small"));
  ASSERT_EQ(NextLine(probe), QStringLiteral("set"));
  ASSERT_EQ(LookAt(display()).pictureWidth, 640);
  // Once killed, the probe never reaches its own restore, so the screen can only come back from
  // outside the probe.
  probe.kill();
  ASSERT_TRUE(probe.waitForFinished());
  EXPECT_TRUE(Becomes(display(), Untouched())) << ::testing::PrintToString(LookAt(display()));
}

}  // namespace
}  // namespace varlo::testing
