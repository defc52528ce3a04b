// The player records in the per-user settings store: an INI file a person can
// read and edit, $XDG_CONFIG_HOME/varlo/rare.ini (application "rare"), one
// section "player1" .. "player6" per slot, read and written by the store itself
// (records_file.h holds the file's form).
//
// A save replaces the file whole or leaves it as it was, byte for byte, on a
// full disk, with the file linked or held open elsewhere, or when the program
// is killed at any moment: the new text goes to a file of its own beside the
// records, is written, flushed to the disk and read back, and only then takes
// the records' name; nothing is ever written into the records' file itself.
#pragma once

#include <sys/types.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "players/player_store.h"

namespace varlo {

class SettingsPlayerStore final : public PlayerStore {
 public:
  static constexpr char kOrganization[] = "varlo";
  static constexpr char kApplication[] = "rare";

  // Six records take a few hundred bytes. Of a file larger than this, written by hand or by
  // another program, only this much is read, to the last line ending in it, as of a damaged
  // file; the next save writes what was read and the slot's record, and the rest is gone.
  static constexpr size_t kLargestFile = size_t{4} << 20;

  // The steps of a save, in the order they happen.
  enum class SaveStep : uint8_t { Lock, Read, Create, Write, Flush, Check, Close, Rename, FlushFolder, Unlock };
  static constexpr int kSaveSteps = 10;

  // The records' place is found once, as the store is made: saves may run on another thread.
  SettingsPlayerStore();

  PlayerRecord Load(int slot) const override;
  bool Save(int slot, const PlayerRecord& record) override;
  std::string ReadSlotName(int slot) const override;
  SaveFailure LastFailure() const override { return failure_; }

  // Where the records are kept.
  static QString FileName();

  // Told of each step of a save as it begins: a test stops the program there
  // to see what a kill at that moment leaves.
  void WatchSaveSteps(std::function<void(SaveStep)> watcher) { watcher_ = std::move(watcher); }

 private:
  bool Write(int slot, const PlayerRecord& record);
  // Puts the text in the file's place whole, or leaves the file as it was; the folder is held open and locked.
  bool Replace(int folder, const std::string& path, const std::string& text, std::optional<mode_t> mode);
  // Notes why the save failed, from errno (or `otherwise` when the system gave no reason); false.
  bool Failed(const std::string& file, const char* otherwise = "the file did not hold what was written");
  void Begin(SaveStep step) const {
    if (watcher_) watcher_(step);
  }

  // Records the disk refused, by slot. Until a save of the slot goes through,
  // they are what the slot holds: reading the slot back, as opening the
  // options window does, must not put the player's credit back to what the
  // disk last took.
  // The next save of any slot writes them too.
  std::map<int, PlayerRecord> unsaved_;
  const std::string path_;
  SaveFailure failure_;
  std::function<void(SaveStep)> watcher_;
};

}  // namespace varlo
