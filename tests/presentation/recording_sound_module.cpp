// A sound module for the loader's tests: its player is silent and writes down what it is asked,
// which the test reads through the second entry point.
#include <QStringList>

#include "presentation/sound_player.h"

namespace {

class ListingPlayer final : public varlo::SoundPlayer {
 public:
  ~ListingPlayer() override;
  void PlaySound(varlo::Sound sound, bool loop) override {
    asked << QString::number(static_cast<int>(sound)) + (loop ? QStringLiteral(" loop") : QString());
  }
  void Stop() override { asked << QStringLiteral("stop"); }
  QStringList asked;
};

ListingPlayer* made = nullptr;

ListingPlayer::~ListingPlayer() { made = nullptr; }

}  // namespace

extern "C" __attribute__((visibility("default"))) varlo::SoundPlayer* varlo_make_sound_player() {
  made = new ListingPlayer;
  return made;
}

// What the player made last was asked, "106", "108 loop", "stop"; empty without a player.
extern "C" __attribute__((visibility("default"))) QStringList recording_sound_module_asked() {
  return made != nullptr ? made->asked : QStringList{};
}
