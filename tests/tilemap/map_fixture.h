#pragma once
// Small TMX maps written in code, for the loader and engine tests.
#include <cstdint>
#include <string>
#include <vector>

namespace test::maps {

struct MapSpec {
  int width = 4, height = 3, tile = 64;
  // One entry per tile layer: the layer's <layer> body (its <data> element).
  std::vector<std::string> layerData{};
  std::vector<std::string> layerProperties{};  // optional, by layer
  std::string objects{};  // <object> elements of one object layer (none when empty)
  std::string objectLayerProperties{};
  std::string tileset{};  // replaces the embedded 4-tile tileset when set
};

// 4 tiles of 64 x 64 in "map/tiles.png" (tile 2 has solid = "true").
std::string embeddedTileset(int firstGid = 1, int tile = 64);
std::string csv(const std::vector<int>& gids);
std::string base64(const std::string& bytes);
std::string littleEndian(const std::vector<std::uint32_t>& gids);
std::string zlib(const std::string& bytes);
std::string tmx(const MapSpec& spec);

}  // namespace test::maps
