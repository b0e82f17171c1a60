/*
 * Turns RGBA pixels into the bytes of a PNG and, if asked, puts them on disk. Rows are filtered
 * one by one, deflated together as a single zlib stream, and wrapped in chunks after the
 * signature. The file writer runs the encoder first and opens the file only when it got bytes
 * back.
 */
#include "engine/image/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace engine::image {
namespace {

// PNG integers are big-endian, so the top byte goes first whatever the host's order: 0x01020304 is
// appended as 01 02 03 04.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  putU32(out, static_cast<std::uint32_t>(size));
  // An offset, not a pointer: the inserts below may reallocate the vector.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + size));
  putU32(out, static_cast<std::uint32_t>(crc));
}

// Predicts from the left (a), upper (b) and upper-left (c) bytes by taking the one nearest to a +
// b - c. Ties must go to a, then b, because decoders make the same choice. For a=10, b=20, c=12
// the target is 18, the distances are 8, 2 and 6, and b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row with each of the five PNG filters and keeps the one with the
// smallest sum of absolute signed bytes, the usual heuristic.
void filterRow(const std::uint8_t* row, const std::uint8_t* prev, std::size_t stride, std::uint8_t* out,
               std::vector<std::uint8_t>& scratch) {
  constexpr int bpp = 4;
  scratch.resize(stride * 5);
  long best = std::numeric_limits<long>::max();
  int bestType = 0;
  for (int type = 0; type < 5; ++type) {
    std::uint8_t* dst = scratch.data() + stride * type;
    long sum = 0;
    for (std::size_t i = 0; i < stride; ++i) {
      const int x = row[i];
      // Neighbours outside the picture count as 0, which decoders assume too.
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = prev ? prev[i] : 0;
      const int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
      int v = x;
      switch (type) {
        case 1:
          v = x - a;
          break;
        case 2:
          v = x - b;
          break;
        case 3:
          v = x - ((a + b) >> 1);
          break;
        case 4:
          v = x - paeth(a, b, c);
          break;
        default:
          break;
      }
      // Wraps modulo 256, which decoding undoes: 5 - 10 is stored as 251, and 251 + 10 gives 5
      // again. Read as signed, that 251 costs 5 in the sum.
      dst[i] = static_cast<std::uint8_t>(v);
      const int s = static_cast<std::int8_t>(dst[i]);
      sum += s < 0 ? -s : s;
    }
    if (sum < best) {
      best = sum;
      bestType = type;
    }
  }
  out[0] = static_cast<std::uint8_t>(bestType);
  std::memcpy(out + 1, scratch.data() + stride * bestType, stride);
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return {};
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> filtered((stride + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> scratch;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba + stride * y;
    const std::uint8_t* prev = y > 0 ? row - stride : nullptr;
    filterRow(row, prev, stride, filtered.data() + (stride + 1) * y, scratch);
  }

  // Goes in as the buffer's worst-case capacity and comes back from compress2 as the real length,
  // hence the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::array<std::uint8_t, 13> header{};
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  header[8] = 8;   // bit depth
  header[9] = 6;   // colour type: RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // no interlace
  putChunk(out, "IHDR", header.data(), header.size());
  putChunk(out, "IDAT", packed.data(), packed.size());
  putChunk(out, "IEND", nullptr, 0);
  return out;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error) {
  const std::vector<std::uint8_t> bytes = encodePng(width, height, rgba);
  if (bytes.empty()) {
    if (error) *error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return false;
  }
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // release() keeps Closer from closing the file a second time. The result counts because buffered
  // bytes may reach the disk, and fail, only here.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine::image
