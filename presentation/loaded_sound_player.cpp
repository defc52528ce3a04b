#include "presentation/loaded_sound_player.h"

#include <dlfcn.h>

#include <QFile>
#include <cstdio>
#include <utility>

#include "presentation/audio_sound_module.h"

namespace varlo {

LoadedSoundPlayer::LoadedSoundPlayer(QString module) : module_(std::move(module)) {}

// The player goes first; the module stays loaded until the process ends, its code still
// running in the sound thread's last moments and in the audio libraries' own threads.
LoadedSoundPlayer::~LoadedSoundPlayer() = default;

bool LoadedSoundPlayer::Load() {
  if (std::exchange(tried_, true)) return player_ != nullptr;
  void* const module = ::dlopen(QFile::encodeName(module_).constData(), RTLD_NOW | RTLD_LOCAL);
  const char* failure = nullptr;
  if (module == nullptr) {
    failure = ::dlerror();
  } else if (const auto make = reinterpret_cast<MakeSoundPlayerFunction>(::dlsym(module, kMakeSoundPlayer))) {
    player_.reset(make());
  } else {
    failure = ::dlerror();
  }
  if (!player_) {
    std::fprintf(stderr, "varlo: the game plays without sound: %s\n",
                 failure != nullptr ? failure : "the sound module made no player");
    waiting_.reset();
    return false;
  }
  if (waiting_) player_->PlaySound(waiting_->sound, waiting_->loop);
  waiting_.reset();
  return true;
}

void LoadedSoundPlayer::PlaySound(Sound sound, bool loop) {
  if (player_) return player_->PlaySound(sound, loop);
  if (!tried_) waiting_ = Request{sound, loop};
}

void LoadedSoundPlayer::Stop() {
  if (player_) return player_->Stop();
  waiting_.reset();
}

}  // namespace varlo
