// Each sound is built for its moment in the game: chimes for wins, a click for buttons,
// a thunk for a reel coming to rest, fanfares that grow with the win, music for free spins.
#include "sound_recipes.h"

#include "sound_music.h"
#include "sound_synth.h"

namespace varlo::synth {
namespace {

// Peak, as a fraction of full scale, for every recipe that ends through Eight; an 8-bit sample
// then reaches at most 128 + lround(0.92 × 127) = 245.
constexpr double kPeak = 0.92;

// The last field is bytes per frame, channels × bits / 8: 1 for mono 8-bit, 4 for stereo 16-bit.
WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  return WaveFormat{channels, rate, bits, static_cast<uint16_t>(channels * bits / 8)};
}

constexpr double kFade = 0.02;

// The fade comes before Normalise so the loudest sample is measured on the faded mix, and the
// written peak is exactly kPeak.
std::vector<std::byte> Eight(Mix& mix) {
  FadeOut(mix, kFade);
  Normalise(mix, kPeak);
  return Pcm8(mix);
}

std::vector<std::byte> CoinChime(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  // A short noise tick, seed 1, under two bright bells 70 ms apart, MIDI 83 then 88.
  Noise(mix, 0, 0.01, 0.25, 0.2, 0.002, 1);
  Bell(mix, 0.0, Pitch(83), 0.6, 0.07, true);
  Bell(mix, 0.07, Pitch(88), 0.7, 0.08, true);
  return Eight(mix);
}

std::vector<std::byte> RisingChime(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  const int notes[] = {84, 88, 91, 96};
  // Four notes 75 ms apart; only the last one is bright and rings longer (decay 0.09 instead of
  // 0.06).
  for (int i = 0; i < 4; ++i) Bell(mix, i * 0.075, Pitch(notes[i]), 0.55, i == 3 ? 0.09 : 0.06, i == 3);
  return Eight(mix);
}

std::vector<std::byte> BellRoll(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  const int scale[] = {0, 2, 4, 7, 9};
  // i / 5 picks the octave and i % 5 the step of the five-note scale; for example, i = 7 gives 72
  // + 12 + 4 = 88. The last of the 16 notes starts at 15 × 0.085 = 1.275 s.
  for (int i = 0; i < 16; ++i) Bell(mix, i * 0.085, Pitch(72 + 12 * (i / 5) + scale[i % 5]), 0.35, 0.12);
  // A three-note chord struck together at 1.42 s closes the roll.
  for (int note : {84, 88, 91}) Bell(mix, 1.42, Pitch(note), 0.4, 0.1, true);
  return Eight(mix);
}

std::vector<std::byte> CoinCascade(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  // A fixed seed makes the random pitches and gaps come out the same on every run.
  uint32_t state = 12345;
  double t = 0.02;
  for (int i = 0; t < 1.7; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte of the state over 255 gives 0..1, so each coin's pitch lies between 2200 and
    // 4400 Hz.
    const double pitchShift = static_cast<double>(state >> 24) / 255.0;
    // Loudness falls from 0.35 to 0.23 as t nears 1.7 s, and each coin's noise gets its own seed,
    // i + 5.
    Bell(mix, t, 2200 + 2200 * pitchShift, 0.35 - 0.12 * t / 1.7, 0.035, true);
    Noise(mix, t, 0.006, 0.12, 0.1, 0.002, static_cast<uint32_t>(i + 5));
    // The gap grows from about 30 ms to 80 ms over the run, plus up to 20 ms of randomness, so the
    // coins thin out; the loop ends once t passes 1.7 s.
    t += 0.03 + 0.05 * (t / 1.7) + 0.02 * static_cast<double>((state >> 16) & 0xFF) / 255.0;
  }
  Thump(mix, 0.0, 0.12, 180, 80, 0.3);
  return Eight(mix);
}

std::vector<std::byte> ButtonClick(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  Noise(mix, 0, 0.006, 0.6, 0.0, 0.0012, 3);
  Bell(mix, 0, 2600, 0.35, 0.004);
  // This sound skips Eight: it is written as 16-bit mono and normalised to a lower peak of 0.8.
  Thump(mix, 0, 0.05, 900, 500, 0.35);
  FadeOut(mix, kFade);
  Normalise(mix, 0.8);
  return Pcm16({&mix});
}

std::vector<std::byte> ReelStop(const SoundAsset& sound) {
  const int rate = static_cast<int>(sound.format.sampleRate);
  Mix left(rate, sound.frames), right(rate, sound.frames);
  for (Mix* side : {&left, &right}) {
    const bool isLeft = side == &left;
    Thump(*side, 0, 0.26, 150, 52, 0.9);
    // The sides differ in noise level, noise seed and bell pitch, so the two channels are not
    // identical.
    Noise(*side, 0, 0.03, isLeft ? 0.45 : 0.35, 0.55, 0.008, isLeft ? 11 : 12);
    Bell(*side, 0.004, isLeft ? 1180 : 1240, 0.08, 0.025);
  }
  FadeOut(left, kFade);
  FadeOut(right, kFade);
  // Each side is normalised on its own, and the left ends slightly louder than the right.
  Normalise(left, 0.85);
  Normalise(right, 0.8);
  // Samples are interleaved left then right, frame by frame.
  return Pcm16({&left, &right});
}

std::vector<std::byte> Buzz(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  Tone(mix, 0.0, 0.12, 196, 0.5, Shape::Square, 0.004, 0.02);
  Tone(mix, 0.16, 0.15, 147, 0.5, Shape::Square, 0.004, 0.03);
  // Square waves are dense: a lower peak keeps the refusal as loud as the chimes, not louder.
  FadeOut(mix, kFade);
  Normalise(mix, 0.6);
  return Pcm8(mix);
}

std::vector<std::byte> SadSlide(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Tone(mix, i * 0.15, i == 2 ? 0.17 : 0.12, Pitch(notes[i]), 0.45, Shape::Saw, 0.01, 0.03);
  }
  return Eight(mix);
}

// With no note, the image must be exactly the fixed chunks; for sound 101 that is 12 + 8 + 16 + 8
// + 3304 = 3348 bytes.
SoundAsset Plain(int number, WaveFormat format, int64_t frames, size_t bytes,
                 std::function<std::vector<std::byte>(const SoundAsset&)> render) {
  return SoundAsset{number, format, frames, ImageShape{Note::None, "", false, bytes}, std::move(render)};
}

SoundAsset Noted(int number, WaveFormat format, int64_t frames, ImageShape shape,
                 std::function<std::vector<std::byte>(const SoundAsset&)> render) {
  return SoundAsset{number, format, frames, std::move(shape), std::move(render)};
}

}  // namespace

// For 8-bit mono, frames equal PCM bytes. For 107, 12348 stereo 16-bit frames make 49392 bytes;
// with the 18-byte format chunk the fixed part is 49438, which leaves a 94-byte LIST body to reach
// 49540.
std::vector<SoundAsset> SoundCatalog() {
  const WaveFormat low = Format(1, 11025, 8);
  return {
      Plain(101, low, 3304, 3348, CoinChime),
      Plain(102, low, 5828, 5872, RisingChime),
      Noted(103, low, 22381, {Note::List, "Bell roll", false, 23160}, BellRoll),
      Noted(104, low, 24476, {Note::List, "Coin cascade", false, 25280}, CoinCascade),
      Plain(105, low, 251712, 251756, Celebration),
      Noted(106, Format(1, 22050, 16), 1323, {Note::Disp, "Button click", false, 4512}, ButtonClick),
      Noted(107, Format(2, 44100, 16), 12348, {Note::List, "Reel stop", true, 49540}, ReelStop),
      Plain(108, Format(1, 44100, 8), 749856, 749900, FreeSpinLoop),
      Plain(109, low, 3840, 3884, Buzz),
      Plain(110, low, 5624, 5668, SadSlide),
      Plain(111, low, 58404, 58448, Fanfare),
  };
}

}  // namespace varlo::synth
