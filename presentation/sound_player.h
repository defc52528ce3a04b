// Where the machine's sounds go: one channel, a new sound cuts off the last.
#pragma once

#include "core/cabinet.h"

namespace varlo {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts `sound` and returns at once; with `loop` it repeats until stopped.
  virtual void PlaySound(Sound sound, bool loop) = 0;
  virtual void Stop() = 0;
};

// A player without an output: every sound is silence.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  void PlaySound(Sound, bool) override {}
  void Stop() override {}
};

}  // namespace varlo
