// The game's output through the X resize-and-rotate extension.
#include "display/randr_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace varlo {
namespace {

// X hands request errors to one handler for the whole process, and its default handler
// ends the process. A refused mode must not end the game, so a change counts them instead.
int trappedErrors = 0;

// Only counts, never ends the process; ErrorTrap::Clean reads the count after a sync.
int CountError(Display*, XErrorEvent*) {
  ++trappedErrors;
  return 0;
}

// Installs CountError for its lifetime and zeroes the count, so only errors from requests made
// under this trap count. The destructor syncs before putting the previous handler back, so late
// errors from these requests are still counted here and never reach the handler that ends the
// process.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(CountError)) {
    trappedErrors = 0;
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // XSync waits until the server has answered every request sent so far, so their errors are
  // counted first. The count is never reset here: once an error came, every later Clean on the
  // same trap also reports false.
  bool Clean() {
    XSync(display_, False);
    return trappedErrors == 0;
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

// Deleters so each reply Xlib allocates is freed on every return path, early ones included.
struct FreeResources { void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); } };
struct FreeOutput { void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); } };
struct FreeCrtc { void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); } };
using Resources = std::unique_ptr<XRRScreenResources, FreeResources>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutput>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtc>;

// Linear search of the server's mode list; nullptr when the id is not in it.
const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id) {
  for (int i = 0; i < resources.nmode; ++i) {
    if (resources.modes[i].id == id) return &resources.modes[i];
  }
  return nullptr;
}

// Interlaced and double-scan modes never match, and a null mode never does.
bool HasSize(const XRRModeInfo* mode, int width, int height) {
  return mode != nullptr && static_cast<int>(mode->width) == width &&
         static_cast<int>(mode->height) == height && (mode->modeFlags & (RR_Interlace | RR_DoubleScan)) == 0;
}

// Refresh rate in Hz as dotClock divided by pixels per frame: the 800x600 timing below gives
// 40000000 / (1056 * 628), about 60.3. Returns 0 when the mode or its totals are unknown, which
// avoids dividing by zero.
double Refresh(const XRRModeInfo* mode) {
  if (mode == nullptr || mode->hTotal == 0 || mode->vTotal == 0) return 0;
  return static_cast<double>(mode->dotClock) / (mode->hTotal * mode->vTotal);
}

bool Lists(const XRROutputInfo& output, RRMode mode) {
  return std::find(output.modes, output.modes + output.nmode, mode) != output.modes + output.nmode;
}

// The output's own mode of that size; of several refresh rates, the one nearest the rate
// the screen runs at now. Else a mode of that size the server knows from another output
// or an earlier run. 0 when there is none.
RRMode Listed(const XRRScreenResources& resources, const XRROutputInfo& output, RRMode current, int width,
              int height) {
  // 0 when the current mode is unknown; then the lowest rate is nearest. Ties keep the earlier
  // listed mode.
  const double refresh = Refresh(FindMode(resources, current));
  const XRRModeInfo* best = nullptr;
  for (int i = 0; i < output.nmode; ++i) {
    const XRRModeInfo* mode = FindMode(resources, output.modes[i]);
    if (HasSize(mode, width, height) &&
        (best == nullptr || std::abs(Refresh(mode) - refresh) < std::abs(Refresh(best) - refresh))) {
      best = mode;
    }
  }
  // Only reached when the output lists no mode of that size; the server's first such mode is taken
  // even though the output does not list it, and ModeFor adds it to the outputs.
  for (int i = 0; best == nullptr && i < resources.nmode; ++i) {
    if (HasSize(&resources.modes[i], width, height)) best = &resources.modes[i];
  }
  return best != nullptr ? best->id : 0;
}

// The monitor standard's 60 Hz timings for the game's two sizes; any other size gets
// proportional blanking at 60 Hz, which a virtual screen takes and a monitor may refuse.
XRRModeInfo Timing(int width, int height) {
  XRRModeInfo mode{};
  mode.width = width;
  mode.height = height;
  if (width == 800 && height == 600) {
    mode.dotClock = 40000000;
    mode.hSyncStart = 840, mode.hSyncEnd = 968, mode.hTotal = 1056;
    mode.vSyncStart = 601, mode.vSyncEnd = 605, mode.vTotal = 628;
    mode.modeFlags = RR_HSyncPositive | RR_VSyncPositive;
  } else if (width == 640 && height == 480) {
    mode.dotClock = 25175000;
    mode.hSyncStart = 656, mode.hSyncEnd = 752, mode.hTotal = 800;
    mode.vSyncStart = 490, mode.vSyncEnd = 492, mode.vTotal = 525;
    mode.modeFlags = RR_HSyncNegative | RR_VSyncNegative;
  } else {
    // Horizontal porch is a twentieth of the width rounded up to a multiple of 8. For 1024x768:
    // porch (51 + 7) / 8 * 8 = 56, so sync 1080 to 1192, total 1248; vertical total 768 + 25 =
    // 793; clock 1248 * 793 * 60 = 59379840, exactly 60 Hz.
    const int porch = (width / 20 + 7) / 8 * 8;
    mode.hSyncStart = width + porch, mode.hSyncEnd = width + 3 * porch, mode.hTotal = width + 4 * porch;
    // Vertical blanking is a thirtieth of the height but never under 25 lines.
    mode.vSyncStart = height + 3, mode.vSyncEnd = height + 7, mode.vTotal = height + std::max(height / 30, 25);
    mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
    mode.modeFlags = RR_HSyncNegative | RR_VSyncPositive;
  }
  return mode;
}

}  // namespace

RandrScreen::RandrScreen(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}

// Needs RandR 1.2 or later, the version that has the CRTC and output requests used here.
bool RandrScreen::Usable() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return XRRQueryExtension(display_, &event, &error) && XRRQueryVersion(display_, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 2));
}

// True when any output's name starts with XWAYLAND; a failed query reads as not emulated.
bool RandrScreen::Emulated() const {
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  if (!resources) return false;
  for (int i = 0; i < resources->noutput; ++i) {
    OutputInfo info(XRRGetOutputInfo(display_, resources.get(), resources->outputs[i]));
    if (info && std::string_view(info->name, static_cast<size_t>(info->nameLen)).starts_with("XWAYLAND")) return true;
  }
  return false;
}

// Tries the primary output first, then every output in the server's order, so the primary may be
// tried twice and a 0 primary is skipped. The first connected output with an active CRTC gives the
// setting; its width and height are the whole root window's, not the CRTC's.
std::optional<ScreenSetting> RandrScreen::Current() const {
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  if (!resources) return std::nullopt;
  std::vector<RROutput> candidates{XRRGetOutputPrimary(display_, root_)};
  candidates.insert(candidates.end(), resources->outputs, resources->outputs + resources->noutput);
  for (RROutput output : candidates) {
    if (output == 0) continue;
    OutputInfo info(XRRGetOutputInfo(display_, resources.get(), output));
    if (!info || info->connection != RR_Connected || info->crtc == 0) continue;
    CrtcInfo crtc(XRRGetCrtcInfo(display_, resources.get(), info->crtc));
    if (!crtc || crtc->mode == 0 || crtc->noutput == 0) continue;
    ScreenSetting setting{info->crtc, crtc->mode, crtc->x, crtc->y, crtc->rotation,
                          {crtc->outputs, crtc->outputs + crtc->noutput}};
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display_, root_, &root, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    setting.width = static_cast<int>(width), setting.height = static_cast<int>(height);
    // The connection's screen record keeps the size it was opened at; its ratio of pixels
    // to millimetres is the one to keep, so the screen's physical size stays true.
    const int screen = DefaultScreen(display_);
    // Example: a connection opened at 1920 pixels and 509 mm, with the screen now 1280 pixels
    // wide, gives 1280 * 509 / 1920 = 339.3, rounded to 339 mm.
    setting.mmWidth = static_cast<int>(std::lround(1.0 * setting.width * DisplayWidthMM(display_, screen) /
                                                   DisplayWidth(display_, screen)));
    setting.mmHeight = static_cast<int>(std::lround(1.0 * setting.height * DisplayHeightMM(display_, screen) /
                                                    DisplayHeight(display_, screen)));
    // Returned only if no request made under the trap drew an error.
    if (trap.Clean()) return setting;
  }
  return std::nullopt;
}

// True when the setting's mode exists and has exactly that size, not interlaced or double-scan,
// and no request failed.
bool RandrScreen::Shows(const ScreenSetting& setting, int width, int height) const {
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  const bool shows = resources && HasSize(FindMode(*resources, setting.mode), width, height);
  return trap.Clean() && shows;
}

std::optional<RRMode> RandrScreen::ModeFor(const ScreenSetting& setting, int width, int height,
                                           std::vector<AddedMode>& added) {
  // Sizes outside 1 to 32767 are refused before any request.
  if (width <= 0 || height <= 0 || width > 0x7fff || height > 0x7fff) return std::nullopt;
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  if (!resources) return std::nullopt;
  std::vector<OutputInfo> outputs;
  // Every output must be found; modes are chosen from the first output's list, so setting.outputs
  // must not be empty.
  for (RROutput output : setting.outputs) {
    outputs.emplace_back(XRRGetOutputInfo(display_, resources.get(), output));
    if (!outputs.back()) return std::nullopt;
  }
  RRMode mode = Listed(*resources, *outputs.front(), setting.mode, width, height);
  const bool created = mode == 0;
  if (created) {
    XRRModeInfo timing = Timing(width, height);
    // The mode is named like 800x600; name outlives the create call, which reads the buffer.
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    timing.name = name.data();
    timing.nameLength = static_cast<unsigned>(name.size());
    mode = XRRCreateMode(display_, root_, &timing);
    if (!trap.Clean() || mode == 0) return std::nullopt;
  }
  std::vector<AddedMode> ours;
  // Each output not yet listing the mode gets it, and each addition is recorded, carrying whether
  // the mode was created here, so Remove can take it off again.
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (Lists(*outputs[i], mode)) continue;
    XRRAddOutputMode(display_, setting.outputs[i], mode);
    ours.push_back({setting.outputs[i], mode, created});
  }
  // On any error only this call's additions are undone; added grows only on success.
  if (!trap.Clean()) {
    Remove(ours);
    return std::nullopt;
  }
  added.insert(added.end(), ours.begin(), ours.end());
  return mode;
}

std::optional<RRMode> RandrScreen::SmallestListed(const ScreenSetting& setting, int width, int height) const {
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  if (!resources || setting.outputs.empty()) return std::nullopt;
  std::vector<OutputInfo> outputs;
  for (RROutput output : setting.outputs) {
    outputs.emplace_back(XRRGetOutputInfo(display_, resources.get(), output));
    if (!outputs.back()) return std::nullopt;
  }
  // A rotation of 90 or 270 degrees swaps a mode's width and height on the screen, so the
  // comparison is made in the screen's orientation.
  const bool sideways = (setting.rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
  const double refresh = Refresh(FindMode(*resources, setting.mode));
  auto pixels = [](const XRRModeInfo* mode) { return static_cast<long>(mode->width) * mode->height; };
  const XRRModeInfo* best = nullptr;
  for (int i = 0; i < outputs.front()->nmode; ++i) {
    const XRRModeInfo* mode = FindMode(*resources, outputs.front()->modes[i]);
    if (mode == nullptr || (mode->modeFlags & (RR_Interlace | RR_DoubleScan)) != 0) continue;
    const auto across = static_cast<int>(sideways ? mode->height : mode->width);
    const auto down = static_cast<int>(sideways ? mode->width : mode->height);
    if (across < width || down < height) continue;
    // Every output of the setting must list the mode, since one CRTC drives them all in one mode.
    if (!std::all_of(outputs.begin(), outputs.end(), [&](const OutputInfo& o) { return Lists(*o, mode->id); })) continue;
    // Fewest pixels wins, then the rate nearest the current one. Example: for 800x600 with
    // 1024x768, 1280x720 and 1920x1080 listed, 1024x768 (786432 pixels) beats 1280x720 (921600).
    if (best == nullptr || pixels(mode) < pixels(best) ||
        (pixels(mode) == pixels(best) && std::abs(Refresh(mode) - refresh) < std::abs(Refresh(best) - refresh)))
      best = mode;
  }
  if (!trap.Clean() || best == nullptr) return std::nullopt;
  return best->id;
}

// The screen size after switching must cover this CRTC's picture from its position and every other
// active CRTC. Example: this CRTC at 0,0 going to 800x600 while another 1920x1080 sits at 1920,0
// gives 3840x1080. Millimetres keep the old setting's ratio, which needs a nonzero width and
// height.
std::optional<ScreenSetting> RandrScreen::Switched(const ScreenSetting& setting, RRMode mode) const {
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  const XRRModeInfo* info = resources ? FindMode(*resources, mode) : nullptr;
  if (info == nullptr) return std::nullopt;
  const bool sideways = (setting.rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
  ScreenSetting next = setting;
  next.mode = mode;
  next.width = setting.x + static_cast<int>(sideways ? info->height : info->width);
  next.height = setting.y + static_cast<int>(sideways ? info->width : info->height);
  for (int i = 0; i < resources->ncrtc; ++i) {
    if (resources->crtcs[i] == setting.crtc) continue;
    CrtcInfo other(XRRGetCrtcInfo(display_, resources.get(), resources->crtcs[i]));
    if (!other || other->mode == 0) continue;
    next.width = std::max(next.width, other->x + static_cast<int>(other->width));
    next.height = std::max(next.height, other->y + static_cast<int>(other->height));
  }
  next.mmWidth = static_cast<int>(std::lround(1.0 * next.width * setting.mmWidth / setting.width));
  next.mmHeight = static_cast<int>(std::lround(1.0 * next.height * setting.mmHeight / setting.height));
  if (!trap.Clean()) return std::nullopt;
  return next;
}

bool RandrScreen::Apply(const ScreenSetting& target) {
  const std::optional<ScreenSetting> now = Current();
  if (!now) return false;
  ErrorTrap trap(display_);
  Resources resources(XRRGetScreenResourcesCurrent(display_, root_));
  if (!resources) return false;
  // The screen must hold every CRTC at every moment: grow it to hold both the old and
  // the new picture, switch, then shrink it to the new one.
  const int width = std::max(now->width, target.width);
  const int height = std::max(now->height, target.height);
  const bool grows = width != now->width || height != now->height;
  if (grows) {
    XRRSetScreenSize(display_, root_, width, height, std::max(now->mmWidth, target.mmWidth),
                     std::max(now->mmHeight, target.mmHeight));
  }
  // Copied because XRRSetCrtcConfig takes a non-const output array.
  std::vector<RROutput> outputs = target.outputs;
  const Status status = XRRSetCrtcConfig(display_, resources.get(), target.crtc, CurrentTime, target.x,
                                         target.y, target.mode, target.rotation, outputs.data(),
                                         static_cast<int>(outputs.size()));
  const bool switched = trap.Clean() && status == RRSetConfigSuccess;
  // When the switch failed, the screen goes back to the size it had, undoing any growth.
  const ScreenSetting& size = switched ? target : *now;
  if (grows || size.width != now->width || size.height != now->height) {
    XRRSetScreenSize(display_, root_, size.width, size.height, size.mmWidth, size.mmHeight);
  }
  return trap.Clean() && switched;
}

void RandrScreen::Remove(const std::vector<AddedMode>& added) {
  ErrorTrap trap(display_);
  // Every output drops its modes before any created mode is destroyed, so no output still lists a
  // mode when it goes.
  for (const AddedMode& mode : added) XRRDeleteOutputMode(display_, mode.output, mode.mode);
  for (const AddedMode& mode : added) {
    if (mode.created) XRRDestroyMode(display_, mode.mode);
  }
  // Syncs so every error from these requests is counted and swallowed; Remove reports nothing.
  trap.Clean();
}

}  // namespace varlo
