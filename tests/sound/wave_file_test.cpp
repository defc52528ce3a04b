// Reading wave images: the format, the sample bytes, the chunks to skip and the images to refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/wave_file.h"

namespace varlo {
namespace {

// Builds a RIFF image chunk by chunk, so each case says only what differs.
class ImageBuilder {
 public:
  // Writes the tag, then the body's unpadded length as four little-endian bytes, then the body,
  // then a zero pad byte when the length is odd. A 5-byte body therefore takes 4 + 4 + 5 + 1 = 14
  // bytes, and the next chunk starts on an even offset.
  ImageBuilder& Chunk(const std::string& tag, const std::vector<uint8_t>& body) {
    Append(tag);
    Le(static_cast<uint32_t>(body.size()), 4);
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    if (body.size() % 2) chunks_.push_back(0);
    return *this;
  }
  // The block align is channels × bits / 8, and the byte rate is rate × align; two 16-bit channels
  // at 44100 give align 4 and 176400. Extra appends zero bytes to make a format chunk longer than
  // the usual 16 bytes.
  ImageBuilder& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> body;
    // Writes the low byte first, for width bytes.
    auto put = [&body](uint32_t v, int width) {
      for (int i = 0; i < width; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The comma operator runs the calls left to right, so the fields land in this order.
    put(tag, 2), put(channels, 2), put(rate, 4), put(rate * align, 4), put(align, 2), put(bits, 2);
    body.resize(body.size() + extra, 0);
    return Chunk("fmt ", body);
  }
  // A fresh builder puts the RIFF header before the chunks and leaves this builder unchanged, so
  // Bytes can be called again with another form tag.
  std::vector<std::byte> Bytes(const std::string& form = "WAVE") const {
    ImageBuilder out;
    out.Append("RIFF");
    // The RIFF size counts the form tag and the chunks, but not its own tag and size field.
    out.Le(static_cast<uint32_t>(4 + chunks_.size()), 4);
    out.Append(form);
    out.chunks_.insert(out.chunks_.end(), chunks_.begin(), chunks_.end());
    std::vector<std::byte> bytes;
    for (uint8_t b : out.chunks_) bytes.push_back(std::byte{b});
    return bytes;
  }

 private:
  void Append(const std::string& text) { chunks_.insert(chunks_.end(), text.begin(), text.end()); }
  void Le(uint32_t v, int width) {
    for (int i = 0; i < width; ++i) chunks_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Holds only the chunks; Bytes adds the RIFF header.
  std::vector<uint8_t> chunks_;
};

// Six bytes, an even count, so the data chunk gets no pad; as 8-bit mono it is six frames.
const std::vector<uint8_t> kSamples = {128, 200, 56, 128, 255, 0};

TEST(ReadWave, PlainImageGivesItsFormatAndSamples) {
  const auto image = ImageBuilder().Format(1, 1, 11025, 8).Chunk("data", kSamples).Bytes();
  const auto wave = ReadWave(image);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format, (WaveFormat{1, 11025, 8, 1}));
  ASSERT_EQ(wave->pcm.size(), kSamples.size());
  // The data body starts after the 12-byte RIFF header, the 24-byte format chunk and the 8-byte
  // data header, at 44. Equal pointers show that pcm views the image's own bytes.
  EXPECT_EQ(wave->pcm.data(), image.data() + 44);
  EXPECT_EQ(wave->FrameCount(), 6);
}

TEST(ReadWave, SkipsUnknownChunksOfOddLengthAndALongFormatChunk) {
  // The chunks whose lengths are odd (5, 7 and 3) each carry a pad byte, and the format chunk has
  // 2 extra bytes, so the reader must use both the sizes and the pads to find each next chunk.
  const auto image = ImageBuilder()
                         .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
                         .Chunk("DISP", {1, 0, 0, 0, 'h', 'i', 0})
                         .Format(1, 2, 44100, 16, 2)
                         .Chunk("fact", {1, 2, 3})
                         .Chunk("data", {1, 2, 3, 4, 5, 6, 7, 8})
                         .Bytes();
  const auto wave = ReadWave(image);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format, (WaveFormat{2, 44100, 16, 4}));
  // With align 2 × 16 / 8 = 4, the 8 data bytes make 2 frames.
  EXPECT_EQ(wave->FrameCount(), 2);
  EXPECT_EQ(std::to_integer<int>(wave->pcm[0]), 1);
  EXPECT_EQ(std::to_integer<int>(wave->pcm[7]), 8);
  EXPECT_DOUBLE_EQ(wave->Seconds(), 2.0 / 44100);
}

TEST(ReadWave, TakesDataBeforeTheFormatAndAnOddLastChunkWithoutItsPad) {
  // The data chunk comes before the format chunk, so the reader cannot depend on seeing the format
  // first.
  auto image = ImageBuilder().Chunk("data", {1, 2, 3}).Format(1, 1, 11025, 8).Bytes();
  ASSERT_TRUE(ReadWave(image));
  EXPECT_EQ(ReadWave(image)->pcm.size(), 3u);
  image = ImageBuilder().Format(1, 1, 11025, 8).Chunk("data", {1, 2, 3}).Bytes();
  image.pop_back();  // the pad byte
  // Byte 4 is the low byte of the RIFF size; lowering it by one makes the size agree with the
  // image that lost its pad (40 becomes 39, with no borrow).
  image[4] = std::byte{static_cast<uint8_t>(std::to_integer<int>(image[4]) - 1)};
  ASSERT_TRUE(ReadWave(image));
  EXPECT_EQ(ReadWave(image)->pcm.size(), 3u);
}

TEST(ReadWave, DropsAHalfFrameAtTheEndOfTheData) {
  // With align 4, the 6 data bytes hold one whole frame, and the 2 bytes left over are dropped.
  const auto image = ImageBuilder().Format(1, 2, 22050, 16).Chunk("data", {1, 2, 3, 4, 5, 6}).Bytes();
  const auto wave = ReadWave(image);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->pcm.size(), 4u);
}

// The name becomes the test's name through the lambda at the end of the instantiation.
struct Refusal {
  const char* name;
  std::vector<std::byte> image;
};

class ReadWaveRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ReadWaveRefuses, AnImageItCannotPlay) { EXPECT_FALSE(ReadWave(GetParam().image)); }

// Cuts bytes off the end; in CutShort this removes 3 of the data chunk's 6 bytes while its size
// still claims 6.
std::vector<std::byte> Truncated(std::vector<std::byte> image, size_t drop) {
  image.resize(image.size() - drop);
  return image;
}

// The last chunk, empty, claims 4 GiB.
std::vector<std::byte> WithHugeLastChunk(std::vector<std::byte> image) {
  // The empty JUNK chunk has no pad, so the last four bytes of the image are its size field.
  for (size_t i = image.size() - 4; i < image.size(); ++i) image[i] = std::byte{0xff};
  return image;
}

// Each refused image differs from the plain one in a single respect: the form tag, the format tag,
// the bits, a chunk left out, a cut end, zero channels or rate, a hand-written format body, or a
// chunk size past the end.
INSTANTIATE_TEST_SUITE_P(
    Images, ReadWaveRefuses,
    testing::Values(
        Refusal{"Empty", {}},
        Refusal{"NotWave", ImageBuilder().Format(1, 1, 11025, 8).Chunk("data", kSamples).Bytes("AVI ")},
        Refusal{"Compressed", ImageBuilder().Format(2, 1, 11025, 4).Chunk("data", kSamples).Bytes()},
        Refusal{"TwentyFourBit", ImageBuilder().Format(1, 1, 11025, 24).Chunk("data", kSamples).Bytes()},
        Refusal{"NoFormat", ImageBuilder().Chunk("data", kSamples).Bytes()},
        Refusal{"NoData", ImageBuilder().Format(1, 1, 11025, 8).Bytes()},
        Refusal{"CutShort", Truncated(ImageBuilder().Format(1, 1, 11025, 8).Chunk("data", kSamples).Bytes(), 3)},
        Refusal{"NoChannels", ImageBuilder().Format(1, 0, 11025, 8).Chunk("data", kSamples).Bytes()},
        Refusal{"NoRate", ImageBuilder().Format(1, 1, 0, 8).Chunk("data", kSamples).Bytes()},
        Refusal{"FormatWithoutBits", ImageBuilder().Chunk("fmt ", {1, 0, 1, 0, 0x11, 0x2b, 0, 0, 0x11, 0x2b, 0, 0, 1, 0})
                                         .Chunk("data", kSamples).Bytes()},
        Refusal{"FrameOfTheWrongWidth", ImageBuilder().Chunk("fmt ", {1, 0, 2, 0, 0x44, 0xac, 0, 0, 0, 0, 0, 0, 3, 0, 16, 0})
                                            .Chunk("data", kSamples).Bytes()},
        Refusal{"ChunkLongerThanTheImage",
                WithHugeLastChunk(ImageBuilder().Format(1, 1, 11025, 8).Chunk("data", kSamples).Chunk("JUNK", {}).Bytes())}),
    [](const testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo
