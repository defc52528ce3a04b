// Compares shipped pictures and sounds by what they show and sound like, not by their bytes:
// another zlib or libpng writes other bytes, and another processor may round an exact .5 tie
// the other way, so one level per channel or sample is allowed and nothing more.
#pragma once

#include <QDir>
#include <QImage>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "core/reels.h"

namespace varlo::assets {

inline constexpr int kLevelTolerance = 1;

// Largest difference of any channel of any pixel, with straight alpha as a PNG holds it;
// nothing when the sizes differ.
std::optional<int> LargestChannelGap(const QImage& a, const QImage& b);
bool PicturesAgree(const QImage& a, const QImage& b);
// Mean difference per channel, 0..255, of two pictures of one size.
double MeanChannelGap(const QImage& a, const QImage& b);

// The symbol whose picture (indexed by symbol) is nearest to `cell`.
Symbol NearestSymbol(const QImage& cell, const std::vector<QImage>& symbolPictures);
// Cells of a reel strip, counted from 0, whose nearest symbol is not the strip table's.
std::vector<int> MisplacedCells(const QImage& strip, int reel, const std::vector<QImage>& symbolPictures);

// Largest difference of any sample, in levels; nothing when either is not a wave image, or
// their formats, lengths or bytes outside the samples differ.
std::optional<int> LargestSampleGap(std::span<const std::byte> a, std::span<const std::byte> b);

// What differs between a fresh run of the generator and the committed set, one line each.
QStringList CompareAssetFolders(const QDir& fresh, const QDir& committed);

}  // namespace varlo::assets
