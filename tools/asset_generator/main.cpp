// make_assets: draws every picture and synthesises every sound of the machine into a folder.
//   make_assets --out assets [--sheet contact_sheet.png]
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <string>

#include "contact_sheet.h"
#include "paint_kit.h"
#include "picture_catalog.h"
#include "sound_recipes.h"

namespace {

using varlo::art::PictureAsset;

// This always returns false, so callers can report a failure and return in one statement.
bool Fail(const QString& message) {
  std::fprintf(stderr, "make_assets: %s\n", qPrintable(message));
  return false;
}

bool WritePicture(const QDir& out, const QString& name, const QImage& image, QSize size) {
  // A picture whose size differs from its catalogue size is refused before anything is written.
  if (image.size() != size) return Fail(name + " came out at the wrong size");
  const QString path = out.filePath("pictures/" + name);
  // mkpath creates any subfolders that the name itself contains under pictures/.
  if (!QDir().mkpath(QFileInfo(path).path()) || !varlo::art::WritePng(image, path)) return Fail("cannot write " + path);
  return true;
}

// Every picture at 96 ppi, then the sharp ones at twice the pixels; `drawn` keeps the first for the sheet.
bool WritePictures(const QDir& out, const std::vector<PictureAsset>& pictures, std::vector<QImage>& drawn) {
  // This first pass draws at the current pixel ratio and keeps each image in `drawn`, at the same
  // index as its catalogue entry.
  for (const PictureAsset& picture : pictures) {
    drawn.push_back(picture.draw());
    if (!WritePicture(out, picture.name, drawn.back(), picture.size)) return false;
  }
  const varlo::art::PixelRatio doubled(2);
  for (const PictureAsset& picture : pictures) {
    // With `doubled` in scope, sharp pictures are drawn again and must come out at exactly twice
    // their catalogue size.
    if (picture.sharp && !WritePicture(out, varlo::art::SharpName(picture.name), picture.draw(), picture.size * 2)) {
      return false;
    }
  }
  return true;
}

bool WriteSounds(const QDir& out, QStringList& files) {
  if (!QDir().mkpath(out.filePath("sounds"))) return Fail("cannot make " + out.filePath("sounds"));
  for (const auto& sound : varlo::synth::SoundCatalog()) {
    const QString name = QString("sounds/sound%1.wav").arg(sound.number);
    // An empty result means the rendered samples do not fit the sound's stated size.
    const auto image = varlo::synth::EncodeWave(sound.format, sound.render(sound), sound.shape);
    if (!image) return Fail(name + " does not fit its stated size");
    QFile file(out.filePath(name));
    // A short write is caught by comparing the number of bytes written with the image's size.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image->data()), static_cast<qint64>(image->size())) !=
            static_cast<qint64>(image->size())) {
      return Fail("cannot write " + file.fileName());
    }
    files << name;
  }
  return true;
}

bool WriteResourceList(const QDir& out, const QStringList& files) {
  QFile file(out.filePath("assets.qrc"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail("cannot write " + file.fileName());
  QTextStream text(&file);
  // The resource file lists every path relative to the out folder, under the root prefix "/".
  text << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
  for (const QString& name : files) text << "    <file>" << name << "</file>\n";
  text << "  </qresource>\n</RCC>\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // This must be set before QGuiApplication is constructed, so that the tool runs without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int outAt = args.indexOf("--out");
  const int sheetAt = args.indexOf("--sheet");
  // Both --out and, when given, --sheet must be followed by a value.
  if (outAt < 0 || outAt + 1 >= args.size() || (sheetAt >= 0 && sheetAt + 1 >= args.size())) {
    std::fprintf(stderr, "usage: make_assets --out DIR [--sheet FILE.png]\n");
    return 2;
  }
  const QDir out(args[outAt + 1]);
  const auto pictures = varlo::art::PictureCatalog();
  std::vector<QImage> drawn;
  QStringList files;
  // All picture names are listed before anything is drawn. The resource list order is plain
  // pictures, then sharp ones, then the sounds that WriteSounds appends.
  for (const PictureAsset& picture : pictures) files << "pictures/" + picture.name;
  for (const PictureAsset& picture : pictures) {
    if (picture.sharp) files << "pictures/" + varlo::art::SharpName(picture.name);
  }
  // The || stops at the first stage that fails, so a picture failure leaves no sounds and no
  // resource list written.
  if (!WritePictures(out, pictures, drawn) || !WriteSounds(out, files) || !WriteResourceList(out, files)) return 1;
  if (sheetAt >= 0 && !varlo::art::WritePng(varlo::art::ContactSheet(pictures, drawn), args[sheetAt + 1])) {
    // Fail always returns false, so a failed contact sheet gives exit status 1.
    return Fail("cannot write the contact sheet") ? 0 : 1;
  }
  return 0;
}
