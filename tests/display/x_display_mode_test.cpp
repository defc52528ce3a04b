// Switching an X screen and giving it back, on a private Xvfb that starts at 1280 x 1024
// and lists no other mode.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "display/x_display_mode.h"
#include "tests/display/screen_look.h"

// Last: Xlib's macros (None, Bool, Status) would spoil the test framework's headers.
#include "display/randr_screen.h"

namespace varlo::testing {
namespace {

struct Size {
  int width;
  int height;
  friend void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }
};

// A user who runs the screen at a size of their own, set before the game starts.
class UserScreen {
 public:
  explicit UserScreen(const std::string& name) : display_(XOpenDisplay(name.c_str())), screen_(display_) {}
  ~UserScreen() { XCloseDisplay(display_); }
  UserScreen(const UserScreen&) = delete;
  UserScreen& operator=(const UserScreen&) = delete;
  bool Switch(Size size) {
    std::vector<AddedMode> added;
    const std::optional<ScreenSetting> now = screen_.Current();
    const std::optional<RRMode> mode = now ? screen_.ModeFor(*now, size.width, size.height, added) : std::nullopt;
    const std::optional<ScreenSetting> next = mode ? screen_.Switched(*now, *mode) : std::nullopt;
    return next && screen_.Apply(*next);
  }
  // The output lists the size beside its own, as a monitor lists the sizes it can show.
  bool List(Size size) {
    std::vector<AddedMode> added;
    const std::optional<ScreenSetting> now = screen_.Current();
    return now && screen_.ModeFor(*now, size.width, size.height, added);
  }

 private:
  Display* display_;
  RandrScreen screen_;
};

struct SwitchCase {
  const char* name;
  std::optional<Size> user;  // the user's own size, when not the server's 1280 x 1024
  std::vector<Size> changes;
  friend void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }
};

class XDisplayModeSwitch : public XScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(XDisplayModeSwitch, ShowsEachSizeAndRestoresTheUsersOwn) {
  const SwitchCase& row = GetParam();
  UserScreen user(display());
  if (row.user) {
    ASSERT_TRUE(user.Switch(*row.user));
  }
  const ScreenLook own = LookAt(display());

  std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), VARLO_DISPLAY_GUARD);
  ASSERT_NE(mode, nullptr);
  for (Size size : row.changes) {
    mode->SetDisplayMode(size.width, size.height);
    ScreenLook look = LookAt(display());
    look.modes = 0;  // the modes the game added are checked once it has given them back
    EXPECT_EQ(look, Showing(size.width, size.height, 0)) << size.width << "x" << size.height;
  }
  mode->RestoreDisplayMode();
  // The user's size again, and the sizes the game added are gone from the output.
  EXPECT_EQ(LookAt(display()), own);
  mode->RestoreDisplayMode();
  EXPECT_EQ(LookAt(display()), own);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, XDisplayModeSwitch,
    ::testing::Values(SwitchCase{"StartSize", std::nullopt, {{800, 600}}},
                      SwitchCase{"SmallerFromTheOptions", std::nullopt, {{800, 600}, {640, 480}}},
                      SwitchCase{"BackAndForth", std::nullopt, {{800, 600}, {640, 480}, {800, 600}}},
                      SwitchCase{"UserAlreadyAt800x600", Size{800, 600}, {{640, 480}}},
                      SwitchCase{"UserAlreadyAtTheGamesSize", Size{800, 600}, {{800, 600}}}),
    [](const auto& row) { return row.param.name; });

// A scaled desktop: the game asks for at least a size and takes only what the output lists.
struct FitCase {
  const char* name;
  std::vector<Size> listed;  // beside the server's own 1280 x 1024
  Size asked;
  Size shown;
  friend void PrintTo(const FitCase& row, std::ostream* out) { *out << row.name; }
};

class XDisplayModeFit : public XScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(XDisplayModeFit, ShowsTheSmallestListedSizeThatHoldsAndRestoresTheUsersOwn) {
  const FitCase& row = GetParam();
  UserScreen user(display());
  for (Size size : row.listed) ASSERT_TRUE(user.List(size));
  const ScreenLook own = LookAt(display());

  std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), VARLO_DISPLAY_GUARD);
  ASSERT_NE(mode, nullptr);
  mode->FitDisplayMode(row.asked.width, row.asked.height);
  // No size is made for the game: the output lists what it listed before.
  EXPECT_EQ(LookAt(display()), Showing(row.shown.width, row.shown.height, own.modes));
  mode->RestoreDisplayMode();
  EXPECT_EQ(LookAt(display()), own);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, XDisplayModeFit,
    ::testing::Values(
        FitCase{"ScaledBy125", {{640, 480}, {800, 600}, {1024, 768}}, {1000, 750}, {1024, 768}},
        FitCase{"ExactlyListed", {{1024, 768}, {800, 600}}, {800, 600}, {800, 600}},
        FitCase{"OnlyTheScreensOwnHolds", {{800, 600}, {1024, 768}}, {1100, 900}, {1280, 1024}},
        FitCase{"NoneHolds", {{800, 600}}, {1600, 1200}, {1280, 1024}},
        FitCase{"NothingListedButTheScreensOwn", {}, {640, 480}, {1280, 1024}}),
    [](const auto& row) { return row.param.name; });

TEST_F(XScreenTest, RestoreWithoutAChangeLeavesTheScreenAlone) {
  // The user runs at 800 x 600 on a server whose own size is 1280 x 1024: a restore that
  // went to a listed or preferred mode would show here.
  UserScreen user(display());
  ASSERT_TRUE(user.Switch({800, 600}));
  const ScreenLook own = LookAt(display());
  std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), VARLO_DISPLAY_GUARD);
  ASSERT_NE(mode, nullptr);
  mode->RestoreDisplayMode();
  EXPECT_EQ(LookAt(display()), own);
  mode.reset();
  EXPECT_EQ(LookAt(display()), own);
}

struct RefusedCase {
  const char* name;
  Size size;
  friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class XDisplayModeRefused : public XScreenTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(XDisplayModeRefused, LeavesTheScreenAsItWas) {
  std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), VARLO_DISPLAY_GUARD);
  ASSERT_NE(mode, nullptr);
  mode->SetDisplayMode(800, 600);
  const ScreenLook before = LookAt(display());
  mode->SetDisplayMode(GetParam().size.width, GetParam().size.height);
  EXPECT_EQ(LookAt(display()), before);
  mode->RestoreDisplayMode();
  EXPECT_EQ(LookAt(display()), Untouched());
}

// Beyond the largest screen the server can make, and sizes no screen has.
INSTANTIATE_TEST_SUITE_P(Sizes, XDisplayModeRefused,
                         ::testing::Values(RefusedCase{"LargerThanTheServerAllows", {2048, 1536}},
                                           RefusedCase{"Empty", {0, 0}}, RefusedCase{"Negative", {-800, 600}},
                                           RefusedCase{"BeyondAnyScreen", {800, 100000}}),
                         [](const auto& row) { return row.param.name; });

TEST_F(XScreenTest, GoingAwayGivesTheScreenBack) {
  std::unique_ptr<DisplayMode> mode = OpenXDisplayMode(display().c_str(), VARLO_DISPLAY_GUARD);
  ASSERT_NE(mode, nullptr);
  mode->SetDisplayMode(640, 480);
  ASSERT_EQ(LookAt(display()).pictureWidth, 640);
  mode.reset();
  EXPECT_EQ(LookAt(display()), Untouched());
}

TEST(XDisplayModeOpen, NoServerGivesNoDisplayMode) {
  EXPECT_EQ(OpenXDisplayMode(":8311", VARLO_DISPLAY_GUARD), nullptr);
}

}  // namespace
}  // namespace varlo::testing
