// The player records in the per-user settings store: an INI file a person can
// read and edit, $XDG_CONFIG_HOME/varlo/rare.ini (application "rare"), one
// section "player1" .. "player6" per slot.
#pragma once

#include <QString>
#include <map>

#include "players/player_store.h"

namespace varlo {

class SettingsPlayerStore final : public PlayerStore {
 public:
  static constexpr char kOrganization[] = "varlo";
  static constexpr char kApplication[] = "rare";

  PlayerRecord Load(int slot) const override;
  // Written through a temporary file renamed over the old one, never in place:
  // a save cut off at any moment leaves the old record or the new, not a mix.
  bool Save(int slot, const PlayerRecord& record) override;
  std::string ReadSlotName(int slot) const override;

  // Where the records are kept.
  static QString FileName();

 private:
  bool Write(int slot, const PlayerRecord& record);

  // Records the disk refused, by slot. Until a save of the slot goes through,
  // they are what the slot holds: reading the slot back, as opening the
  // options window does, must not put the player's credit back to what the
  // disk last took.
  std::map<int, PlayerRecord> unsaved_;
};

}  // namespace varlo
