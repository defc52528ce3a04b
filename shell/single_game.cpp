#include "shell/single_game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <thread>
#include <utility>

#include "players/private_folder.h"

namespace varlo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr qint64 kLongestRequest = 512;
constexpr char kShown[] = "shown";

// The launcher's note travels on one line of plain text, whatever the environment held.
QByteArray Tidy(const QByteArray& startupId) {
  QByteArray tidy;
  for (const char c : startupId.left(255))
    if (c > ' ' && c < 0x7f) tidy += c;
  return tidy;
}

// The records' file as the file system knows it: a folder reached through a link, or by a
// path with "..", is the same folder.
QString CanonicalRecords(const QString& recordsFile) {
  const QFileInfo records(recordsFile);
  MakePrivateFolder(QFile::encodeName(records.absolutePath()).toStdString());
  const QString folder = QFileInfo(records.absolutePath()).canonicalFilePath();
  return (folder.isEmpty() ? records.absolutePath() : folder) + QLatin1Char('/') + records.fileName();
}

int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

}  // namespace

SingleGame::SingleGame(const QString& recordsFile, QObject* parent) : QObject(parent) {
  const QString records = CanonicalRecords(recordsFile);
  const QFileInfo info(records);
  lockFile_ = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".running");
  const QByteArray key =
      QCryptographicHash::hash(QFile::encodeName(records), QCryptographicHash::Sha256).toHex().left(20);
  const QByteArray name = "varlo-" + key;

  // The socket goes where nobody but the player can make a file: whoever made one first at
  // its name would take every later start's request. The runtime folder when it is the
  // player's alone (checked here: Qt would fall back to a folder of a name anyone can
  // foresee in the shared temporary one), else the records' folder.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray recordsFolder = QFile::encodeName(info.absolutePath());
  QByteArray folder;
  if (runtime.startsWith('/') && IsPrivateFolder(runtime.toStdString())) folder = runtime;
  else if (IsPrivateFolder(recordsFolder.toStdString())) folder = recordsFolder;
  // With neither, there is no channel: the lock still keeps a second game off the records.
  if (folder.isEmpty()) return;

  QByteArray path = folder + '/' + name;
  // A socket's path holds at most 107 bytes. A longer one is reached through the folder held
  // open, by the short name the system gives every open descriptor of the process.
  if (static_cast<size_t>(path.size()) >= sizeof(sockaddr_un::sun_path)) {
    channelFolder_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (channelFolder_ < 0) return;
    path = "/proc/self/fd/" + QByteArray::number(channelFolder_) + '/' + name;
  }
  serverName_ = QFile::decodeName(path);
}

SingleGame::~SingleGame() {
  if (server_ != nullptr) server_->close();
  // The lock goes with the descriptor; the file stays, empty, for the next start. Taking it
  // away here could let two later starts lock two different files of the same name.
  if (lock_ >= 0) ::close(lock_);
  if (channelFolder_ >= 0) ::close(channelFolder_);
}

SingleGame::Lock SingleGame::TryLock() {
  if (lock_ < 0) {
    const QByteArray path = QFile::encodeName(lockFile_);
    // Only a plain file of that name locks: a link there is not followed, so nothing it
    // points to is made or opened, and a pipe or a device does not hold the start.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    lock_ = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0600);
    // A lock file in a folder that has since become read-only still locks.
    if (lock_ < 0) lock_ = ::open(path.constData(), O_RDONLY | kFlags);
    if (lock_ < 0) return Lock::Unusable;
    struct stat info {};
    if (::fstat(lock_, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(std::exchange(lock_, -1));
      return Lock::Unusable;
    }
  }
  // flock, not a byte-range lock: it belongs to this open file, which the game's forked
  // display guard closes, and the kernel lets go of it however the game ends.
  int result = 0;
  do result = ::flock(lock_, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result == 0) return Lock::Taken;
  return errno == EWOULDBLOCK ? Lock::Held : Lock::Unusable;
}

bool SingleGame::Claim(const QByteArray& startupId, milliseconds patience) {
  const QByteArray note = Tidy(startupId);
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    switch (TryLock()) {
      case Lock::Taken:
        Listen();
        return true;
      case Lock::Unusable:
        return true;
      case Lock::Held:
        break;
    }
    // The holder may be starting (not listening yet), busy inside a spin, or ending (its
    // window gone, the record being written): each try waits a while for its answer, and
    // a holder that lets go in the meantime leaves the records to this start.
    if (AskToShow(note, std::min(milliseconds(5000), milliseconds(Remaining(deadline))))) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::min(milliseconds(100), milliseconds(Remaining(deadline))));
  }
}

bool SingleGame::AskToShow(const QByteArray& startupId, milliseconds wait) const {
  if (serverName_.isEmpty()) return false;
  const Clock::time_point deadline = Clock::now() + wait;
  QLocalSocket holder;
  holder.connectToServer(serverName_);
  if (!holder.waitForConnected(Remaining(deadline))) return false;
  holder.write(QByteArray("show ") + startupId + '\n');
  if (!holder.waitForBytesWritten(Remaining(deadline))) return false;
  while (!holder.canReadLine()) {
    if (Remaining(deadline) == 0 || !holder.waitForReadyRead(Remaining(deadline))) return false;
  }
  return holder.readLine(64).trimmed() == kShown;
}

void SingleGame::Listen() {
  if (serverName_.isEmpty()) return;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file here was left by a game that was killed: the lock, now ours, says nobody
  // answers on it.
  QLocalServer::removeServer(serverName_);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* caller = server_->nextPendingConnection()) {
      connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
      connect(caller, &QLocalSocket::readyRead, this, [this, caller] { Answer(caller); });
      Answer(caller);
    }
  });
  // Without it later starts still find the lock held: they end without being shown the game.
  server_->listen(serverName_);
}

void SingleGame::Answer(QLocalSocket* caller) {
  if (!caller->canReadLine()) {
    if (caller->bytesAvailable() > kLongestRequest) caller->abort();
    return;
  }
  const QByteArray request = caller->readLine(kLongestRequest).trimmed();
  if (request != "show" && !request.startsWith("show ")) {
    caller->abort();
    return;
  }
  const bool shown = onShowAsked && onShowAsked(Tidy(request.mid(4)));
  caller->write(shown ? QByteArray(kShown) + '\n' : QByteArray("wait\n"));
  caller->flush();
  caller->disconnectFromServer();
}

}  // namespace varlo
