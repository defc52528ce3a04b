#include "players/settings_player_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>
#include <atomic>
#include <optional>

namespace varlo {

namespace {

constexpr char kCheckSuffix[] = ".check-";

QString Section(int slot) { return QStringLiteral("player%1").arg(slot); }

QString KeyName(int key) { return QString::fromLatin1(kRecordKeyNames[static_cast<size_t>(key)]); }

QString Path(int slot, int key) { return Section(slot) + QLatin1Char('/') + KeyName(key); }

bool IsSlot(int slot) { return slot >= 1 && slot <= kSlots; }

// Qt reads a section of an INI file when one of its keys is first asked for, and a section
// that stands twice in the file (edited by hand) a piece at a time, so what a key read would
// depend on what the program, or any settings object before it, asked first. Listing every key
// reads the whole file at once: every look-up then sees the same records.
void ReadWhole(const QSettings& settings) { (void)settings.allKeys(); }

// The text a key holds. An unquoted comma typed into the file by hand makes the
// INI reader split the value into a list; the player meant one name.
std::string TextOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", ")).toStdString();
  return value.toString().toStdString();
}

// The file's identity, which a freshly written file renamed into place changes.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const QString& fileName) {
  struct stat info {};
  if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

std::optional<QByteArray> ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Whether the file on disk holds every record as `written` meant it. The INI
// writer counts a write cut short by a full disk as done and renames the short
// file into place, so a save is only trusted once the file reads back. The
// reading goes through a second name for the same file: the settings object
// would otherwise answer from what it remembers, not from the disk.
bool OnDiskAsWritten(const QSettings& written, const QString& fileName) {
  static std::atomic<int> checks = 0;
  const QString check = fileName + QLatin1String(kCheckSuffix) + QString::number(QCoreApplication::applicationPid()) +
                        QLatin1Char('-') + QString::number(++checks);
  if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(check).constData()) != 0 &&
      !QFile::copy(fileName, check))
    return false;
  bool same = true;
  {
    const QSettings disk(check, QSettings::IniFormat);
    for (int slot = 1; slot <= kSlots && same; ++slot)
      for (int key = 0; key < kRecordKeys && same; ++key) same = disk.value(Path(slot, key)) == written.value(Path(slot, key));
  }
  QFile::remove(check);
  return same;
}

// Puts back the file as it was before a save that damaged it; none if there was none.
void Restore(const QString& fileName, const std::optional<QByteArray>& old) {
  if (!old) {
    QFile::remove(fileName);
    return;
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return;
  if (file.write(*old) != old->size()) return file.cancelWriting();
  file.commit();
}

// Whether a lock file may be taken away: its writer was killed. A writer killed
// between making the file and writing its own number into it leaves it empty,
// and the lock takes an empty file for a live writer's until it is 30 seconds
// old: every save meanwhile would hang the game. A writer on another machine
// sharing the folder is not ours to judge.
bool IsDeadLock(const QString& path) {
  QFile lock(path);
  if (!lock.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = lock.read(4096).split('\n');
  bool numbered = false;
  const qint64 pid = lines.value(0).toLongLong(&numbered);
  if (!numbered || pid <= 0) return true;
  const QByteArray host = lines.value(2);
  if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// What a save cut off by a kill leaves beside the file: dead locks, and second
// names made to read the file back.
void ClearLeftovers(const QString& fileName) {
  const QFileInfo info(fileName);
  QDir folder = info.dir();
  const QString base = info.fileName();
  for (const QString& left : folder.entryList({base + QLatin1String(kCheckSuffix) + QLatin1Char('*')}, QDir::Files))
    folder.remove(left);
  for (const QString& lock : folder.entryList({base + QStringLiteral(".lock*")}, QDir::Files | QDir::Hidden))
    if (IsDeadLock(folder.filePath(lock))) folder.remove(lock);
}

}  // namespace

QString SettingsPlayerStore::FileName() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication).fileName();
}

PlayerRecord SettingsPlayerStore::Load(int slot) const {
  PlayerRecord record;
  if (!IsSlot(slot)) return record;
  if (const auto kept = unsaved_.find(slot); kept != unsaved_.end()) return kept->second;
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication);
  ReadWhole(settings);
  for (int key = 0; key < kRecordKeys; ++key) record.values[static_cast<size_t>(key)] = TextOf(settings.value(Path(slot, key)));
  return record;
}

bool SettingsPlayerStore::Save(int slot, const PlayerRecord& record) {
  if (!IsSlot(slot)) return false;
  const bool saved = Write(slot, record);
  if (saved) unsaved_.erase(slot);
  else unsaved_[slot] = record;
  return saved;
}

bool SettingsPlayerStore::Write(int slot, const PlayerRecord& record) {
  const QString fileName = FileName();
  ClearLeftovers(fileName);
  const std::optional<QByteArray> old = ReadAll(fileName);
  const auto identity = FileIdentity(fileName);

  QSettings settings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication);
  // Never fall back to writing the file in place when a temporary file cannot be made.
  settings.setAtomicSyncRequired(true);
  for (int key = 0; key < kRecordKeys; ++key)
    settings.setValue(Path(slot, key), QString::fromStdString(record.values[static_cast<size_t>(key)]));
  settings.sync();
  // The status keeps only its first error: a damaged file's read error hides a
  // failed write, so only a new file in the old one's place tells that one was made.
  const auto written = FileIdentity(fileName);
  if (settings.status() == QSettings::AccessError || !written || written == identity) return false;
  if (OnDiskAsWritten(settings, fileName)) return true;
  Restore(fileName, old);
  return false;
}

std::string SettingsPlayerStore::ReadSlotName(int slot) const {
  if (!IsSlot(slot)) return {};
  if (const auto kept = unsaved_.find(slot); kept != unsaved_.end()) return kept->second[RecordKey::currentplayer];
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication);
  ReadWhole(settings);
  return TextOf(settings.value(Path(slot, static_cast<int>(RecordKey::currentplayer))));
}

}  // namespace varlo
