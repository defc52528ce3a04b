#include "presentation/audio_sound_player.h"

#include <QThread>

#include "presentation/sound_channel.h"

namespace varlo {

namespace {
// A sound server that stopped answering can hold the sound thread; the window is not held with it.
constexpr int kJoinMs = 2000;
}  // namespace

AudioSoundPlayer::AudioSoundPlayer(const QString& folder, Starting starting)
    : status_(std::make_shared<SoundStatus>()), thread_(new QThread), channel_(new SoundChannel(folder, status_)) {
  thread_->setObjectName(QStringLiteral("varlo-sound"));
  channel_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::started, channel_, &SoundChannel::Open);
  QObject::connect(thread_, &QThread::finished, channel_, &QObject::deleteLater);
  if (starting == Starting::now) Start();
}

void AudioSoundPlayer::Start() {
  // The requests made before wait in the thread's queue; the sounds are loaded before any is played.
  if (!thread_->isRunning() && !thread_->isFinished()) thread_->start(QThread::TimeCriticalPriority);
}

AudioSoundPlayer::~AudioSoundPlayer() {
  // A thread never started has no channel to take with it.
  if (!thread_->isRunning() && !thread_->isFinished()) {
    delete channel_;
    delete thread_;
    return;
  }
  thread_->quit();
  // The channel goes with the thread's end; a thread that does not end is left to the process's.
  if (thread_->wait(QDeadlineTimer(kJoinMs))) delete thread_;
}

void AudioSoundPlayer::PlaySound(Sound sound, bool loop) {
  QMetaObject::invokeMethod(channel_, [channel = channel_, sound, loop] { channel->Play(sound, loop); });
}

void AudioSoundPlayer::Stop() {
  QMetaObject::invokeMethod(channel_, [channel = channel_] { channel->Stop(); });
}

bool AudioSoundPlayer::Ready() const { return status_->ready; }
bool AudioSoundPlayer::HasOutput() const { return status_->output; }
bool AudioSoundPlayer::IsPlaying() const { return status_->playing; }

}  // namespace varlo
