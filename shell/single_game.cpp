#include "shell/single_game.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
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

// The channel is a plain stream socket at a path (Qt's own local sockets are the same, but
// come with the network library, which the game otherwise has no use for).
std::optional<sockaddr_un> Address(const QString& name) {
  const QByteArray path = QFile::encodeName(name);
  sockaddr_un address{};
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return address;
}

int StreamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Closes the descriptor it was given as it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether `fd` became ready for `events` (or failed, which the next call on it tells) before
// the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd ready{fd, events, 0};
    const int result = ::poll(&ready, 1, Remaining(deadline));
    if (result > 0) return true;
    if (result == 0 || errno != EINTR) return false;
  }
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
  while (!callers_.empty()) HangUp(callers_.begin()->first);
  if (server_ >= 0) {
    listening_.reset();
    ::close(server_);
    // The socket file goes with the game that answered on it.
    ::unlink(QFile::encodeName(serverName_).constData());
  }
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
  const std::optional<sockaddr_un> address = Address(serverName_);
  if (!address) return false;
  const Clock::time_point deadline = Clock::now() + wait;
  const Descriptor holder(StreamSocket());
  if (holder.get() < 0) return false;
  const auto* to = reinterpret_cast<const sockaddr*>(&*address);
  // A game whose queue of callers is full is asked again shortly; one that is not listening
  // (gone, or not yet there) is not asked.
  while (::connect(holder.get(), to, sizeof(*address)) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINPROGRESS) {
      int error = 0;
      socklen_t size = sizeof(error);
      if (!WaitFor(holder.get(), POLLOUT, deadline) ||
          ::getsockopt(holder.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return false;
      break;
    }
    if (errno != EAGAIN || Remaining(deadline) == 0) return false;
    std::this_thread::sleep_for(std::min(milliseconds(10), milliseconds(Remaining(deadline))));
  }
  const QByteArray request = QByteArray("show ") + startupId + '\n';
  for (qsizetype sent = 0; sent < request.size();) {
    const ssize_t written = ::send(holder.get(), request.constData() + sent,
                                   static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
    if (written > 0) sent += written;
    else if (written < 0 && errno == EINTR) continue;
    else if (written < 0 && errno == EAGAIN && WaitFor(holder.get(), POLLOUT, deadline)) continue;
    else return false;
  }
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (answer.size() >= 64 || !WaitFor(holder.get(), POLLIN, deadline)) return false;
    std::array<char, 64> bytes{};
    const ssize_t got = ::recv(holder.get(), bytes.data(), bytes.size(), 0);
    if (got > 0) answer.append(bytes.data(), got);
    else if (got == 0 || (errno != EINTR && errno != EAGAIN)) return false;
  }
  return answer.left(answer.indexOf('\n')).trimmed() == kShown;
}

void SingleGame::Listen() {
  const std::optional<sockaddr_un> address = Address(serverName_);
  if (!address) return;
  // A socket file here was left by a game that was killed: the lock, now ours, says nobody
  // answers on it.
  ::unlink(address->sun_path);
  server_ = StreamSocket();
  if (server_ < 0) return;
  // Without it later starts still find the lock held: they end without being shown the game.
  if (::bind(server_, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      ::chmod(address->sun_path, S_IRWXU) != 0 || ::listen(server_, SOMAXCONN) != 0) {
    ::close(std::exchange(server_, -1));
    return;
  }
  listening_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, &SingleGame::Accept);
}

void SingleGame::Accept() {
  for (;;) {
    const int caller = ::accept4(server_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (caller < 0) {
      if (errno == EINTR) continue;
      return;
    }
    Caller& entry = callers_[caller];
    entry.readable = std::make_unique<QSocketNotifier>(caller, QSocketNotifier::Read);
    connect(entry.readable.get(), &QSocketNotifier::activated, this, [this, caller] { Answer(caller); });
    Answer(caller);
  }
}

void SingleGame::Answer(int caller) {
  const auto found = callers_.find(caller);
  if (found == callers_.end()) return;
  QByteArray& request = found->second.request;
  for (;;) {
    std::array<char, kLongestRequest> bytes{};
    const ssize_t got = ::recv(caller, bytes.data(), bytes.size(), 0);
    if (got > 0) {
      request.append(bytes.data(), got);
      if (request.contains('\n')) break;
      if (request.size() > kLongestRequest) return HangUp(caller);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && errno == EAGAIN) {
      return;  // the rest of the line comes later
    } else {
      return HangUp(caller);  // gone before its line was whole
    }
  }
  // One line, of at most kLongestRequest - 1 bytes, is read; the rest of it is not.
  const QByteArray line = request.left(std::min<qsizetype>(request.indexOf('\n') + 1, kLongestRequest - 1)).trimmed();
  // The caller is answered once: what it sends while the window is shown is not read.
  found->second.readable->setEnabled(false);
  if (line != "show" && !line.startsWith("show ")) return HangUp(caller);
  const bool shown = onShowAsked && onShowAsked(Tidy(line.mid(4)));
  const QByteArray answer = shown ? QByteArray(kShown) + '\n' : QByteArray("wait\n");
  // A few bytes to an empty socket: they go at once, or the caller is gone.
  while (::send(caller, answer.constData(), static_cast<size_t>(answer.size()), MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  HangUp(caller);
}

void SingleGame::HangUp(int caller) {
  const auto found = callers_.find(caller);
  if (found == callers_.end()) return;
  found->second.readable.reset();
  callers_.erase(found);
  ::close(caller);
}

}  // namespace varlo
