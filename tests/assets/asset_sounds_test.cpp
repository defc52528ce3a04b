// The eleven shipped sounds as the machine's sound player will read them from the resources:
// format, length, byte size, chunk layout, clean endings and the free-spin loop's seam.
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "asset_compare.h"
#include "sound/wave_file.h"

namespace {

// Reads one shipped sound from the Qt resources by its number. A missing or unreadable resource
// gives an empty array, so the size comparison in table fails first instead of the reader being
// handed nothing.
QByteArray SoundImage(int number) {
  QFile file(QString(":/sounds/sound%1.wav").arg(number));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Views the array's bytes without copying them, so the span is only usable while `image` is alive;
// every caller keeps its QByteArray in scope while it uses the wave read from it.
std::span<const std::byte> Bytes(const QByteArray& image) {
  return std::as_bytes(std::span(image.constData(), static_cast<size_t>(image.size())));
}

// Every sample of every channel, scaled to -1..1.
std::vector<double> Samples(const varlo::Wave& wave) {
  // Channels stay interleaved. Eight-bit data is unsigned around 128, so byte 0 gives -1.0 and 255
  // gives 0.992. Sixteen-bit data is signed little-endian, so bytes 0x00 0x80 give -32768, which
  // is -1.0.
  std::vector<double> out;
  const auto* bytes = reinterpret_cast<const uint8_t*>(wave.pcm.data());
  if (wave.format.bitsPerSample == 8) {
    for (size_t i = 0; i < wave.pcm.size(); ++i) out.push_back((bytes[i] - 128) / 128.0);
  } else {
    // The `i + 1` bound drops a lone trailing byte rather than reading past the data.
    for (size_t i = 0; i + 1 < wave.pcm.size(); i += 2) {
      out.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)) / 32768.0);
    }
  }
  return out;
}

// The chunk tags in file order with their sizes, read independently of the player's reader.
QList<QPair<QByteArray, quint32>> Chunks(const QByteArray& image) {
  // Starts at 12 to step over the RIFF tag, its size and the WAVE form type. Each chunk then has a
  // four-byte tag and a four-byte little-endian size. An odd size is followed by one pad byte, so
  // a size of 3 moves `at` on by 12. The loop stops once fewer than 8 bytes are left.
  QList<QPair<QByteArray, quint32>> chunks;
  for (qsizetype at = 12; at + 8 <= image.size();) {
    quint32 size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<quint32>(static_cast<uint8_t>(image[at + 4 + i])) << (8 * i);
    chunks.append({image.mid(at, 4), size});
    at += 8 + size + (size & 1);
  }
  return chunks;
}

}  // namespace

class AssetSoundsTest : public QObject {
  Q_OBJECT

 private slots:
  void table_data();
  void table();
  void endsWithoutAClick_data() { table_data(); }
  void endsWithoutAClick();
  void freeSpinMusicLoopsWithoutASeam();
  void samplesAreComparedWithinOneLevel_data();
  void samplesAreComparedWithinOneLevel();
};

void AssetSoundsTest::table_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("bits");
  QTest::addColumn<double>("seconds");
  QTest::addColumn<int>("bytes");
  QTest::addColumn<QByteArray>("note");
  // `note` is the tag expected as the first chunk after the header; an empty note means the first
  // chunk is not checked. `formatBytes` is the size of the fmt chunk: 16, or 18 for 107, whose
  // format carries the extension size field.
  QTest::addColumn<int>("formatBytes");
  QTest::newRow("101 small win") << 101 << 1 << 11025 << 8 << 0.30 << 3348 << QByteArray() << 16;
  QTest::newRow("102 medium win") << 102 << 1 << 11025 << 8 << 0.53 << 5872 << QByteArray() << 16;
  QTest::newRow("103 unused") << 103 << 1 << 11025 << 8 << 2.03 << 23160 << QByteArray("LIST") << 16;
  QTest::newRow("104 unused") << 104 << 1 << 11025 << 8 << 2.22 << 25280 << QByteArray("LIST") << 16;
  QTest::newRow("105 big win") << 105 << 1 << 11025 << 8 << 22.83 << 251756 << QByteArray() << 16;
  QTest::newRow("106 click") << 106 << 1 << 22050 << 16 << 0.06 << 4512 << QByteArray("DISP") << 16;
  QTest::newRow("107 reel stop") << 107 << 2 << 44100 << 16 << 0.28 << 49540 << QByteArray("LIST") << 18;
  QTest::newRow("108 free spins") << 108 << 1 << 44100 << 8 << 17.00 << 749900 << QByteArray() << 16;
  QTest::newRow("109 refusal") << 109 << 1 << 11025 << 8 << 0.35 << 3884 << QByteArray() << 16;
  QTest::newRow("110 colour lost") << 110 << 1 << 11025 << 8 << 0.51 << 5668 << QByteArray() << 16;
  QTest::newRow("111 large win") << 111 << 1 << 11025 << 8 << 5.30 << 58448 << QByteArray() << 16;
}

void AssetSoundsTest::table() {
  QFETCH(int, number);
  QFETCH(int, channels);
  QFETCH(int, rate);
  QFETCH(int, bits);
  QFETCH(double, seconds);
  QFETCH(int, bytes);
  QFETCH(QByteArray, note);
  QFETCH(int, formatBytes);
  const QByteArray image = SoundImage(number);
  // The byte size is compared before parsing, so a missing resource is reported here.
  QCOMPARE(image.size(), bytes);
  const auto wave = varlo::ReadWave(Bytes(image));
  QVERIFY(wave);
  QCOMPARE(wave->format.channels, channels);
  QCOMPARE(wave->format.sampleRate, static_cast<uint32_t>(rate));
  QCOMPARE(wave->format.bitsPerSample, bits);
  // The table gives lengths to the hundredth of a second, so 10 ms of slack is allowed either way.
  QVERIFY2(std::abs(wave->Seconds() - seconds) <= 0.010, qPrintable(QString::number(wave->Seconds())));

  const auto chunks = Chunks(image);
  const auto format = std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.first == "fmt "; });
  QVERIFY(format != chunks.end());
  QCOMPARE(format->second, static_cast<quint32>(formatBytes));
  // Only the rows with a note check that this chunk comes before everything else, fmt included.
  if (!note.isEmpty()) QCOMPARE(chunks.front().first, note);

  const auto samples = Samples(*wave);
  const double peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                 [](double a, double b) { return std::abs(a) < std::abs(b); }));
  // The loudest value, positive or negative, must pass half of full scale.
  QVERIFY2(peak > 0.5, "the sound is too quiet to hear over the machine");
}

void AssetSoundsTest::endsWithoutAClick() {
  QFETCH(int, number);
  QFETCH(int, rate);
  if (number == 108) QSKIP("the free-spin music loops instead of ending");
  const QByteArray image = SoundImage(number);
  const auto wave = varlo::ReadWave(Bytes(image));
  QVERIFY(wave);
  const auto samples = Samples(*wave);
  // `rate / 200` samples per channel is 5 ms. For 101 that is 11025 / 200 = 55 values; for 107 it
  // is 220 frames times 2 channels, which is 440 interleaved values.
  const size_t tail = static_cast<size_t>(rate / 200) * wave->format.channels;  // the last 5 ms
  for (size_t i = samples.size() - tail; i < samples.size(); ++i) {
    // 0.03 of full scale is under 4 levels of an 8-bit sample.
    QVERIFY2(std::abs(samples[i]) < 0.03, qPrintable(QString("sample %1 is %2").arg(i).arg(samples[i])));
  }
}

void AssetSoundsTest::freeSpinMusicLoopsWithoutASeam() {
  const QByteArray image = SoundImage(108);
  const auto wave = varlo::ReadWave(Bytes(image));
  QVERIFY(wave);
  const auto samples = Samples(*wave);
  std::vector<double> steps;
  for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
  // Partially sorts so that the element at the 99 % index is the one a full sort would put there;
  // with 1000 steps that is index 990. The loop's seam is held to this percentile rather than to
  // the maximum.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const double usualStep = steps[steps.size() * 99 / 100];
  // The jump the player makes when it wraps from the last sample back to the first.
  const double seam = std::abs(samples.front() - samples.back());
  QVERIFY2(seam <= usualStep, qPrintable(QString("seam %1, usual step %2").arg(seam).arg(usualStep)));
}

void AssetSoundsTest::samplesAreComparedWithinOneLevel_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("gap");  // -1: the images do not compare at all
  QTest::newRow("8-bit, one level") << 101 << 1 << 1;
  QTest::newRow("8-bit, two levels") << 101 << 2 << 2;
  QTest::newRow("16-bit stereo, one level") << 107 << 1 << 1;
  QTest::newRow("16-bit stereo, two levels") << 107 << 2 << 2;
  QTest::newRow("a changed name") << 107 << 0 << -1;
}

void AssetSoundsTest::samplesAreComparedWithinOneLevel() {
  QFETCH(int, number);
  QFETCH(int, step);
  QFETCH(int, gap);
  const QByteArray image = SoundImage(number);
  const auto wave = varlo::ReadWave(Bytes(image));
  QVERIFY(wave);
  // Moves the low byte of a sample in the middle (the same byte for 8 and 16 bits), or, with
  // no step, a byte of the name chunk that stands before the samples.
  QByteArray changed = image;
  // Treats the wave's samples as lying inside `image`, so the pointer difference is their byte
  // offset in the file.
  const qsizetype pcmAt = reinterpret_cast<const char*>(wave->pcm.data()) - image.constData();
  // Division binds before `&`, so half the data size is rounded down to a multiple of 4. For
  // example, 4502 / 2 = 2251 becomes 2248. That is a frame start for 16-bit stereo, so the byte is
  // the low byte of a left sample.
  const qsizetype middle = static_cast<qsizetype>(wave->pcm.size()) / 2 & ~qsizetype{3};
  // Adding 8 skips the INAM tag and its size, landing on the first byte of the name text.
  const qsizetype at = step ? pcmAt + middle : image.indexOf("INAM") + 8;
  const auto low = static_cast<uint8_t>(changed[at]);
  // Adds below 128 and subtracts from 128 up, so the byte never wraps and moves by exactly `step`
  // levels with no carry into a neighbour. With no step, only the lowest bit of a name character
  // flips.
  changed[at] = static_cast<char>(step == 0 ? low ^ 1 : low < 128 ? low + step : low - step);
  const auto measured = varlo::assets::LargestSampleGap(Bytes(image), Bytes(changed));
  // A comparison that gives no answer is read as -1.
  QCOMPARE(measured.value_or(-1), gap);
}

QTEST_GUILESS_MAIN(AssetSoundsTest)
#include "asset_sounds_test.moc"
