// Stores pictures ready to draw: each PNG decoded once, here, in the form the window's pixmaps
// hold it (opaque pictures as RGB32, the others premultiplied), so that the game's start wraps
// the pixels where they lie instead of decoding them.
//   picture_pack OUTPUT PICTURE_FOLDER NAME...
// Each NAME is stored from NAME.png and, where there is one, NAME@2x.png.
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>
#include <vector>

#include "presentation/ready_pack.h"

namespace {

// What QPixmap::fromImage turns a decoded picture into on a 24-bit screen.
QImage AsPixmapHoldsIt(const QImage& decoded) {
  bool translucent = false;
  if (decoded.hasAlphaChannel()) {
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height() && !translucent; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        if (qAlpha(line[x]) != 255) {
          translucent = true;
          break;
        }
    }
  }
  return decoded.convertToFormat(translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

uint64_t Aligned(uint64_t at) { return (at + varlo::ready::kAlignment - 1) / varlo::ready::kAlignment * varlo::ready::kAlignment; }

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: picture_pack OUTPUT PICTURE_FOLDER NAME...\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  std::vector<varlo::ready::Entry> entries;
  std::vector<QImage> images;
  for (int i = 3; i < argc; ++i) {
    for (const char* scale : {"", "@2x"}) {
      const QString name = QString::fromLocal8Bit(argv[i]) + QString::fromLatin1(scale);
      const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
      if (*scale != '\0' && !QFile::exists(file)) continue;
      const QImage decoded(file);
      const QByteArray key = name.toLatin1();
      if (decoded.isNull() || key.size() >= static_cast<qsizetype>(sizeof(varlo::ready::Entry::name))) {
        std::fprintf(stderr, "picture_pack: cannot store %s\n", qPrintable(file));
        return 1;
      }
      varlo::ready::Entry entry{};
      std::memcpy(entry.name, key.constData(), static_cast<size_t>(key.size()));
      images.push_back(AsPixmapHoldsIt(decoded));
      entry.width = static_cast<uint32_t>(images.back().width());
      entry.height = static_cast<uint32_t>(images.back().height());
      entry.bytesPerLine = static_cast<uint32_t>(images.back().bytesPerLine());
      entry.format = static_cast<uint32_t>(images.back().format());
      entries.push_back(entry);
    }
  }
  varlo::ready::Header header{};
  std::memcpy(header.magic, varlo::ready::kMagic, sizeof header.magic);
  header.version = varlo::ready::kVersion;
  header.count = static_cast<uint32_t>(entries.size());
  uint64_t at = Aligned(sizeof header + entries.size() * sizeof(varlo::ready::Entry));
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].offset = at;
    at = Aligned(at + static_cast<uint64_t>(images[i].sizeInBytes()));
  }

  QByteArray pack(static_cast<qsizetype>(at), '\0');
  std::memcpy(pack.data(), &header, sizeof header);
  std::memcpy(pack.data() + sizeof header, entries.data(), entries.size() * sizeof(varlo::ready::Entry));
  for (size_t i = 0; i < entries.size(); ++i)
    std::memcpy(pack.data() + entries[i].offset, images[i].constBits(), static_cast<size_t>(images[i].sizeInBytes()));
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(pack) != pack.size()) {
    std::fprintf(stderr, "picture_pack: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
