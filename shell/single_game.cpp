#include "shell/single_game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cerrno>
#include <thread>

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
  // The runtime folder is the user's alone; the socket is made private to the user as well,
  // which matters where there is no such folder and it falls to the shared temporary one.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  serverName_ = QStringLiteral("varlo-") + QString::fromLatin1(key);
  if (!runtime.isEmpty()) serverName_ = runtime + QLatin1Char('/') + serverName_;
  else serverName_ += QLatin1Char('-') + QString::number(::getuid());
}

SingleGame::~SingleGame() {
  if (server_ != nullptr) server_->close();
  // The lock goes with the descriptor; the file stays, empty, for the next start. Taking it
  // away here could let two later starts lock two different files of the same name.
  if (lock_ >= 0) ::close(lock_);
}

SingleGame::Lock SingleGame::TryLock() {
  if (lock_ < 0) {
    const QByteArray path = QFile::encodeName(lockFile_);
    lock_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file in a folder that has since become read-only still locks.
    if (lock_ < 0) lock_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (lock_ < 0) return Lock::Unusable;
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
    std::this_thread::sleep_for(milliseconds(100));
  }
}

bool SingleGame::AskToShow(const QByteArray& startupId, milliseconds wait) const {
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
