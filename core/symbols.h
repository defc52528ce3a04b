// The fifteen symbols on the reels: the Wild, the scattered Heart and the
// thirteen line symbols in the order of the symbol window's rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace varlo {

enum class Symbol : uint8_t {
  Jack, King, Ten, Nine, Eight, Rings, Queen, Rose, Varlo, Seven, Ace, Chick, Teddy,
  Wild, Heart,
};

inline constexpr int kLineSymbolCount = 13;
inline constexpr int kSymbolCount = 15;

// Row of a line symbol in the symbol window (0-based).
constexpr int LineSymbolRow(Symbol s) { return static_cast<int>(s); }
constexpr bool IsLineSymbol(Symbol s) { return static_cast<int>(s) < kLineSymbolCount; }

inline constexpr std::array<std::string_view, kSymbolCount> kSymbolNames = {
    "Jack", "King",  "Ten",  "Nine",  "Eight", "Rings", "Queen", "Rose",
    "Varlo", "Seven", "Ace", "Chick", "Teddy", "Wild",  "Heart",
};

constexpr std::string_view SymbolName(Symbol s) { return kSymbolNames[static_cast<int>(s)]; }

}  // namespace varlo
