// Writes the world's 23 maps and their tileset file from the text layouts,
// as the asset generator does, and says how long it took.
//
//   mapgen --out <folder> [--layouts <folder>]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/mapgen/layout.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;

// Returns 2 when no output folder is given, 1 when a layout or a file fails, and 0 otherwise.
// Files are written one by one, so those finished before a failure stay on disk.
int main(int argc, char** argv) {
  std::string out, layouts = VOXA_MAP_LAYOUT_DIR;
  // Arguments are taken in pairs of option and value. A last option without a value is ignored,
  // and so are unknown pairs.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out") out = argv[i + 1];
    else if (arg == "--layouts") layouts = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: mapgen --out <folder> [--layouts <folder>]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    auto write = [&](const std::string& rel, const std::string& text) {
      const fs::path p = fs::path(out) / rel;
      // An ofstream does not create folders, so the map folder has to exist before the file is
      // opened.
      fs::create_directories(p.parent_path());
      std::ofstream f(p, std::ios::binary);
      f << text;
      // A failed open also makes the output fail, so this one test covers both.
      if (!f) throw mapgen::LayoutError("cannot write " + p.string());
    };
    write("map/" + std::string(mapgen::kTilesetFile), mapgen::tilesetTsx());
    for (const auto& area : world::worldAreas) {
      const std::string path = layouts + "/" + std::string(area.area) + ".txt";
      write(std::string(area.mapFile), mapgen::toTmx(mapgen::parseLayout(mapgen::readFile(path), path)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s\n", e.what());
    return 1;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf("mapgen: %zu maps written to %s in %.1f ms\n", world::worldAreas.size(), out.c_str(), ms);
  return 0;
}
