// Additive synthesis, one sample at a time; slow but exact and the same on every run.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varlo::synth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Rounds to the nearest frame: 0.075 s at 11025 Hz is 826.875, so frame 827.
int64_t FrameAt(const Mix& mix, double seconds) { return static_cast<int64_t>(std::llround(seconds * mix.Rate())); }

// Sum of harmonics up to the mix's limit, so square and saw waves do not alias at 11025 Hz.
double ShapeSample(Shape shape, double phase, double frequency, int rate) {
  if (shape == Shape::Sine) return std::sin(phase);
  // Harmonic count is rate × 0.45 / frequency, held between 1 and 12, so no partial goes above 45%
  // of the rate. For example, 196 Hz at 11025 Hz gives 25, so 12 are used.
  const int harmonics = std::clamp(static_cast<int>(rate * 0.45 / frequency), 1, 12);
  double sum = 0;
  for (int h = 1; h <= harmonics; ++h) {
    switch (shape) {
      case Shape::Square:
        // Square: odd harmonics only, each at 1/h.
        if (h % 2) sum += std::sin(h * phase) / h;
        break;
      // Saw: every harmonic at 1/h, with the sign alternating.
      case Shape::Saw: sum += std::sin(h * phase) / h * (h % 2 ? 1 : -1); break;
      default:
        // Triangle, and any other shape, uses odd harmonics at 1/h² with alternating sign: h = 1
        // is +, h = 3 is −, h = 5 is +.
        if (h % 2) sum += std::sin(h * phase) / (h * h) * ((h / 2) % 2 ? -1 : 1);
        break;
    }
  }
  // The fixed scales bring the summed harmonics back to roughly unit level.
  return shape == Shape::Triangle ? sum * 0.81 : sum * 0.6;
}

}  // namespace

// Samples start at zero, so every generator adds into silence or into what earlier calls wrote.
Mix::Mix(int rate, int64_t frames, bool loops) : rate_(rate), loops_(loops), samples_(static_cast<size_t>(frames)) {}

void Mix::Add(int64_t frame, double value) {
  const int64_t size = Frames();
  // A looping mix wraps any frame, including negative ones: frame −1 of 100 becomes 99. A mix that
  // does not loop drops frames outside 0..size−1.
  if (loops_) frame = ((frame % size) + size) % size;
  if (frame >= 0 && frame < size) samples_[static_cast<size_t>(frame)] += value;
}

// Twelve notes per octave from A 440: Pitch(81) is 880 Hz.
double Pitch(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void Bell(Mix& mix, double start, double frequency, double amplitude, double decay, bool bright) {
  struct Partial { double ratio, level, life; };
  static constexpr Partial kWarm[] = {{1, 1, 1}, {2.0, 0.45, 0.6}, {3.01, 0.22, 0.4}, {4.17, 0.12, 0.25}};
  static constexpr Partial kBright[] = {{1, 1, 1}, {2.76, 0.5, 0.55}, {5.4, 0.28, 0.3}, {8.93, 0.15, 0.2}};
  const auto& partials = bright ? kBright : kWarm;
  const int64_t first = FrameAt(mix, start);
  // The bell is cut after six time constants of the fundamental, by which point it has fallen to
  // e⁻⁶ of its start.
  const int64_t length = static_cast<int64_t>(decay * 6 * mix.Rate());
  for (const Partial& p : partials) {
    const double f = frequency * p.ratio;
    // A partial above 45% of the rate is dropped; for example, the bright 8.93× partial of a 2200
    // Hz coin at 11025 Hz.
    if (f > mix.Rate() * 0.45) continue;
    for (int64_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / mix.Rate();
      // A 2 ms linear rise keeps the strike from clicking.
      const double attack = std::min(1.0, t / 0.002);
      mix.Add(first + i, amplitude * p.level * attack * std::exp(-t / (decay * p.life)) * std::sin(kTau * f * t));
    }
  }
}

void Tone(Mix& mix, double start, double length, double frequency, double amplitude, Shape shape, double attack,
          double release) {
  const int64_t first = FrameAt(mix, start);
  // The count covers the held length plus the release tail.
  const int64_t count = static_cast<int64_t>((length + release) * mix.Rate());
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / mix.Rate();
    double envelope = std::min(1.0, t / attack);
    // Past `length`, the envelope ramps linearly to zero over `release`.
    if (t > length) envelope *= std::max(0.0, 1.0 - (t - length) / release);
    mix.Add(first + i, amplitude * envelope * ShapeSample(shape, phase, frequency, mix.Rate()));
    // A slight vibrato that grows in as a held note sounds, as a player's breath would.
    const double vibrato = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.15);
    // Phase is accumulated rather than computed from t, so the vibrato changes pitch without
    // jumps; fmod keeps it small over long notes.
    phase = std::fmod(phase + kTau * frequency * vibrato / mix.Rate(), kTau);
  }
}

void Noise(Mix& mix, double start, double length, double amplitude, double smooth, double decay, uint32_t seed) {
  const int64_t first = FrameAt(mix, start);
  const int64_t count = static_cast<int64_t>(length * mix.Rate());
  // Each seed gives its own fixed noise sequence.
  uint32_t state = seed * 2654435761u + 1;
  double low = 0;
  for (int64_t i = 0; i < count; ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    // Maps the 32-bit state onto −1..1.
    const double white = static_cast<double>(state) / 4294967295.0 * 2 - 1;
    // A one-pole low-pass filter: smooth 0 passes white noise unchanged, while smooth 0.55 lets
    // only 45% of each step through.
    low += (1 - smooth) * (white - low);
    const double t = static_cast<double>(i) / mix.Rate();
    mix.Add(first + i, amplitude * low * std::exp(-t / decay));
  }
}

void Thump(Mix& mix, double start, double length, double from, double to, double amplitude) {
  const int64_t first = FrameAt(mix, start);
  const int64_t count = static_cast<int64_t>(length * mix.Rate());
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / mix.Rate();
    // Pitch glides from `from` toward `to` with a time constant of a quarter of the length; for
    // the reel stop, 150 to 52 Hz with a constant of 65 ms.
    const double f = to + (from - to) * std::exp(-t / (length * 0.25));
    // Phase is summed step by step because the frequency changes every frame.
    phase += kTau * f / mix.Rate();
    const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / (length * 0.3));
    mix.Add(first + i, amplitude * envelope * std::sin(phase));
  }
}

void FadeOut(Mix& mix, double seconds) {
  // The fade is never longer than the mix.
  const int64_t length = std::min(mix.Frames(), static_cast<int64_t>(seconds * mix.Rate()));
  for (int64_t i = 0; i < length; ++i) {
    const int64_t frame = mix.Frames() - length + i;
    // Gain runs from (L−1)/L down to 0 on the last frame. Adding sample × (gain − 1) leaves sample
    // × gain, done through Add because Samples() is read-only.
    const double gain = 1.0 - static_cast<double>(i + 1) / length;
    mix.Add(frame, mix.Samples()[static_cast<size_t>(frame)] * (gain - 1));
  }
}

void Normalise(Mix& mix, double peak) {
  double loudest = 0;
  for (double s : mix.Samples()) loudest = std::max(loudest, std::abs(s));
  // A silent mix is left as it is, which also avoids dividing by zero.
  if (loudest == 0) return;
  const double gain = peak / loudest;
  // Uses the same Add trick as FadeOut to scale every sample in place.
  for (int64_t i = 0; i < mix.Frames(); ++i) mix.Add(i, mix.Samples()[static_cast<size_t>(i)] * (gain - 1));
}

std::vector<std::byte> Pcm8(const Mix& mix) {
  std::vector<std::byte> out;
  out.reserve(mix.Samples().size());
  for (double s : mix.Samples()) {
    // 0 maps to 128, +1 to 255 and −1 to 1; anything beyond ±1 is clamped.
    out.push_back(static_cast<std::byte>(std::clamp(128 + static_cast<int>(std::lround(s * 127)), 0, 255)));
  }
  return out;
}

std::vector<std::byte> Pcm16(const std::vector<const Mix*>& channels) {
  std::vector<std::byte> out;
  // Expects at least one channel, with every channel at least as long as the first.
  const int64_t frames = channels.front()->Frames();
  for (int64_t i = 0; i < frames; ++i) {
    for (const Mix* channel : channels) {
      const double s = channel->Samples()[static_cast<size_t>(i)];
      // Going through int16_t gives the two's-complement bit pattern: −1 becomes 0xFFFF.
      const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::clamp<long>(std::lround(s * 32767), -32768, 32767)));
      // Low byte first.
      out.push_back(static_cast<std::byte>(v & 0xFF));
      out.push_back(static_cast<std::byte>(v >> 8));
    }
  }
  return out;
}

}  // namespace varlo::synth
