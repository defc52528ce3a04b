/*
 * Turns the rules' handles for controls, timers, sounds and pictures into the names and intervals
 * the window uses. Each lookup indexes a constexpr table by the enum's underlying value, so every
 * table's order must follow its enum's declaration order.
 */
#include "core/cabinet.h"

#include <array>

namespace varlo {

namespace {
// One name per Widget, in the same order. Adding an enum member without its name here shifts every
// later name by one.
constexpr std::array<std::string_view, 40> kWidgetNames = {
    "varlo",
    "PANELBANK", "Lblcredit", "LABWIN", "Lblwin", "LABLAST", "lbllastbet", "spinsleft",
    "back", "reel", "flasher", "l", "Lineflash",
    "payline", "play", "COINSIN", "doublebutton", "takewin", "SSPanel1",
    "pandouble", "risklab", "lblblackred", "lblsuit", "suitbet", "piccardholder", "betred", "cancelbet", "betblack",
    "historypic", "Lblpasthistory", "gamblewin", "gamblelose",
    "mnuexit", "mnuvarloabout", "mnuzerocredit", "mnuptble", "mnuplayer", "mnuquickcredit", "mnuhistory",
    "recallnotice",
};
// Catches a length mismatch at compile time, though not two names swapped.
static_assert(kWidgetNames.size() == static_cast<size_t>(Widget::recallnotice) + 1);

constexpr std::array<std::string_view, 4> kListNames = {"imglinmarks", "ImageList1", "ImageList2",
                                                        "imagelistcards"};
}  // namespace

std::string ControlName(Control control) {
  std::string name(kWidgetNames[static_cast<size_t>(control.widget)]);
  // The reel windows and strips are single controls numbered in their names.
  if (control.widget == Widget::back || control.widget == Widget::reel) return name + std::to_string(control.index);
  // Index 0 marks a lone control, such as "PANELBANK". Array members get a bracketed index, as in
  // "play(3)".
  if (control.index == 0) return name;
  return name + "(" + std::to_string(control.index) + ")";
}

std::string_view TimerName(Timer timer) {
  // Positions follow the Timer enum, so Timer4 sits third.
  constexpr std::array<std::string_view, kTimerCount> names = {"Timer1", "Timer2", "Timer4", "Timerrespin",
                                                               "Timerwincounter"};
  return names[static_cast<size_t>(timer)];
}

int TimerInterval(Timer timer) {
  // Milliseconds in the same order: Timer2 and Timerrespin tick every 100, the other three every
  // 50.
  constexpr std::array<int, kTimerCount> intervals = {50, 100, 50, 100, 50};
  return intervals[static_cast<size_t>(timer)];
}

// Sound values equal the number in the name, so ReelStop, an alias of sound107, gives "sound107".
std::string SoundName(Sound sound) { return "sound" + std::to_string(static_cast<int>(sound)); }

std::string PictureName(Picture picture) {
  // For example, kEmptyCell gives "ImageList1(16)".
  return std::string(kListNames[static_cast<size_t>(picture.list)]) + "(" + std::to_string(picture.index) + ")";
}

}  // namespace varlo
