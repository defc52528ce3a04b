// The list of pictures and their file names, which the game window loads by name.
#include "picture_catalog.h"

#include <QImageWriter>
#include <array>
#include <cmath>

#include "cabinet_art.h"
#include "feature_art.h"
#include "gamble_art.h"
#include "paint_kit.h"
#include "paytable_art.h"
#include "symbol_art.h"

namespace varlo::art {
namespace {

// Zero-pads n to `width` digits: ("imagelist1_", 3) gives "imagelist1_03.png", while width 1 gives
// "reel1.png". Numbers longer than the width are not cut.
QString Numbered(const char* stem, int n, int width = 2) {
  return QString("%1%2.png").arg(stem).arg(n, width, 10, QChar('0'));
}

void AddButtons(std::vector<PictureAsset>& list) {
  const QSize rowButton = TwipSize(1155, 525);
  constexpr std::array<int, 5> kLines = {1, 3, 5, 7, 9};
  constexpr std::array<int, 5> kBets = {1, 2, 3, 5, 10};
  for (int k = 1; k <= 5; ++k) {
    const QString lines = QString("Play %1").arg(kLines[static_cast<size_t>(k - 1)]);
    // Draw functions capture by value, so they can run after this function returns; k = 3 gives
    // payline3.png labelled "Play 5".
    list.push_back({Numbered("payline", k, 1), rowButton, [=] { return ButtonFace(rowButton, {lines}); }});
  }
  for (int k = 1; k <= 5; ++k) {
    const QString bet = QString("Bet %1").arg(kBets[static_cast<size_t>(k - 1)]);
    list.push_back({Numbered("play", k, 1), rowButton, [=] { return ButtonFace(rowButton, {bet}); }});
  }
  const struct {
    const char* name;
    QSize size;
    QStringList lines;
  } kOthers[] = {
      {"coinsin.png", TwipSize(1200, 1035), {"COINS"}},
      {"doublebutton.png", TwipSize(1200, 1050), {"DOUBLE", "UP"}},
      {"takewin.png", TwipSize(2205, 525), {"TAKE WIN"}},
      {"betred.png", TwipSize(1020, 450), {"RED"}},
      {"betblack.png", TwipSize(1020, 450), {"BLACK"}},
      {"cancelbet.png", TwipSize(1560, 450), {"TAKE WIN"}},
  };
  for (const auto& button : kOthers) {
    const QSize size = button.size;
    // Copies the fields into locals so the lambda keeps its own size and lines, not anything tied
    // to the local table.
    const QStringList lines = button.lines;
    list.push_back({button.name, size, [=] { return ButtonFace(size, lines); }});
  }
}

void AddFeatureFrames(std::vector<PictureAsset>& list) {
  const QSize cell(kCellPixels, kCellPixels);
  // Heart frames take numbers from 1 upwards, and then 15 and 16 are fixed, so a kHeartFrames
  // above 14 would repeat file names.
  for (int frame = 1; frame <= kHeartFrames; ++frame) {
    list.push_back({Numbered("imagelist1_", frame), cell, [=] { return HeartFrame(frame); }});
  }
  list.push_back({Numbered("imagelist1_", 15), cell, [] { return SymbolCell(Symbol::Heart); }});
  list.push_back({Numbered("imagelist1_", 16), cell, [] { return EmptyCell(); }});
  for (int frame = 1; frame <= kWildFrames; ++frame) {
    list.push_back({Numbered("imagelist2_", frame), cell, [=] { return WildFrame(frame); }});
  }
}

void AddGamble(std::vector<PictureAsset>& list) {
  // Aces take the numbers 1 to kSuits, the back takes 5 and the small tiles take 5 + suit, so this
  // numbering holds only while kSuits is at most 4. The same tiles are listed again as suitbet
  // files.
  for (int suit = 1; suit <= kSuits; ++suit) {
    list.push_back({Numbered("imagelistcards", suit), QSize(100, 153), [=] { return AceCard(suit); }});
  }
  list.push_back({Numbered("imagelistcards", 5), QSize(100, 153), [] { return CardBack(); }});
  for (int suit = 1; suit <= kSuits; ++suit) {
    list.push_back({Numbered("imagelistcards", 5 + suit), QSize(50, 50), [=] { return SuitTile(suit); }});
  }
  for (int suit = 1; suit <= kSuits; ++suit) {
    list.push_back({Numbered("suitbet", suit, 1), QSize(50, 50), [=] { return SuitTile(suit); }});
  }
  list.push_back({"win.png", QSize(150, 30), [] { return Banner(true); }});
  list.push_back({"lose.png", QSize(150, 30), [] { return Banner(false); }});
  list.push_back({"gamble_panel.png", QSize(254, 375), [] { return GamblePanel(); }});
}

}  // namespace

// Entries are listed in the order pushed here. Each size is in logical pixels, and draw returns
// the picture; only the program icons set sharp to false.
std::vector<PictureAsset> PictureCatalog() {
  std::vector<PictureAsset> list;
  list.push_back({"background.png", QSize(645, 476), [] { return CabinetBackground(); }});
  for (int reel = 1; reel <= 5; ++reel) {
    list.push_back({Numbered("reel", reel, 1), QSize(kCellPixels, 2900), [=] { return ReelStrip(reel); }});
  }
  AddButtons(list);
  // Eighteen line markers, imglinmarks01 to imglinmarks18.
  for (int picture = 1; picture <= 18; ++picture) {
    list.push_back({Numbered("imglinmarks", picture), QSize(35, 35), [=] { return LineMarker(picture); }});
  }
  AddFeatureFrames(list);
  AddGamble(list);
  list.push_back({"paytable.png", QSize(500, 378), [] { return PaySchedule(); }});
  list.push_back({"about_heart.png", QSize(30, 30), [] { return AboutHeart(); }});
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString name = QString("icons/varlo-%1.png").arg(size);
    list.push_back({name, QSize(size, size), [=] { return ProgramIcon(size); }, false});
  }
  return list;
}

// Drops the last four characters, so every name must end in ".png".
QString SharpName(const QString& name) { return name.chopped(4) + "@2x.png"; }

bool WritePng(const QImage& image, const QString& path) {
  QImage out = Straight(image);
  // The scan stops at the first pixel whose alpha is below 255.
  bool opaque = true;
  for (int y = 0; y < out.height() && opaque; ++y)
    for (int x = 0; x < out.width() && opaque; ++x) opaque = qAlpha(out.pixel(x, y)) == 255;
  // Every alpha is 255, so the pixels are already what RGB32 holds; nothing to convert.
  if (opaque) out.reinterpretAsFormat(QImage::Format_RGB32);
  // For example, ratio 2 gives 7560 dots per metre.
  const int dotsPerMetre = static_cast<int>(std::lround(3780 * image.devicePixelRatio()));  // 96 dpi at ratio 1
  out.setDotsPerMeterX(dotsPerMetre);
  out.setDotsPerMeterY(dotsPerMetre);
  QImageWriter writer(path, "png");
  writer.setQuality(0);
  return writer.write(out);
}

}  // namespace varlo::art
