// Converting waves into the output's one format: sample values, sides, pitch and length.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/output_samples.h"

namespace varlo {
namespace {

// A wave over bytes the test holds, as ReadWave would give it.
struct HeldWave {
  std::vector<std::byte> bytes;
  Wave wave;

  HeldWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int>& samples) {
    for (int s : samples) {
      if (bits == 8) {
        bytes.push_back(std::byte(static_cast<uint8_t>(s)));
      } else {
        bytes.push_back(std::byte(static_cast<uint8_t>(s & 0xff)));
        bytes.push_back(std::byte(static_cast<uint8_t>((s >> 8) & 0xff)));
      }
    }
    wave = {{channels, rate, bits, static_cast<uint16_t>(channels * bits / 8)}, bytes};
  }
};

TEST(OutputSamples, EightBitMonoIsCentredScaledAndFedToBothSides) {
  const HeldWave held(1, 44100, 8, {128, 255, 0, 129});
  EXPECT_EQ(OutputSamples(held.wave), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 256, 256}));
}

TEST(OutputSamples, SixteenBitStereoKeepsItsSidesApart) {
  const HeldWave held(2, 44100, 16, {1000, -1000, -32768, 32767});
  EXPECT_EQ(OutputSamples(held.wave), (std::vector<int16_t>{1000, -1000, -32768, 32767}));
}

TEST(OutputSamples, MoreThanTwoChannelsGiveTheFirstTwo) {
  const HeldWave held(3, 44100, 16, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(OutputSamples(held.wave), (std::vector<int16_t>{1, 2, 4, 5}));
}

TEST(OutputSamples, SlowerRatesAreInterpolatedBetweenTheirSamples) {
  const HeldWave held(1, 11025, 16, {0, 400});
  // Four output frames to each input frame; the last frame holds its value.
  EXPECT_EQ(OutputSamples(held.wave), (std::vector<int16_t>{0, 0, 100, 100, 200, 200, 300, 300,
                                                            400, 400, 400, 400, 400, 400, 400, 400}));
}

TEST(OutputSamples, NothingForAnEmptyOrUnplayableWave) {
  EXPECT_TRUE(OutputSamples(Wave{}).empty());
  EXPECT_TRUE(OutputSamples(HeldWave(1, 11025, 8, {}).wave).empty());
  HeldWave odd(1, 11025, 8, {1, 2, 3});
  odd.wave.format.bitsPerSample = 24;
  EXPECT_TRUE(OutputSamples(odd.wave).empty());
  odd.wave.format = {2, 11025, 8, 1};  // a frame too narrow for its channels
  EXPECT_TRUE(OutputSamples(odd.wave).empty());
}

TEST(OutputSamples, RefusesAWaveThatWouldOutlastTheLongestSound) {
  // One frame a second: 300 frames are five minutes, 301 are past the limit.
  EXPECT_EQ(OutputSamples(HeldWave(1, 1, 8, std::vector<int>(300, 128)).wave).size(),
            static_cast<size_t>(kLongestOutputFrames * kOutputChannels));
  EXPECT_TRUE(OutputSamples(HeldWave(1, 1, 8, std::vector<int>(301, 128)).wave).empty());
}

struct Tone {
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
};

class OutputSamplesTone : public testing::TestWithParam<Tone> {};

// A second of a 441 Hz tone: the output lasts a second and crosses zero 882 times.
TEST_P(OutputSamplesTone, KeepsPitchAndLength) {
  const Tone tone = GetParam();
  std::vector<int> samples;
  const uint32_t frames = tone.rate;
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = std::sin(2 * std::numbers::pi * 441.0 * (i + 0.5) / tone.rate);
    const int level = tone.bits == 8 ? 128 + static_cast<int>(std::lround(value * 100)) : static_cast<int>(value * 20000);
    for (int c = 0; c < tone.channels; ++c) samples.push_back(level);
  }
  const auto out = OutputSamples(HeldWave(tone.channels, tone.rate, tone.bits, samples).wave);
  ASSERT_EQ(out.size(), static_cast<size_t>(kOutputRate * kOutputChannels));
  int crossings = 0;
  for (size_t i = kOutputChannels; i < out.size(); i += kOutputChannels)
    if ((out[i - kOutputChannels] < 0) != (out[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings, 882, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, OutputSamplesTone,
                         testing::Values(Tone{1, 11025, 8}, Tone{1, 22050, 16}, Tone{2, 44100, 16}, Tone{1, 44100, 8},
                                         Tone{2, 8000, 8}, Tone{1, 48000, 16}),
                         [](const testing::TestParamInfo<Tone>& row) {
                           return std::to_string(row.param.channels) + "ch" + std::to_string(row.param.rate) + "Hz" +
                                  std::to_string(row.param.bits) + "bit";
                         });

// A sound is converted as it plays, a piece at a time from wherever the output has got to: the
// pieces laid end to end must be the whole conversion, sample for sample, whatever their length,
// across the interpolation's steps between input frames and up to the last frame.
struct Pieces {
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  int64_t piece;  // frames a piece
};

class OutputSamplesInPieces : public testing::TestWithParam<Pieces> {};

TEST_P(OutputSamplesInPieces, LaidEndToEndAreTheWholeConversion) {
  const Pieces row = GetParam();
  std::vector<int> samples;
  for (uint32_t i = 0; i < row.rate / 7 * row.channels; ++i)
    samples.push_back(row.bits == 8 ? static_cast<int>((i * 37 + i / 3) % 256) : static_cast<int>((i * 7919) % 65536) - 32768);
  const HeldWave held(row.channels, row.rate, row.bits, samples);
  const auto whole = OutputSamples(held.wave);
  ASSERT_FALSE(whole.empty());
  ASSERT_EQ(OutputFrames(held.wave) * kOutputChannels, static_cast<int64_t>(whole.size()));

  std::vector<int16_t> laid;
  std::vector<int16_t> piece(static_cast<size_t>(row.piece * kOutputChannels), 12345);
  for (int64_t first = 0;;) {
    const int64_t frames = OutputSamplesAt(held.wave, first, piece);
    if (frames == 0) break;
    ASSERT_LE(frames, row.piece);
    laid.insert(laid.end(), piece.begin(), piece.begin() + frames * kOutputChannels);
    first += frames;
  }
  EXPECT_EQ(laid, whole);
}

INSTANTIATE_TEST_SUITE_P(Formats, OutputSamplesInPieces,
                         testing::Values(Pieces{1, 11025, 8, 1}, Pieces{1, 11025, 8, 881}, Pieces{1, 22050, 16, 4096},
                                         Pieces{2, 44100, 16, 3}, Pieces{2, 8000, 8, 1000}, Pieces{1, 48000, 16, 777}),
                         [](const testing::TestParamInfo<Pieces>& row) {
                           return std::to_string(row.param.channels) + "ch" + std::to_string(row.param.rate) + "Hz" +
                                  std::to_string(row.param.bits) + "bitBy" + std::to_string(row.param.piece);
                         });

TEST(OutputSamplesAt, WritesNothingOutsideTheSoundOrForAPartFrame) {
  const HeldWave held(1, 44100, 16, {100, 200, 300});
  std::vector<int16_t> out(5, 7);  // two whole frames and half of a third
  EXPECT_EQ(OutputSamplesAt(held.wave, 1, out), 2);
  EXPECT_EQ(out, (std::vector<int16_t>{200, 200, 300, 300, 7}));
  EXPECT_EQ(OutputSamplesAt(held.wave, 3, out), 0);
  EXPECT_EQ(OutputSamplesAt(held.wave, -1, out), 0);
  EXPECT_EQ(OutputSamplesAt(Wave{}, 0, out), 0);
}

}  // namespace
}  // namespace varlo
