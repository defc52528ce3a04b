// The machine's sounds through the desktop's audio output.
#pragma once

#include <QString>
#include <memory>

#include "presentation/sound_bank.h"
#include "presentation/sound_player.h"

class QThread;

namespace varlo {

class SoundChannel;
struct SoundStatus;

// Plays from memory on one channel, on a thread of its own: every request is handed over and
// returns at once, the latest request wins, and without an audio device or sound server the
// machine simply stays silent. Construction only starts the thread, which then loads the
// sounds and looks for the output; it needs a QCoreApplication. Made to start later, the
// thread waits for Start: the program starts it once its window is up, so that loading the
// sounds does not hold the window back; a sound asked for meanwhile waits and then plays.
class AudioSoundPlayer final : public SoundPlayer {
 public:
  enum class Starting { now, later };
  explicit AudioSoundPlayer(const QString& folder = kCompiledInSounds, Starting starting = Starting::now);
  ~AudioSoundPlayer() override;
  AudioSoundPlayer(const AudioSoundPlayer&) = delete;
  AudioSoundPlayer& operator=(const AudioSoundPlayer&) = delete;

  // Starts the sound thread of a player made to start later; nothing when it runs already.
  void Start();

  void PlaySound(Sound sound, bool loop) override;
  void Stop() override;

  // What the sound thread reports, for tests and diagnostics.
  bool Ready() const;      // the sounds are loaded and the output was looked for
  bool HasOutput() const;  // an audio device was found and took the last sound asked
  bool IsPlaying() const;  // a sound is being played now

 private:
  std::shared_ptr<SoundStatus> status_;
  QThread* thread_;
  SoundChannel* channel_;
};

}  // namespace varlo
