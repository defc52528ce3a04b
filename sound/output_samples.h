// The one sample format the machine's sound output takes, and the conversion of a wave into it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/wave_file.h"

namespace varlo {

inline constexpr uint32_t kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
// Five minutes: no sound of the machine comes near, and a bogus rate cannot swell one without bound.
inline constexpr int64_t kLongestOutputFrames = int64_t{kOutputRate} * 300;

// Interleaved 16-bit left/right frames at kOutputRate, converted with linear interpolation so
// the sound keeps its pitch and length. A mono wave feeds both sides; channels past the second
// are left out. Empty for a wave with nothing to play, a format no reader gives, or one that
// would last longer than kLongestOutputFrames.
std::vector<int16_t> OutputSamples(const Wave& wave);

// The length of OutputSamples(wave) in frames, without converting anything.
int64_t OutputFrames(const Wave& wave);

// Frames [first, first + n) of OutputSamples(wave), n the whole frames `out` holds, written into
// `out` as OutputSamples gives them, so a sound converted piece by piece as it plays is the same,
// sample for sample, as the sound converted whole. Returns the frames written: fewer at the end.
int64_t OutputSamplesAt(const Wave& wave, int64_t first, std::span<int16_t> out);

}  // namespace varlo
