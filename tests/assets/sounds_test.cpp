// The sounds are real MP3 data of the right lengths.
#include <gtest/gtest.h>

#include <string>

#include "tests/assets/asset_paths.h"
#include "tests/assets/png_reader.h"

namespace assets_test {
namespace {

// ok is set only once the walk has reached the exact end of the data. After an early stop, frames
// and seconds still hold what was counted up to there.
struct Mp3Scan {
  bool ok = false;
  int frames = 0;
  double seconds = 0;
};

// Walks MPEG audio frames from the start (after an ID3v2 tag, if any).
Mp3Scan scanMp3(const std::vector<std::uint8_t>& b) {
  // Kilobits per second by header index, with MPEG-1 in the first row and both lower versions
  // sharing the second. The zeros at index 0 and 15 are never used, because the scan stops at
  // those indices.
  static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
  static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  Mp3Scan scan;
  std::size_t pos = 0;
  // The tag size is stored in four bytes of seven bits each and leaves out the 10-byte tag header.
  // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is looked for at 267.
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) return scan;  // lost sync: not MP3 all the way
    const int version = (b[pos + 1] >> 3) & 3;                       // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    const int layer = (b[pos + 1] >> 1) & 3;                         // 1 = layer III
    const int bitrateIndex = b[pos + 2] >> 4, rateIndex = (b[pos + 2] >> 2) & 3, padding = (b[pos + 2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return scan;
    const bool mpeg1 = version == 3;
    const int rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    const int samples = mpeg1 ? 1152 : 576;
    // At 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    // The integer division must round down, or the next header would be missed.
    const int length = samples / 8 * bitrate / rate + padding;
    if (length < 4) return scan;
    ++scan.frames;
    scan.seconds += static_cast<double>(samples) / rate;
    pos += length;
  }
  // A cut-off last frame carries pos beyond the end, and leftover bytes keep it short of the end,
  // so only equality will do.
  scan.ok = scan.frames > 0 && pos == b.size();
  return scan;
}

TEST(Sounds, AllAreMp3OfTheirLengths) {
  struct Case {
    const char* file;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"sounds/beep.mp3", 0.01, 0.5},
      {"sounds/voxaviceSound x1.mp3", 1.0, 4.0},
      {"sounds/voxaviceSound x3.mp3", 4.0, 8.0},
      {"sounds/voxaviceSound x6.mp3", 10.0, 14.0},  // the boot cuts it after 10 s
      {"sounds/voxavolveSong.mp3", 17.5, 18.5},  // under the evolution scene's 18.3 s
  };
  for (const Case& c : cases) {
    const auto bytes = readFile(assetPath(c.file));
    // A missing file also reads as empty, so this names it before the scan runs.
    ASSERT_FALSE(bytes.empty()) << c.file;
    const Mp3Scan scan = scanMp3(bytes);
    EXPECT_TRUE(scan.ok) << c.file << ": not a clean run of MPEG audio frames";
    EXPECT_GE(scan.seconds, c.minSeconds) << c.file;
    EXPECT_LE(scan.seconds, c.maxSeconds) << c.file;
  }
}

// Empty input never enters the loop and fails for having no frames, while the RIFF bytes fail at
// the first sync check.
TEST(Sounds, TheScannerRejectsWhatIsNotMp3) {
  EXPECT_FALSE(scanMp3({}).ok);
  EXPECT_FALSE(scanMp3({'R', 'I', 'F', 'F', 0, 0, 0, 0}).ok);
  auto bytes = readFile(assetPath("sounds/beep.mp3"));
  ASSERT_GT(bytes.size(), 100u);
  // The last frame's header survives the cut and is still counted, so the walk ends 7 bytes past
  // the data and only the end check can reject it.
  bytes.resize(bytes.size() - 7);  // a cut-off last frame
  EXPECT_FALSE(scanMp3(bytes).ok);
}

}  // namespace
}  // namespace assets_test
