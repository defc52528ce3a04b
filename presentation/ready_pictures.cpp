/*
 * Reads pictures out of a pack linked into the program between two symbols, without copying their
 * pixels. Entries checks the pack's header and yields its table of entries. ReadyPicture looks a
 * name up in that table, checks the entry's format and bounds, and wraps the bytes in a QImage
 * that points into the pack. IsStoredReady tells whether an image's pixels lie in the pack, and
 * ReadyPictureNames lists every entry's name.
 */
#include "presentation/ready_pictures.h"

#include <cstring>

#include "presentation/ready_pack.h"

// The pack's first byte and the byte just past its last; their difference is its size.
extern "C" const unsigned char varlo_ready_pictures[];
extern "C" const unsigned char varlo_ready_pictures_end[];

namespace varlo {
namespace {

// The pack's entries, when its header is whole and of this version; none otherwise.
std::pair<const ready::Entry*, uint32_t> Entries() {
  const auto size = static_cast<size_t>(varlo_ready_pictures_end - varlo_ready_pictures);
  ready::Header header{};
  if (size < sizeof header) return {nullptr, 0};
  std::memcpy(&header, varlo_ready_pictures, sizeof header);
  // The count is capped by the whole entries that fit after the header: a 144-byte pack holds at
  // most (144 - 16) / 64 = 2.
  if (std::memcmp(header.magic, ready::kMagic, sizeof header.magic) != 0 || header.version != ready::kVersion ||
      header.count > (size - sizeof header) / sizeof(ready::Entry))
    return {nullptr, 0};
  return {reinterpret_cast<const ready::Entry*>(varlo_ready_pictures + sizeof header), header.count};
}

QString NameOf(const ready::Entry& entry) {
  return QString::fromLatin1(entry.name, static_cast<qsizetype>(strnlen(entry.name, sizeof entry.name)));
}

}  // namespace

QImage ReadyPicture(const QString& name) {
  const auto [entries, count] = Entries();
  const QByteArray key = name.toLatin1();
  // A stored name may fill all 40 bytes with no zero after it, so a key of 40 bytes or more is
  // refused rather than compared.
  if (key.size() >= static_cast<qsizetype>(sizeof(ready::Entry::name))) return {};
  const auto size = static_cast<uint64_t>(varlo_ready_pictures_end - varlo_ready_pictures);
  for (uint32_t i = 0; i < count; ++i) {
    const ready::Entry& entry = entries[i];
    if (std::strncmp(entry.name, key.constData(), sizeof entry.name) != 0) continue;
    const auto format = static_cast<QImage::Format>(entry.format);
    const uint64_t bytes = uint64_t{entry.bytesPerLine} * entry.height;
    // Testing bytes against size minus offset keeps offset plus bytes from overflowing.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        entry.bytesPerLine < uint64_t{entry.width} * 4 || entry.offset % ready::kAlignment != 0 ||
        entry.offset > size || bytes > size - entry.offset)
      return {};
    QImage image(varlo_ready_pictures + entry.offset, static_cast<int>(entry.width), static_cast<int>(entry.height),
                 static_cast<qsizetype>(entry.bytesPerLine), format);
    // Names ending in "@2x" hold twice the pixels, so the image keeps its logical size.
    if (key.endsWith("@2x")) image.setDevicePixelRatio(2);
    return image;
  }
  return {};
}

bool IsStoredReady(const QImage& image) {
  const uchar* bits = image.constBits();
  return bits != nullptr && bits >= varlo_ready_pictures && bits < varlo_ready_pictures_end;
}

QStringList ReadyPictureNames() {
  const auto [entries, count] = Entries();
  QStringList names;
  for (uint32_t i = 0; i < count; ++i) names << NameOf(entries[i]);
  return names;
}

}  // namespace varlo
