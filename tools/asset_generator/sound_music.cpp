// Music in a major key over I-IV-V changes: square-wave lead, triangle bass, bells on top.
#include "sound_music.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "sound_synth.h"

namespace varlo::synth {
namespace {

void Chord(Mix& mix, double start, double length, std::initializer_list<int> notes, double amplitude, Shape shape,
           double release) {
  // Every note starts at the same time with the same length and a fixed 0.01 attack; only the
  // release comes from the caller.
  for (int note : notes) Tone(mix, start, length, Pitch(note), amplitude, shape, 0.01, release);
}

// One bar's chord: its root above the key and whether its third is minor.
struct Bar {
  int root;   // semitones above the key
  bool minor;
};

// Coins dropping now and then behind the music, from a fixed seed.
void Coins(Mix& mix, double from, double to, double step, uint32_t seed) {
  for (double t = from; t < to; t += step) {
    // A linear congruential step. Unsigned arithmetic wraps modulo 2^32, and seed is a local copy,
    // so the caller's value is unchanged.
    seed = seed * 1664525u + 1013904223u;
    // A top byte under 90 rings a coin on about 35% of steps (90 of 256), and bits 12 to 19 pick a
    // value from 2800 to 4200.
    if ((seed >> 24) < 90) Bell(mix, t, 2800 + 1400 * static_cast<double>((seed >> 12) & 0xFF) / 255.0, 0.1, 0.03, true);
  }
}

void CelebrationBar(Mix& mix, double start, double beat, int key, int barInPhrase) {
  static constexpr std::array<std::array<int, 4>, 4> kTunes = {{{0, 4, 7, 12}, {12, 9, 5, 9}, {11, 7, 2, 7}, {12, 12, 16, 19}}};
  static constexpr std::array<Bar, 4> kChanges = {{{0, false}, {5, false}, {7, false}, {0, false}}};
  // barInPhrase must be 0 to 3, since it indexes both tables.
  const Bar change = kChanges[static_cast<size_t>(barInPhrase)];
  const auto& tune = kTunes[static_cast<size_t>(barInPhrase)];
  for (int i = 0; i < 4; ++i) {
    // The phrase's last bar holds its first note for 1.8 beats and skips everything on the second
    // beat: lead, bass and bells.
    const bool held = barInPhrase == 3 && i == 0;
    if (barInPhrase == 3 && i == 1) continue;
    Tone(mix, start + i * beat, beat * (held ? 1.8 : 0.85), Pitch(key + 12 + tune[static_cast<size_t>(i)]), 0.2,
         Shape::Square, 0.006, 0.05);
    // The bass alternates root and fifth an octave below the key.
    const int bass = key - 12 + change.root + (i % 2 ? 7 : 0);
    Tone(mix, start + i * beat, beat * 0.7, Pitch(bass), 0.32, Shape::Triangle, 0.005, 0.04);
    for (int half = 0; half < 2; ++half) {
      const int tones[] = {0, 4, 7, 12};
      // Eighth-note bells walk the chord 0, 4, 7, 12 two octaves up: beats 0 and 2 ring 0 and 4,
      // and beats 1 and 3 ring 7 and 12.
      Bell(mix, start + (i + 0.5 * half) * beat, Pitch(key + 24 + change.root + tones[(i * 2 + half) % 4]), 0.1, 0.07);
    }
  }
}

}  // namespace

std::vector<std::byte> Celebration(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  // 140 beats a minute, about 0.43 s a beat.
  const double beat = 60.0 / 140;
  const int keys[] = {60, 62, 64};  // up a tone every phrase, so the party keeps rising
  for (int phrase = 0; phrase < 3; ++phrase) {
    // Each phrase is 16 beats, so bar 2 of phrase 1 starts at beat 24; the three phrases end at
    // beat 48, about 20.6 s.
    for (int bar = 0; bar < 4; ++bar) CelebrationBar(mix, (phrase * 16 + bar * 4) * beat, beat, keys[phrase], bar);
  }
  const double end = 48 * beat;
  Chord(mix, end, 1.5, {64, 68, 71, 76}, 0.14, Shape::Square, 0.6);
  Tone(mix, end, 1.5, Pitch(40), 0.35, Shape::Triangle, 0.01, 0.6);
  // Six bells 0.07 s apart climb 76, 80, 84, then the same notes an octave up.
  for (int i = 0; i < 6; ++i) Bell(mix, end + i * 0.07, Pitch(76 + 4 * (i % 3) + 12 * (i / 3)), 0.2, 0.15, true);
  Coins(mix, 0.1, end, beat / 2, 99);
  // Fading and normalising run after all notes are mixed and before conversion to 8-bit samples.
  FadeOut(mix, 0.3);
  Normalise(mix, 0.92);
  return Pcm8(mix);
}

std::vector<std::byte> Fanfare(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames);
  const int run[] = {60, 64, 67, 72, 76, 79, 84, 88, 91, 96, 91, 88, 91, 96};
  // Fourteen run notes 0.1 s apart, each a bell with a short square note an octave lower.
  for (int i = 0; i < 14; ++i) {
    Bell(mix, i * 0.1, Pitch(run[i]), 0.3, 0.09, true);
    Tone(mix, i * 0.1, 0.08, Pitch(run[i] - 12), 0.12, Shape::Square, 0.004, 0.02);
  }
  Chord(mix, 1.5, 0.28, {60, 64, 67, 72}, 0.14, Shape::Saw, 0.06);
  Chord(mix, 1.9, 0.28, {65, 69, 72, 77}, 0.14, Shape::Saw, 0.06);
  Chord(mix, 2.3, 0.28, {67, 71, 74, 79}, 0.14, Shape::Saw, 0.06);
  Chord(mix, 2.7, 1.6, {72, 76, 79, 84}, 0.14, Shape::Saw, 0.8);
  // The bass is 36 under the outer chords and 41 under the 1.9 and 2.3 chords; the last bass note
  // holds 1.6 s like its chord.
  for (double t : {1.5, 1.9, 2.3, 2.7}) Tone(mix, t, t < 2.7 ? 0.3 : 1.6, Pitch(36 + (t > 1.8 && t < 2.6 ? 5 : 0)), 0.3, Shape::Triangle, 0.005, 0.5);
  Coins(mix, 2.8, 4.9, 0.06, 7);
  FadeOut(mix, 0.3);
  Normalise(mix, 0.92);
  return Pcm8(mix);
}

std::vector<std::byte> FreeSpinLoop(const SoundAsset& sound) {
  Mix mix(static_cast<int>(sound.format.sampleRate), sound.frames, true);
  // The beat is the buffer length over 32, so eight bars of four beats fill the buffer exactly and
  // its length sets the tempo.
  const double beat = mix.Seconds() / 32;
  const int key = 65;
  static constexpr std::array<Bar, 4> kChanges = {{{0, false}, {9, true}, {5, false}, {7, false}}};
  for (int bar = 0; bar < 8; ++bar) {
    const Bar change = kChanges[static_cast<size_t>(bar % 4)];
    const int third = change.minor ? 3 : 4;
    // Bars 4 to 7 add 6 semitones, half the lift, to the last two eighths of the tune and to the
    // bar's bell.
    const int lift = bar >= 4 ? 12 : 0;
    const std::array<int, 8> tune = {12, 7, 12 + third, 7, 19, 12 + third, 12, 7};
    const double start = bar * 4 * beat;
    for (int e = 0; e < 8; ++e) {
      const int note = key + change.root + tune[static_cast<size_t>(e)] + (e >= 6 ? lift / 2 : 0);
      Tone(mix, start + e * beat / 2, beat * 0.4, Pitch(note), 0.16, Shape::Square, 0.004, 0.04);
      // A short noise burst on every off-eighth; each burst's seed comes from bar and step, so the
      // loop renders the same every time.
      Noise(mix, start + (e + 0.5) * beat / 2, 0.03, e % 2 ? 0.06 : 0.03, 0.0, 0.008, static_cast<uint32_t>(bar * 8 + e));
    }
    for (int b = 0; b < 4; ++b) {
      const int bass = key - 24 + change.root + (b % 2 ? 12 : 0);
      Tone(mix, start + b * beat, beat * 0.6, Pitch(bass), 0.4, Shape::Triangle, 0.004, 0.05);
    }
    Bell(mix, start, Pitch(key + 24 + change.root + lift / 2), 0.14, 0.18, true);
  }
  // Unlike the one-shot pieces, no fade is applied here.
  Normalise(mix, 0.9);
  return Pcm8(mix);
}

}  // namespace varlo::synth
