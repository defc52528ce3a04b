#include "players/settings_player_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "players/private_folder.h"
#include "players/records_file.h"

namespace varlo {

namespace {

// The new file of a save is named after the records' file and this, then the program and a count.
constexpr char kNewSuffix[] = ".new-";

static_assert(static_cast<int>(SettingsPlayerStore::SaveStep::Unlock) + 1 == SettingsPlayerStore::kSaveSteps);

bool IsSlot(int slot) { return slot >= 1 && slot <= kSlots; }

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The file's bytes and permissions; none when there is no file. False when it
// is there but cannot be read, as anything but a plain file: a pipe or a device
// would hold the game for ever or give bytes without end. A file larger than
// the records can be is read as a damaged one: its first bytes, to the last
// line that ends in them.
bool ReadFile(const std::string& path, std::optional<std::string>& bytes, mode_t* mode = nullptr) {
  bytes.reset();
  // Opening a pipe waits for a writer unless told not to. A plain file takes no
  // notice of the flag; a kernel file that calls itself plain and waits for
  // data answers at once instead, and is refused as unreadable.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return errno == ENOENT;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (mode) *mode = info.st_mode & 07777;
  constexpr size_t kLargest = SettingsPlayerStore::kLargestFile;
  std::string read;
  char buffer[65536];
  // One byte past the largest tells a file cut there from one that ends there.
  while (read.size() <= kLargest) {
    const ssize_t got = ::read(file.get(), buffer, std::min(sizeof buffer, kLargest + 1 - read.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    read.append(buffer, static_cast<size_t>(got));
  }
  if (read.size() > kLargest) {
    const size_t end = read.find_last_of("\r\n", kLargest - 1);
    read.resize(end == std::string::npos ? 0 : end + 1);
  }
  bytes = std::move(read);
  return true;
}

// The records' file may be a link to one kept elsewhere (with a person's other
// settings, say): it stays a link, and the new file goes where it points.
std::string Target(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
    if (size <= 0) return path;
    link.resize(static_cast<size_t>(size));
    path = link.front() == '/' ? link : Folder(path) + '/' + link;
  }
  return path;
}

// Two programs saving at once would each write the file as they read it, and
// the later would undo the other's record: a save holds the folder's lock
// from reading the file to renaming the new one. The system lets go of it when
// a program dies, so a kill leaves no lock behind. Where the folder cannot be
// locked, or another program keeps it locked, the save goes on without: every
// file is still whole, only one of two saves at the same moment may be lost.
bool LockFolder(int folder) {
  using namespace std::chrono_literals;
  for (int tries = 0; tries < 300; ++tries) {
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// New files of saves killed before theirs took the records' name. Only a save
// holding the lock makes one, so while it is held, any found is a dead save's.
void ClearLeftovers(const std::string& folder, const std::string& base) {
  const std::string prefix = base + kNewSuffix;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (entry->path().filename().string().starts_with(prefix)) std::filesystem::remove(entry->path(), error);
}

// The new file beside the records' file until it takes their name; removed again if it never does.
class NewFile {
 public:
  NewFile(const std::string& folder, const std::string& base) {
    static std::atomic<int> made = 0;
    for (int tries = 0; tries < 100; ++tries) {
      path_ = folder + '/' + base + kNewSuffix + std::to_string(::getpid()) + '-' + std::to_string(++made);
      // The player's alone; a save over an older file gives it that file's mode instead.
      fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    created_ = fd_ >= 0;
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !placed_) ::unlink(path_.c_str());
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // A file system may report a failed write only when the file is closed.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
  void Placed() { placed_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool placed_ = false;
};

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Whether the file holds the text and nothing more, as read back from it.
bool HoldsExactly(int fd, const std::string& text) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size != static_cast<off_t>(text.size())) return false;
  std::string back(text.size(), '\0');
  for (size_t got = 0; got < back.size();) {
    const ssize_t read = ::pread(fd, back.data() + got, back.size() - got, static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    got += static_cast<size_t>(read);
  }
  return back == text;
}

RecordsFile ReadRecords(const std::string& path) {
  std::optional<std::string> bytes;
  ReadFile(path, bytes);
  return RecordsFile::Read(bytes.value_or(std::string()));
}

}  // namespace

QString SettingsPlayerStore::FileName() {
  // Where Qt's settings kept the records of this application, so the file every earlier version wrote is found.
  const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  return QDir::cleanPath(config.absoluteFilePath(QStringLiteral("%1/%2.ini").arg(kOrganization, kApplication)));
}

SettingsPlayerStore::SettingsPlayerStore() : path_(QFile::encodeName(FileName()).toStdString()) {}

PlayerRecord SettingsPlayerStore::Load(int slot) const {
  if (!IsSlot(slot)) return {};
  if (const auto kept = unsaved_.find(slot); kept != unsaved_.end()) return kept->second;
  return ReadRecords(path_).Record(slot);
}

std::string SettingsPlayerStore::ReadSlotName(int slot) const { return Load(slot)[RecordKey::currentplayer]; }

bool SettingsPlayerStore::Save(int slot, const PlayerRecord& record) {
  if (!IsSlot(slot)) return false;
  errno = 0;
  const bool saved = Write(slot, record);
  if (saved) unsaved_.clear();
  else unsaved_[slot] = record;
  return saved;
}

bool SettingsPlayerStore::Failed(const std::string& file, const char* otherwise) {
  failure_ = {file, errno != 0 ? std::strerror(errno) : otherwise};
  return false;
}

bool SettingsPlayerStore::Write(int slot, const PlayerRecord& record) {
  Begin(SaveStep::Lock);
  const std::string path = Target(path_);
  const std::string folder = Folder(path);
  if (!MakePrivateFolder(folder)) return Failed(folder, "the folder could not be made");
  // Held to the end: the lock, and the folder to flush once the new name is in it.
  const Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) return Failed(folder);
  if (LockFolder(folderFd.get())) ClearLeftovers(folder, Base(path));

  Begin(SaveStep::Read);
  std::optional<std::string> old;
  mode_t mode = 0;
  // A file that is there but cannot be read still holds the other slots' records; and what is
  // no plain file (a pipe, a link to a device) is the person's own doing, not to be put away
  // without a word: the save is refused, and the player's record stays with the game.
  errno = 0;
  if (!ReadFile(path, old, &mode)) return Failed(path, "it is not a plain file");
  RecordsFile file = RecordsFile::Read(old.value_or(std::string()));
  // Records of other slots that the disk refused before go in with this one.
  for (const auto& [other, kept] : unsaved_) file.SetRecord(other, kept);
  file.SetRecord(slot, record);
  return Replace(folderFd.get(), path, file.Text(), old ? std::optional(mode) : std::nullopt);
}

bool SettingsPlayerStore::Replace(int folder, const std::string& path, const std::string& text,
                                  std::optional<mode_t> mode) {
  Begin(SaveStep::Create);
  NewFile fresh(Folder(path), Base(path));
  if (fresh.fd() < 0) return Failed(path);
  if (mode && ::fchmod(fresh.fd(), *mode) != 0) return Failed(path);
  Begin(SaveStep::Write);
  errno = 0;
  if (!WriteAll(fresh.fd(), text)) return Failed(path, "the disk took none of it");
  Begin(SaveStep::Flush);
  if (::fsync(fresh.fd()) != 0) return Failed(path);
  Begin(SaveStep::Check);
  errno = 0;
  if (!HoldsExactly(fresh.fd(), text)) return Failed(path);
  Begin(SaveStep::Close);
  if (!fresh.Close()) return Failed(path);
  Begin(SaveStep::Rename);
  if (::rename(fresh.path().c_str(), path.c_str()) != 0) return Failed(path);
  fresh.Placed();
  // Until the folder is on the disk, a power cut could bring back the old name's file.
  Begin(SaveStep::FlushFolder);
  if (::fsync(folder) != 0 && errno != EINVAL) return Failed(Folder(path));
  Begin(SaveStep::Unlock);
  return true;
}

}  // namespace varlo
