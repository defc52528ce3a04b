// Every word the show puts on the face, in one place: a translation of the
// cabinet is another ShowWords handed to the machine, and nothing else in the
// rules or the show changes. Blanks are part of the words: the face's
// captions are laid out with them. Numbers follow as FormatCoins writes them.
#pragma once

#include <string_view>

namespace varlo {

struct ShowWords {
  std::string_view currentPlayer = "Current Player       ";  // the window's caption, before the name
  std::string_view goodLuck = "Good Luck";                   // the win meter as a spin starts
  std::string_view noWin = "No Win";                         // the win meter after a spin or gamble lost
  std::string_view freeSpinsRemaining = " Freespins Remaining    ";  // before the free spins left
  std::string_view freeSpinsCompleted = "Freespins Completed          ";
  std::string_view atRisk = "At Risk  ";          // the gamble's stake, before its figure
  std::string_view stakeLost = "No Win  ";        // the gamble's stake line after a wrong guess
  std::string_view colourWin = "Black/Red Win = ";  // what a right colour would make, before its figure
  std::string_view suitWin = "Suit Win = ";
  std::string_view limitTitle = "DUZI VARLO";     // quick credit refused at its limit
  std::string_view limitText =
      "Sorry... You've reached the limit, \rPlease lose some more first\r(Shouldn't take long !!!)";
  // A past game shown again: the notice over the reels and the window's caption, around the game's number.
  std::string_view recallNotice = "RECALL OF GAME ";
  std::string_view recallNoticeEnd = "  -  NOT IN PLAY";
  std::string_view recallCaption = "Recall of game ";
  std::string_view recallCaptionEnd = ": not in play";
};

// The cabinet's own words.
inline constexpr ShowWords kCabinetWords{};

}  // namespace varlo
