#include "presentation/pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QWaitCondition>
#include <map>
#include <thread>
#include <vector>

namespace varlo {

namespace {

// Where the generator puts the picture drawn at twice the pixels: "x.png" -> "x@2x.png".
QString SharpPath(const QString& path) { return path.chopped(4) + QStringLiteral("@2x.png"); }

// A screen the desktop scales (any ratio above 1, as QIcon chooses) gets the sharp pictures: Qt
// reads the "@2x" in their names as device pixel ratio 2, so each keeps its logical size and
// is drawn at the screen's own resolution. QPixmap does not look for them by itself.
bool Sharp() { return qGuiApp && qGuiApp->devicePixelRatio() > 1.0; }

// The picture as Load gives it, decoded by any thread: QPixmap's own loading reads the file
// into an image the same way and makes the pixmap from it.
QImage Decode(const QString& path, bool sharp) {
  if (sharp) {
    QImage image(SharpPath(path));
    if (!image.isNull()) return image;
  }
  return QImage(path);
}

}  // namespace

struct PictureDecoding::Shared {
  enum class State { waiting, decoding, done };
  struct Entry {
    State state = State::waiting;
    QImage image;
    QPixmap pixmap;  // made from the image on the window's thread, at the first load
  };
  bool sharp = false;
  QMutex lock;
  QWaitCondition decoded;
  std::map<QString, Entry> entries;  // by resource path
  std::vector<QString> order;
  bool stopping = false;
  std::thread thread;

  void Run() {
    for (const QString& path : order) {
      QMutexLocker hold(&lock);
      if (stopping) return;
      const auto found = entries.find(path);
      // Taken whole meanwhile (TakeImage): nothing is left to decode.
      if (found == entries.end() || found->second.state != State::waiting) continue;
      DecodeInto(found->second, path, hold);
    }
  }

  // Decodes a waiting entry with the lock let go meanwhile; whoever waits for it is woken.
  void DecodeInto(Entry& entry, const QString& path, QMutexLocker<QMutex>& hold) {
    entry.state = State::decoding;
    hold.unlock();
    QImage image = Decode(path, sharp);
    hold.relock();
    entry.image = std::move(image);
    entry.state = State::done;
    decoded.wakeAll();
  }

  // The picture as an image, when it is one of these and no pixmap has been made
  // of it; its entry is gone after, so that nothing here keeps it. A null image otherwise.
  QImage TakeImage(const QString& path) {
    QMutexLocker hold(&lock);
    const auto found = entries.find(path);
    if (found == entries.end() || !found->second.pixmap.isNull()) return {};
    while (found->second.state == State::decoding) decoded.wait(&lock);
    QImage image = found->second.state == State::done ? std::move(found->second.image) : QImage();
    // A picture not yet come to is decoded by the caller; the thread passes over it from now on.
    found->second.state = State::done;
    entries.erase(found);
    return image;
  }

  // The picture, when it is one of these; a null pixmap otherwise.
  QPixmap Take(const QString& path) {
    QMutexLocker hold(&lock);
    const auto found = entries.find(path);
    if (found == entries.end()) return {};
    Entry& entry = found->second;
    // Not yet come to: decoded here rather than waited for.
    if (entry.state == State::waiting) DecodeInto(entry, path, hold);
    while (entry.state != State::done) decoded.wait(&lock);
    if (entry.pixmap.isNull() && !entry.image.isNull()) entry.pixmap = QPixmap::fromImage(std::move(entry.image));
    return entry.pixmap;
  }
};

namespace {

PictureDecoding::Shared* decoding = nullptr;

QPixmap Load(const QString& path) {
  if (decoding != nullptr) {
    QPixmap decoded = decoding->Take(path);
    if (!decoded.isNull()) return decoded;
  }
  if (Sharp()) {
    QPixmap sharp(SharpPath(path));
    if (!sharp.isNull()) return sharp;
  }
  return QPixmap(path);
}

}  // namespace

QString PicturePath(const QString& name) { return QStringLiteral(":/pictures/") + name + QStringLiteral(".png"); }

QString PicturePath(Picture picture) {
  const QString number = QStringLiteral("%1").arg(picture.index, 2, 10, QLatin1Char('0'));
  switch (picture.list) {
    case PictureList::imglinmarks: return PicturePath(QStringLiteral("imglinmarks") + number);
    case PictureList::ImageList1: return PicturePath(QStringLiteral("imagelist1_") + number);
    case PictureList::ImageList2: return PicturePath(QStringLiteral("imagelist2_") + number);
    case PictureList::imagelistcards: return PicturePath(QStringLiteral("imagelistcards") + number);
  }
  return {};
}

// QPixmap keeps loaded files in its own cache, so a picture shown again is not decoded again.
QPixmap LoadPicture(const QString& name) { return Load(PicturePath(name)); }

QPixmap LoadPicture(Picture picture) { return Load(PicturePath(picture)); }

QImage LoadPictureImage(const QString& name) {
  const QString path = PicturePath(name);
  if (decoding != nullptr) {
    QImage decoded = decoding->TakeImage(path);
    if (!decoded.isNull()) return decoded;
  }
  return Decode(path, Sharp());
}

PictureDecoding::PictureDecoding(const QStringList& names) : shared_(new Shared) {
  shared_->sharp = Sharp();
  for (const QString& name : names) {
    const QString path = PicturePath(name);
    if (shared_->entries.emplace(path, Shared::Entry{}).second) shared_->order.push_back(path);
  }
  decoding = shared_;
  shared_->thread = std::thread([shared = shared_] { shared->Run(); });
}

PictureDecoding::~PictureDecoding() {
  {
    const QMutexLocker hold(&shared_->lock);
    shared_->stopping = true;
  }
  shared_->thread.join();
  decoding = nullptr;
  delete shared_;
}

}  // namespace varlo
