// The sprite-sheet modules' loader: the input becomes one module's data file
// ("imageSheets/<key>Sprite.frames.json") in an asset folder of its own, and
// every module is loaded from there. Whatever the file holds, each module
// comes out with the frames and pose names of its known shape, read from
// the file or made up as a placeholder.
//
// Input: a first line naming the module's key (glintor when it names none),
// then the file's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "species/sheet_module.h"
#include "species/sheet_registry.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() { return fuzz::scratchFolder("sheets"); }

void expectKnownShape(const species::SheetModule* module, std::string_view key) {
  const auto shape = species::moduleShapeFor(key);
  if (!module || !shape) return;
  const std::string problem = species::checkModuleShape(*module, *shape);
  if (!problem.empty()) {
    std::fprintf(stderr, "module %s loaded with a shape of its own: %s\n", std::string(key).c_str(), problem.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [header, content] = fuzz::splitInput(data, size);
  std::string key(header.substr(0, 40));
  if (!species::moduleShapeFor(key)) key = "glintor";

  const fs::path sheets = scratch() / "imageSheets";
  fs::create_directories(sheets);
  fuzz::emptyFolder(sheets);
  {
    std::ofstream out(sheets / (key + "Sprite.frames.json"), std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  // The parser on its own, and the loader with its shape checks.
  const species::ModuleParse parsed = species::parseSheetModule(key, content);
  if (parsed.module) {
    for (const auto& [pose, frame] : parsed.module->frameIndex()) (void)parsed.module->getFrameIndex(pose);
  }
  species::loadSheetModulesFrom(scratch());
  expectKnownShape(species::ownSheetModule(key), key);
  for (const auto& [name, module] : species::sheetRegistry()) expectKnownShape(&module, module.key());
  return 0;
}
