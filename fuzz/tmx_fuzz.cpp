// libFuzzer target for the TMX loader: any bytes as a map, with one external
// tileset that is the same bytes again, must give a map or a refusal, never
// a crash or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/tilemap/tmx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto result = engine::tilemap::parseTmx(text, "map/fuzz.tmx", [&](const std::string&) -> std::optional<std::string> {
    return text;
  });
  if (result) {
    // Touch what the engine would read.
    std::size_t n = 0;
    for (const auto& layer : result.map->layers) {
      for (auto gid : layer.gids) n += result.map->tilesetFor(gid) != nullptr;
      for (const auto& o : layer.objects) n += static_cast<std::size_t>(o.box().width() >= 0);
    }
    (void)n;
  }
  return 0;
}
