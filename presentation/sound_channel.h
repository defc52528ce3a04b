// The one channel the machine's sounds play on. It lives on the sound thread, owns the audio
// output and feeds it from memory, so the window's thread never waits for the sound server,
// and a spin that holds the window's thread in its pauses does not starve the sound.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "core/cabinet.h"
#include "presentation/sound_bank.h"

class QAudioSink;
class QIODevice;

namespace varlo {

// What the sound thread has found, readable from any thread.
struct SoundStatus {
  std::atomic<bool> ready{false};    // the sounds are loaded and the output looked for
  std::atomic<bool> output{false};   // an audio device was found and took the last sound
  std::atomic<bool> playing{false};  // a sound is being fed to the device
};

class SoundChannel final : public QObject {
  Q_OBJECT

 public:
  SoundChannel(QString folder, std::shared_ptr<SoundStatus> status);
  ~SoundChannel() override;

  // On the sound thread: loads the sounds and finds the desktop's audio output.
  void Open();
  // Cuts whatever plays and starts `sound`; an empty sound or a missing device stays silent.
  void Play(Sound sound, bool loop);
  void Stop();

 private:
  // Silences the output at once; Stop does that and reports the channel idle.
  void Cut();
  void Feed();
  qsizetype WriteSound(qsizetype room);
  qsizetype WriteSilence(qsizetype room);
  qsizetype SoundBytes() const { return soundBytes_; }

  QString folder_;
  std::shared_ptr<SoundStatus> status_;
  std::optional<SoundBank> bank_;
  QAudioSink* sink_ = nullptr;
  QIODevice* device_ = nullptr;
  QTimer feeder_;

  Sound sound_ = Sound::sound101;
  qsizetype soundBytes_ = 0;
  qsizetype at_ = 0;  // bytes of the sound in the output's format already written
  std::vector<int16_t> piece_;  // the next piece of the sound, converted as it is written
  bool loop_ = false;
  qsizetype silenceLeft_ = 0;
};

}  // namespace varlo
