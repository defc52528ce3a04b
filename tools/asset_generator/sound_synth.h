// A small additive synthesiser for the machine's sounds: bells, tones, noise and thumps
// mixed into a buffer, then turned into 8- or 16-bit PCM. Deterministic: its noise comes
// from its own generator, never from the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varlo::synth {

enum class Shape { Sine, Square, Saw, Triangle };

class Mix {
 public:
  // A looping mix folds whatever runs past its end back onto its start, so the loop has no seam.
  Mix(int rate, int64_t frames, bool loops = false);

  int Rate() const { return rate_; }
  int64_t Frames() const { return static_cast<int64_t>(samples_.size()); }
  double Seconds() const { return static_cast<double>(Frames()) / rate_; }
  void Add(int64_t frame, double value);
  const std::vector<double>& Samples() const { return samples_; }

 private:
  int rate_;
  bool loops_;
  std::vector<double> samples_;
};

// A struck bell or coin: a few inharmonic partials, each dying away on its own.
void Bell(Mix& mix, double start, double frequency, double amplitude, double decay, bool bright = false);
// A held note with a soft attack and release; harmonics are kept below the rate's limit.
void Tone(Mix& mix, double start, double length, double frequency, double amplitude, Shape shape,
          double attack = 0.005, double release = 0.03);
// A burst of noise, smoothed (`smooth` 0..1, more is darker), dying with time constant `decay`.
void Noise(Mix& mix, double start, double length, double amplitude, double smooth, double decay, uint32_t seed);
// A low thud whose pitch falls from `from` to `to` Hz.
void Thump(Mix& mix, double start, double length, double from, double to, double amplitude);

// Frequency of a MIDI note number (69 = A 440 Hz).
double Pitch(int midiNote);

// Brings the last `seconds` of the mix down to silence, so a sound cut by its length ends without a click.
void FadeOut(Mix& mix, double seconds);
// Scales the mix so its loudest sample reaches `peak` of full scale.
void Normalise(Mix& mix, double peak);
// Unsigned 8-bit samples, 128 = silence.
std::vector<std::byte> Pcm8(const Mix& mix);
// Signed 16-bit little-endian samples, channels interleaved.
std::vector<std::byte> Pcm16(const std::vector<const Mix*>& channels);

}  // namespace varlo::synth
