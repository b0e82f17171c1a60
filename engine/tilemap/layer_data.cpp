/*
 * Turns the text of a tile layer into 32-bit tile numbers, either from CSV or from base64 with
 * optional zlib or gzip packing. decodeBase64Layer chains the steps: decodeBase64, then
 * inflateExactly if a compression is named, then the bytes are joined into numbers. Nothing is
 * kept between calls, and a failure returns nullopt instead of a partial layer.
 */
#include "engine/tilemap/layer_data.h"

#include <zlib.h>

#include <cctype>

namespace engine::tilemap::internal {

std::optional<std::string> decodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    // After the first '=' just whitespace and further '=' may follow.
    if (padding) return std::nullopt;  // data after padding
    const int v = value(c);
    if (v < 0) return std::nullopt;
    // Six new bits enter from the right while old ones drop off the top; `bits` counts those not
    // yet written. 'T' and 'W' (19 and 22) give 1238, and shifted right by 4 that is 77, the byte
    // 'M', with 4 bits left over.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  // Whole bytes leave 0, 2 or 4 spare bits; 6 means that a single character began a group and
  // cannot form a byte.
  if (bits >= 6) return std::nullopt;  // a lone trailing character
  return out;
}

std::optional<std::string> inflateExactly(std::string_view data, std::size_t size) {
  z_stream z{};
  if (inflateInit2(&z, 32 + MAX_WBITS) != Z_OK) return std::nullopt;  // zlib or gzip header
  std::string out(size + 1, '\0');  // one spare byte shows data beyond the size
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // One call with Z_FINISH must reach the end of the stream. If the data holds more than the spare
  // byte can take, the buffer fills up and the result is not Z_STREAM_END.
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  // avail_in has 32 bits, so longer input was cut by the cast above and is refused here.
  if (data.size() > UINT32_MAX || rc != Z_STREAM_END || produced != size) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::vector<std::uint32_t>> decodeCsv(std::string_view text, std::size_t count, std::string& error) {
  std::vector<std::uint32_t> gids;
  gids.reserve(count);
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipSpace = [&] {
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipSpace();
  while (i < n) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      error = "bad character in CSV tile data";
      return std::nullopt;
    }
    std::uint64_t v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
      v = v * 10 + static_cast<unsigned>(text[i] - '0');
      // Checked after each digit, so the 64-bit value cannot overflow however long the number is.
      if (v > 0xFFFFFFFFull) {
        error = "tile number too large in CSV tile data";
        return std::nullopt;
      }
      ++i;
    }
    if (gids.size() == count) {
      error = "more tiles than the layer holds";
      return std::nullopt;
    }
    gids.push_back(static_cast<std::uint32_t>(v));
    skipSpace();
    if (i < n) {
      if (text[i] != ',') {
        error = "bad character in CSV tile data";
        return std::nullopt;
      }
      // A comma after the last number is accepted, while an empty value as in "1,,2" fails the
      // digit check at the top of the loop.
      ++i;
      skipSpace();
    }
  }
  if (gids.size() != count) {
    error = "layer data holds " + std::to_string(gids.size()) + " tiles, not " + std::to_string(count);
    return std::nullopt;
  }
  return gids;
}

std::optional<std::vector<std::uint32_t>> decodeBase64Layer(std::string_view text, std::string_view compression,
                                                            std::size_t count, std::string& error) {
  auto bytes = decodeBase64(text);
  if (!bytes) {
    error = "bad base64 tile data";
    return std::nullopt;
  }
  if (compression == "zlib" || compression == "gzip") {
    bytes = inflateExactly(*bytes, count * 4);
    if (!bytes) {
      error = "bad " + std::string(compression) + " tile data";
      return std::nullopt;
    }
  } else if (!compression.empty()) {
    error = "unsupported compression \"" + std::string(compression) + "\"";
    return std::nullopt;
  }
  // Matters for uncompressed data, as inflateExactly has already ensured the size.
  if (bytes->size() != count * 4) {
    error = "layer data holds " + std::to_string(bytes->size() / 4) + " tiles, not " + std::to_string(count);
    return std::nullopt;
  }
  std::vector<std::uint32_t> gids(count);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes->data());
  // The numbers are stored low byte first and joined by shifts, so the host's byte order plays no
  // part: 01 00 00 80 becomes 0x80000001.
  for (std::size_t k = 0; k < count; ++k, p += 4)
    gids[k] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
              static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return gids;
}

}  // namespace engine::tilemap::internal
