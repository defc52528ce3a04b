// Compares a fresh run of the generator with the committed set, file by file, by meaning:
// pictures by their decoded pixels, sounds by their samples, the resource list by its text.
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "asset_compare.h"
#include "sound/wave_file.h"

namespace varlo::assets {
namespace {

// Both trees are listed alike: every file under pictures and sounds, relative to the root, plus
// assets.qrc whether it exists or not, sorted so two folders compare as lists.
QStringList FilesUnder(const QDir& root) {
  QStringList files;
  for (const QString& folder : {QStringLiteral("pictures"), QStringLiteral("sounds")}) {
    QDirIterator it(root.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << root.relativeFilePath(it.next());
  }
  files << QStringLiteral("assets.qrc");
  files.sort();
  return files;
}

std::span<const std::byte> Bytes(const QByteArray& image) {
  // A view of the array's bytes, valid only while that array lives.
  return std::as_bytes(std::span(image.constData(), static_cast<size_t>(image.size())));
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  // An unreadable file reads as empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Why the two files mean different things, or nothing when they agree.
QString Mismatch(const QString& name, const QString& fresh, const QString& committed) {
  if (name.endsWith(".png")) {
    const auto gap = LargestChannelGap(QImage(fresh), QImage(committed));
    if (!gap) return name + ": the sizes differ";
    // An empty string means the two agree.
    return *gap > kLevelTolerance ? QString("%1: a channel differs by %2 levels").arg(name).arg(*gap) : QString();
  }
  const QByteArray a = Contents(fresh), b = Contents(committed);
  if (name.endsWith(".wav")) {
    const auto gap = LargestSampleGap(Bytes(a), Bytes(b));
    if (!gap) return name + ": the formats, lengths or chunks differ";
    return *gap > kLevelTolerance ? QString("%1: a sample differs by %2 levels").arg(name).arg(*gap) : QString();
  }
  // Anything else, such as assets.qrc, must match byte for byte and not be empty, so a list
  // missing on both sides still complains.
  return a == b && !a.isEmpty() ? QString() : name + ": the text differs";
}

// 8-bit samples stay unsigned 0..255 and 16-bit ones are signed; only like samples are subtracted,
// so no centring is needed.
int Sample(std::span<const std::byte> pcm, size_t at, int bits) {
  const auto byte = [&](size_t i) { return std::to_integer<int>(pcm[i]); };
  return bits == 8 ? byte(at) : static_cast<int16_t>(byte(at) | (byte(at + 1) << 8));
}

}  // namespace

std::optional<int> LargestSampleGap(std::span<const std::byte> a, std::span<const std::byte> b) {
  const auto x = ReadWave(a), y = ReadWave(b);
  // The whole images must also be of one length, so the bytes before and after the samples can be
  // compared at the same offsets.
  if (!x || !y || x->format != y->format || x->pcm.size() != y->pcm.size() || a.size() != b.size()) return {};
  const size_t start = static_cast<size_t>(x->pcm.data() - a.data()), end = start + x->pcm.size();
  if (!std::ranges::equal(a.first(start), b.first(start)) || !std::ranges::equal(a.subspan(end), b.subspan(end))) {
    return {};
  }
  const int bits = x->format.bitsPerSample, step = bits / 8;
  int largest = 0;
  // Steps one sample at a time, every channel in turn.
  for (size_t i = 0; i + static_cast<size_t>(step) <= x->pcm.size(); i += static_cast<size_t>(step)) {
    largest = std::max(largest, std::abs(Sample(x->pcm, i, bits) - Sample(y->pcm, i, bits)));
  }
  return largest;
}

QStringList CompareAssetFolders(const QDir& fresh, const QDir& committed) {
  const QStringList made = FilesUnder(fresh), kept = FilesUnder(committed);
  // A different file list ends the comparison with one line naming both lists, before any file is
  // read.
  if (made != kept) return {"the file lists differ: generated " + made.join(' ') + "; committed " + kept.join(' ')};
  QStringList complaints;
  for (const QString& name : made) {
    const QString why = Mismatch(name, fresh.filePath(name), committed.filePath(name));
    if (!why.isEmpty()) complaints << why;
  }
  return complaints;
}

}  // namespace varlo::assets
