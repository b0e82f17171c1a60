/*
 * Builds small TMX maps as strings for tests to parse. tmx assembles the whole document and takes
 * each layer's data element ready made; callers get that element from csv, or wrap the output of
 * littleEndian, optionally zlib, then base64 in one. The functions share no state and escape or
 * check nothing, so a test can send malformed pieces to the parser on purpose.
 */
#include "tests/tilemap/map_fixture.h"

#include <zlib.h>

namespace test::maps {

// The image is two tiles wide and high, so it holds exactly the four tiles. Tile ids count from 0
// inside a tileset, so the solid tile with id 1 is gid firstGid + 1.
std::string embeddedTileset(int firstGid, int tile) {
  const std::string t = std::to_string(tile);
  return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"test\" tilewidth=\"" + t + "\" tileheight=\"" +
         t + "\" tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\" width=\"" + std::to_string(2 * tile) +
         "\" height=\"" + std::to_string(2 * tile) +
         "\"/><tile id=\"1\"><properties><property name=\"solid\" value=\"true\"/></properties></tile></tileset>";
}

std::string csv(const std::vector<int>& gids) {
  std::string out = "<data encoding=\"csv\">";
  for (std::size_t i = 0; i < gids.size(); ++i) out += (i ? "," : "") + std::to_string(gids[i]);
  return out + "</data>";
}

std::string base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Casting to unsigned char stops bytes from 0x80 up from sign-extending over their neighbours in
  // v.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  // One byte left over gives two symbols and two pads, two give three and one: "abcd" becomes
  // "YWJjZA==".
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

std::string littleEndian(const std::vector<std::uint32_t>& gids) {
  std::string out;
  for (auto g : gids)
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((g >> (8 * b)) & 0xFF));
  return out;
}

std::string zlib(const std::string& bytes) {
  // compress needs room for the worst case and then overwrites size with the length it really
  // wrote, hence the resize.
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  return out;
}

std::string tmx(const MapSpec& s) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                    "renderorder=\"right-down\" width=\"" + std::to_string(s.width) + "\" height=\"" +
                    std::to_string(s.height) + "\" tilewidth=\"" + std::to_string(s.tile) + "\" tileheight=\"" +
                    std::to_string(s.tile) + "\" infinite=\"0\">";
  out += s.tileset.empty() ? embeddedTileset(1, s.tile) : s.tileset;
  for (std::size_t i = 0; i < s.layerData.size(); ++i) {
    out += "<layer id=\"" + std::to_string(i + 1) + "\" name=\"layer" + std::to_string(i + 1) + "\" width=\"" +
           std::to_string(s.width) + "\" height=\"" + std::to_string(s.height) + "\">";
    // layerProperties may be shorter than layerData; layers past its end get none.
    if (i < s.layerProperties.size()) out += s.layerProperties[i];
    out += s.layerData[i] + "</layer>";
  }
  if (!s.objects.empty())
    out += "<objectgroup id=\"90\" name=\"objects\">" + s.objectLayerProperties + s.objects + "</objectgroup>";
  return out + "</map>";
}

}  // namespace test::maps
