// The gamble's four cards, one of each suit, and the pictures that show them.
#pragma once

#include <cstdint>

#include "core/cabinet.h"

namespace varlo {

// Cards are numbered as the suit buttons: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
inline constexpr int kCards = 4;

constexpr bool IsRed(int card) { return card == 1 || card == 3; }

// The ace turned face up.
constexpr Picture FaceUp(int card) { return {PictureList::imagelistcards, static_cast<int16_t>(card)}; }
// The card face down, as it waits for a guess.
inline constexpr Picture kJoker{PictureList::imagelistcards, 5};
// The small suit tile of the suit buttons and the history row.
constexpr Picture SuitPicture(int card) { return {PictureList::imagelistcards, static_cast<int16_t>(card + 5)}; }

}  // namespace varlo
