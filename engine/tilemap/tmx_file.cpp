// Reading maps from the asset folder (kept apart from the parser, which
// needs no files and is what the fuzz target drives).
#include <fstream>
#include <sstream>

#include "engine/platform/platform.h"
#include "engine/tilemap/tmx.h"

namespace engine::tilemap {

namespace {
std::optional<std::string> readAsset(const std::string& assetPath) {
  std::ifstream in(platform::assetPath(assetPath), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) return std::nullopt;
  return ss.str();
}
}  // namespace

LoadResult loadTmx(const std::string& assetPath) {
  const std::string clean = resolveAssetPath("", assetPath);
  if (clean.empty()) return {std::nullopt, "Map " + assetPath + ": the path leaves the asset folder"};
  auto text = readAsset(clean);
  if (!text) return {std::nullopt, "Map " + assetPath + ": cannot read the file"};
  return parseTmx(*text, clean, readAsset);
}

}  // namespace engine::tilemap
