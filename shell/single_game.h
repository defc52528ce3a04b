// One game at a time on one set of player records.
//
// A game reads its player when it starts and writes the record back when it ends. Two games
// on the same records file would each write back what they had read, the later over the
// earlier: the coins the first one saved would be gone, and nothing would tell the player.
// So the first start holds a lock beside the records for as long as it runs, and listens on a
// local socket private to the user. A later start that finds the lock held asks the running
// game, through that socket, to show its window, and ends without showing anything itself.
// The lock, the socket and the folders they lie in are the player's alone: no other user can
// make a file at their names first and so take the game's requests or its lock.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace varlo {

class SingleGame final : public QObject {
  Q_OBJECT

 public:
  // `recordsFile` is the player records' file; every start on the same file, by whatever
  // path it is reached, claims the same lock.
  explicit SingleGame(const QString& recordsFile, QObject* parent = nullptr);
  ~SingleGame() override;
  SingleGame(const SingleGame&) = delete;
  SingleGame& operator=(const SingleGame&) = delete;

  // True when this process may play on the records: it holds them until it ends. False
  // when another game holds them; it was asked to show its window (with `startupId`, the
  // launcher's note of this start, for the window system) and this process should end.
  // A game that is still starting or already ending is given `patience` to answer or to
  // let go; the claim, every wait for an answer included, is over by then. By default a
  // start whose running game never answers (stopped, or hung) ends well within 10 s of being
  // launched. When no lock can be made at all (a records folder that cannot be written, or
  // something other than a plain file at the lock's name), the game plays, as it would have
  // before there was a lock.
  bool Claim(const QByteArray& startupId, std::chrono::milliseconds patience = std::chrono::seconds(7));

  // What a later start's request calls, once the claim is ours; true when a window of the
  // game was shown. Until it is set, or while it answers false, the later start waits.
  std::function<bool(const QByteArray& startupId)> onShowAsked;

  // Beside the records: "<folder>/<name without suffix>.running".
  const QString& lockFile() const { return lockFile_; }
  // A socket named after the records' full path, in the runtime folder when that folder is
  // the player's alone (theirs, and nobody else may write in it), else in the records' folder
  // when that one is; empty (no channel) when neither is. A path too long for a socket
  // reaches the folder through a descriptor this object holds open.
  const QString& serverName() const { return serverName_; }

 private:
  enum class Lock : uint8_t { Taken, Held, Unusable };
  Lock TryLock();
  // Whether the game holding the lock answered that it showed its window.
  bool AskToShow(const QByteArray& startupId, std::chrono::milliseconds wait) const;
  void Listen();
  void Accept();
  // Reads what the later start `caller` (a connection's descriptor) sent, and answers its request.
  void Answer(int caller);
  void HangUp(int caller);

  // A later start being answered: what it sent so far, and what tells its next bytes.
  struct Caller {
    QByteArray request;
    std::unique_ptr<QSocketNotifier> readable;
  };

  QString lockFile_;
  QString serverName_;
  int lock_ = -1;
  int channelFolder_ = -1;
  int server_ = -1;
  std::unique_ptr<QSocketNotifier> listening_;
  std::map<int, Caller> callers_;
};

}  // namespace varlo
