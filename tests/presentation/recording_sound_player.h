// A silent sound player that remembers what the machine asked it to play.
#pragma once

#include <QStringList>

#include "presentation/sound_player.h"

namespace varlo::testing {

class RecordingSoundPlayer final : public SoundPlayer {
 public:
  void PlaySound(Sound sound, bool loop) override {
    asked << QString::fromStdString(SoundName(sound)) + (loop ? QStringLiteral(" loop") : QString());
  }
  void Stop() override { asked << QStringLiteral("stop"); }

  // "sound106", "sound108 loop", "stop", in the order asked.
  QStringList asked;
};

}  // namespace varlo::testing
