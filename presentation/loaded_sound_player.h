// The game's sounds from the sound module, loaded once the window is up: the audio libraries
// (some thirty, from the sound server's client down to the codecs) then cost the start nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "presentation/sound_player.h"

namespace varlo {

class LoadedSoundPlayer final : public SoundPlayer {
 public:
  // `module` is the sound module's file; nothing is loaded before Load.
  explicit LoadedSoundPlayer(QString module);
  ~LoadedSoundPlayer() override;
  LoadedSoundPlayer(const LoadedSoundPlayer&) = delete;
  LoadedSoundPlayer& operator=(const LoadedSoundPlayer&) = delete;

  // Loads the module and makes its player, which then plays the latest sound asked for before
  // (or stays silent if the last request was to stop). A module that cannot be loaded leaves
  // the game silent and says so once on standard error; false then. Only the first call loads.
  bool Load();

  void PlaySound(Sound sound, bool loop) override;
  void Stop() override;

 private:
  struct Request {
    Sound sound;
    bool loop;
  };

  QString module_;
  bool tried_ = false;
  std::unique_ptr<SoundPlayer> player_;
  // Until the module is loaded: the latest request, empty after a stop.
  std::optional<Request> waiting_;
};

}  // namespace varlo
