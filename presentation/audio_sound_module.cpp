// The sound module's one entry point: the game loads the module once its window is up and
// makes its sound player here, so that the audio libraries load only then.
#include "presentation/audio_sound_module.h"

#include "presentation/audio_sound_player.h"

extern "C" __attribute__((visibility("default"))) varlo::SoundPlayer* varlo_make_sound_player() {
  return new varlo::AudioSoundPlayer(varlo::kCompiledInSounds, varlo::AudioSoundPlayer::Starting::now);
}
