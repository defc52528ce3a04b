// Feeding the output by hand (push mode) rather than letting it pull: the first bytes reach the
// server inside the play request itself, and a sound ends with enough silence behind it that
// closing the stream never clips its last milliseconds.
#include "presentation/sound_channel.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <array>

#include "sound/output_samples.h"

namespace varlo {
namespace {

constexpr qsizetype kFrameBytes = kOutputChannels * sizeof(int16_t);
constexpr qsizetype BytesFor(int milliseconds) { return qsizetype{kOutputRate} * milliseconds / 1000 * kFrameBytes; }
// Room for the feeder to be late on a busy machine without the sound breaking up. The server
// keeps about half of what is asked in the stream and counts the rest as the device's latency,
// which another client of the device asking for less (a recorder on its monitor) takes away:
// asked 400 ms it kept 220, asked 1500 it keeps 770. With a compiler running on both cores of a
// two-core machine the sound thread was held for up to half a second, and with 220 ms in hand
// the sound broke off for 10 to 30 ms now and then. The start of a sound does not wait for the
// buffer: the whole of it is written at once, and a stopped stream is silenced at once whatever
// it held.
constexpr int kBufferMs = 1500;
constexpr int kFeedMs = 20;
// A sound is converted into the output's format this many frames at a time as it is written.
constexpr int64_t kPieceFrames = 4096;

QAudioFormat OutputFormat() {
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(kOutputRate));
  format.setChannelCount(kOutputChannels);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

}  // namespace

SoundChannel::SoundChannel(QString folder, std::shared_ptr<SoundStatus> status)
    : folder_(std::move(folder)), status_(std::move(status)), feeder_(this), piece_(kPieceFrames * kOutputChannels) {
  feeder_.setInterval(kFeedMs);
  feeder_.setTimerType(Qt::PreciseTimer);
  connect(&feeder_, &QTimer::timeout, this, &SoundChannel::Feed);
}

SoundChannel::~SoundChannel() { Stop(); }

void SoundChannel::Open() {
  bank_.emplace(folder_);
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (!device.isNull()) {
    sink_ = new QAudioSink(device, OutputFormat(), this);
    status_->output = true;
  }
  status_->ready = true;
}

void SoundChannel::Play(Sound sound, bool loop) {
  // The sound that plays is cut without the channel reporting itself idle in between: whoever
  // waits for the end of the sounds waits for the new one's.
  Cut();
  if (!sink_ || !bank_) return Stop();
  const int64_t frames = bank_->Frames(sound);
  if (frames == 0) return Stop();
  sound_ = sound;
  soundBytes_ = static_cast<qsizetype>(frames) * kFrameBytes;
  at_ = 0;
  loop_ = loop;
  // Asked afresh each time: the sink keeps what the server granted last, which is less.
  sink_->setBufferSize(BytesFor(kBufferMs));
  device_ = sink_->start();
  status_->output = device_ != nullptr;
  if (!device_) return Stop();
  // Silence after the sound's end pushes it through the stream's buffer and the device's own
  // before the stream closes, so closing never clips its last milliseconds.
  silenceLeft_ = 2 * sink_->bufferSize() / kFrameBytes * kFrameBytes + BytesFor(50);
  status_->playing = true;
  Feed();
  if (device_) feeder_.start();
}

void SoundChannel::Stop() {
  Cut();
  status_->playing = false;
}

void SoundChannel::Cut() {
  feeder_.stop();
  if (sink_) sink_->stop();
  device_ = nullptr;
}

void SoundChannel::Feed() {
  // A server that went away closes the stream under us; that sound is over.
  if (!device_ || sink_->state() == QAudio::StoppedState) return Stop();
  qsizetype room = sink_->bytesFree() / kFrameBytes * kFrameBytes;
  while (room > 0) {
    const qsizetype written = at_ < SoundBytes() ? WriteSound(room) : WriteSilence(room);
    if (written <= 0) break;
    room -= written;
  }
  if (!loop_ && at_ >= SoundBytes() && silenceLeft_ <= 0) Stop();
}

qsizetype SoundChannel::WriteSound(qsizetype room) {
  // The piece holds whole frames from the one the position falls in; the device may have taken
  // part of a frame last time.
  const int64_t first = at_ / kFrameBytes;
  const qsizetype into = at_ % kFrameBytes;
  const qsizetype wanted = std::min(room, SoundBytes() - at_);
  const auto frames = std::min<size_t>((into + wanted + kFrameBytes - 1) / kFrameBytes, kPieceFrames);
  const qsizetype converted =
      static_cast<qsizetype>(bank_->Render(sound_, first, std::span(piece_).first(frames * kOutputChannels))) * kFrameBytes;
  const qsizetype written =
      device_->write(reinterpret_cast<const char*>(piece_.data()) + into, std::min(wanted, converted - into));
  if (written > 0) at_ += written;
  if (loop_ && at_ >= SoundBytes()) at_ = 0;
  return written;
}

qsizetype SoundChannel::WriteSilence(qsizetype room) {
  static constexpr std::array<char, 4096> kSilence{};
  const qsizetype written = device_->write(kSilence.data(), std::min({room, silenceLeft_, qsizetype{kSilence.size()}}));
  if (written > 0) silenceLeft_ -= written;
  return written;
}

}  // namespace varlo
