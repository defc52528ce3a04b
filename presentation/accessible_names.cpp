/*
 * Turns the cabinet's controls, meters, pictures and spin results into English phrases for a
 * screen reader. Most lookups use a control's 1-based index into a small table and return an empty
 * string when the index or picture list is out of range, so callers read empty as nothing to say.
 * Plural builds every counted phrase, and SpinSays joins its phrases into sentences with ". ".
 */
#include "presentation/accessible_names.h"

#include <QStringList>
#include <array>

#include "core/symbols.h"

namespace varlo {

namespace {

// Indexed by a payline or play button's index less one: payline 3 names 5 lines, play 5 names 10
// coins.
constexpr std::array<int, 5> kLineChoices = {1, 3, 5, 7, 9};
constexpr std::array<int, 5> kCoinChoices = {1, 2, 3, 5, 10};
// Cards and suit buttons count in this order.
constexpr std::array<const char*, 4> kSuitNames = {"hearts", "clubs", "diamonds", "spades"};

// Adds an s for any count but 1: Plural(3, "line") gives "3 lines", Plural(0, "coin") gives "0
// coins".
QString Plural(int count, const char* one) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(one)).arg(count == 1 ? "" : "s");
}

// Suits 1 to 4 follow kSuitNames; any other number gives an empty string, which callers append as
// it is.
QString Suit(int k) { return k >= 1 && k <= 4 ? QLatin1String(kSuitNames[static_cast<size_t>(k - 1)]) : QString(); }

// The gamble's pictures: the four aces, the card face down, the four suit tiles.
QString CardPicture(int index) {
  if (index >= 1 && index <= 4) return QStringLiteral("ace of ") + Suit(index);
  if (index == 5) return QStringLiteral("face down");
  // Indexes 6 to 9 are the suit tiles, shifted back by five, so 6 gives "hearts"; 0 and anything
  // past 9 come out as an empty name.
  return Suit(index - 5);
}

}  // namespace

QString AccessibleName(Control control) {
  const int k = control.index;
  // Only the payline and play rows use this 1 to 5 test; outside it they get no name.
  const bool inRow = k >= 1 && k <= 5;
  switch (control.widget) {
    case Widget::payline:
      return inRow ? QStringLiteral("Play ") + Plural(kLineChoices[static_cast<size_t>(k - 1)], "line") : QString();
    case Widget::play:
      // Play 2 reads "Bet 2 coins a line and spin", play 1 "Bet 1 coin a line and spin".
      return inRow ? QStringLiteral("Bet %1 a line and spin").arg(Plural(kCoinChoices[static_cast<size_t>(k - 1)], "coin"))
                   : QString();
    case Widget::COINSIN: return QStringLiteral("Put in 15 coins");
    case Widget::doublebutton: return QStringLiteral("Double up");
    case Widget::takewin: return QStringLiteral("Take win");
    case Widget::betred: return QStringLiteral("Guess red");
    case Widget::betblack: return QStringLiteral("Guess black");
    case Widget::suitbet: return k >= 1 && k <= 4 ? QStringLiteral("Guess ") + Suit(k) : QString();
    case Widget::cancelbet: return QStringLiteral("Take win and end the gamble");
    case Widget::gamblewin: return QStringLiteral("Right guess: you win");
    case Widget::gamblelose: return QStringLiteral("Wrong guess: you lose");
    case Widget::pandouble: return QStringLiteral("Double up");
    case Widget::piccardholder: return QStringLiteral("Card: face down");
    // Any other control is left to be named by what it shows.
    default: return {};
  }
}

QString MeterTitle(Widget meter) {
  switch (meter) {
    case Widget::PANELBANK: return QStringLiteral("Credit");
    case Widget::Lblcredit: return QStringLiteral("Credit in dollars");
    case Widget::LABWIN: return QStringLiteral("Win");
    case Widget::Lblwin: return QStringLiteral("Win in dollars");
    case Widget::LABLAST: return QStringLiteral("Last bet");
    case Widget::lbllastbet: return QStringLiteral("Last bet in dollars");
    case Widget::spinsleft: return QStringLiteral("Free spins");
    default: return {};
  }
}

QString PictureSays(Control control, Picture picture) {
  switch (control.widget) {
    case Widget::piccardholder:
      return picture.list == PictureList::imagelistcards ? QStringLiteral("Card: ") + CardPicture(picture.index)
                                                         : QString();
    case Widget::historypic:
      return picture.list == PictureList::imagelistcards ? QStringLiteral("Past card: ") + CardPicture(picture.index)
                                                         : QString();
    case Widget::l: {
      // Pictures 1 to 9 are the lit markers of lines 1 to 9, 10 to 18 the same lines unlit.
      if (picture.list != PictureList::imglinmarks || picture.index < 1 || picture.index > 18) return {};
      const int line = picture.index > 9 ? picture.index - 9 : picture.index;
      return QStringLiteral("Line %1 %2").arg(line).arg(picture.index > 9 ? "not played" : "played");
    }
    default: return {};
  }
}

QString SpinSays(const SpinOutcome& spin) {
  // Any spin whose win is not above zero reads "No win", even with a heartPay, because heartPay is
  // looked at only after this test.
  if (spin.win <= 0) return QStringLiteral("No win");
  QStringList said{QStringLiteral("Win %1").arg(Plural(spin.win, "coin"))};
  for (const LineWin& line : spin.lines) {
    const std::string_view symbol = SymbolName(line.symbol);
    said << QStringLiteral("Line %1: %2 on %3, %4")
                .arg(line.line)
                .arg(QLatin1String(symbol.data(), static_cast<qsizetype>(symbol.size())))
                .arg(Plural(line.count, "reel"))
                .arg(Plural(line.coins, "coin"));
  }
  if (spin.heartPay > 0) said << QStringLiteral("Hearts: ") + Plural(spin.heartPay, "coin");
  return said.join(QStringLiteral(". "));
}

// A total of 1 reads "Free spins total: 1 coin".
QString FeatureSays(int32_t total) { return QStringLiteral("Free spins total: ") + Plural(total, "coin"); }

}  // namespace varlo
