/*
 * Turns the bytes of an 8-bit RGBA PNG into a Picture whose pixels tests can probe. loadPng reads
 * a file and hands its bytes to decodePng, which walks the chunks, joins the compressed image
 * data, inflates it with zlib and undoes the row filters. pngSize takes a shorter way and looks
 * only at the fixed header position, without checksums or pixel data. Failure comes back as
 * nullopt, and the decoder also gives a reason if the caller passes a string.
 */
#include "tests/assets/png_reader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assets_test {
namespace {

// PNG numbers are big-endian. Each byte is widened to unsigned before its shift, so a first byte
// of 0x80 or more cannot run into the sign bit of an int.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Picks the neighbour closest to a + b - c. Ties go to a, then b, and the order must stay, since
// the encoder used the same one. With a=10, b=20, c=12 the estimate is 18, the distances are 8, 2
// and 6, and b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

// A file that cannot be opened yields an empty vector, which decodePng then reports as a missing
// signature.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::pair<int, int>> pngSize(const std::string& path) {
  const auto bytes = readFile(path);
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return std::pair{static_cast<int>(be32(bytes.data() + 16)), static_cast<int>(be32(bytes.data() + 20))};
}

std::optional<Picture> decodePng(const std::vector<std::uint8_t>& bytes, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<Picture> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail("no PNG signature");
  Picture pic;
  std::vector<std::uint8_t> packed;
  bool sawEnd = false;
  for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
    const std::uint32_t len = be32(bytes.data() + pos);
    // The 12 bytes are length, type and checksum. Checking them with the data here keeps the reads
    // below within the buffer.
    if (pos + 12 + len > bytes.size()) return fail("truncated chunk");
    const std::string type(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4);
    const std::uint8_t* data = bytes.data() + pos + 8;
    // The checksum covers the type and the data but not the length field, hence the start at pos +
    // 4 and the size len + 4.
    const uLong crc = crc32(crc32(0, Z_NULL, 0), bytes.data() + pos + 4, len + 4);
    if (crc != be32(data + len)) return fail("bad chunk checksum");
    if (type == "IHDR") {
      if (len != 13) return fail("bad header");
      pic.width = static_cast<int>(be32(data));
      pic.height = static_cast<int>(be32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) return fail("not 8-bit RGBA without interlace");
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so the pieces are joined before
      // inflating.
      packed.insert(packed.end(), data, data + len);
    } else if (type == "IEND") {
      sawEnd = true;
      break;
    }
    pos += 12 + len;
  }
  if (!sawEnd || pic.width <= 0 || pic.height <= 0) return fail("incomplete file");
  const std::size_t stride = static_cast<std::size_t>(pic.width) * 4;
  // Each row is preceded by one filter byte: a 2 by 3 picture needs (8 + 1) * 3 = 27 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * pic.height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return fail("bad image data");
  pic.rgba.resize(stride * pic.height);
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t filter = raw[(stride + 1) * y];
    const std::uint8_t* in = raw.data() + (stride + 1) * y + 1;
    std::uint8_t* out = pic.rgba.data() + stride * y;
    const std::uint8_t* prev = y > 0 ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // Filters refer to bytes already restored, so the neighbours come from the output: a is the
      // same channel one pixel left, b above, c above left. Outside the picture they count as 0.
      const int a = i >= 4 ? out[i - 4] : 0, b = prev ? prev[i] : 0, c = (prev && i >= 4) ? prev[i - 4] : 0;
      int v = in[i];
      switch (filter) {
        case 0:
          break;
        case 1:
          v += a;
          break;
        case 2:
          v += b;
          break;
        case 3:
          v += (a + b) / 2;
          break;
        case 4:
          v += paeth(a, b, c);
          break;
        default:
          return fail("unknown row filter");
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 is stored as 4.
      out[i] = static_cast<std::uint8_t>(v);
    }
  }
  return pic;
}

std::optional<Picture> loadPng(const std::string& path, std::string* why) { return decodePng(readFile(path), why); }

}  // namespace assets_test
