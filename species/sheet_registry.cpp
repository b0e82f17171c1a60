/*
 * Loads the sheet modules into one static store and hands out references and pointers into it.
 * Each key goes through loadByKey, which finds its known shape, and loadOne, which reads, parses
 * and checks the file and falls back to a placeholder when a step fails. The accessors call
 * ensureLoaded first, so the store fills on first use if nothing filled it earlier.
 * loadSheetModulesFrom skips the loaded test and overwrites what is there.
 */
#include "species/sheet_registry.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "species/data/sheet_layouts.h"

namespace species {
namespace {

// Modules in sheetRegistry, under "<key>SheetInfo".
constexpr std::array<std::string_view, 37> kRegistryKeys{
    "celestria", "shellbur", "borrik",  "kittarn",  "sealpup",   "gryphet",  "talonet",   "narwhok",
    "vulpira",   "foxelle",  "wasprix", "larvel",   "tuskhamm",  "shadeimp", "pridor",    "titanscar",
    "chromax",   "eelsurge", "brastok", "osseron",  "lupendo",   "hornax",   "scarabor",  "pincerok",
    "umbrastok", "frostlupe", "zenithor", "dashkit", "blazekit", "rexling",  "clawdrak",  "cybrodrak",
    "paladrak",  "ampheel",  "fangmane", "snowkin", "colossab",
};

// A sheet's data file is small; anything far larger is not one.
constexpr std::uintmax_t kMaxModuleFileBytes = 1 << 20;

struct Modules {
  bool loaded = false;
  SheetModule glintor, skyvern, pyrowing;
  SheetRegistry registry;
};

// Built on the first call and kept until the program ends, so addresses of the modules inside can
// be handed out.
Modules& modules() {
  static Modules m;
  return m;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string& problem) {
  // The error_code overload reports a missing file through ec instead of throwing, so it takes the
  // same path as other failures.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    problem = "cannot read " + path.string();
    return std::nullopt;
  }
  // The size is tested before reading, so an oversized file is never pulled into memory; exactly
  // 1048576 bytes still passes.
  if (size > kMaxModuleFileBytes) {
    problem = path.string() + " is too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot open " + path.string();
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file inserts no characters and gives an empty string here; the parser then rejects it
  // as not valid JSON.
  text << in.rdbuf();
  return text.str();
}

SheetModule loadOne(const std::filesystem::path& assetDir, const ModuleShape& shape) {
  const std::string moduleName = shape.key + "Sprite";
  const auto path = assetDir / "imageSheets" / (moduleName + ".frames.json");
  std::string problem;
  // Each way of failing leaves its reason in problem for the console line below: the read itself,
  // the parse, or a shape mismatch.
  if (auto text = readSmallFile(path, problem)) {
    ModuleParse parsed = parseSheetModule(shape.key, *text);
    if (parsed.module) {
      problem = checkModuleShape(*parsed.module, shape);
      if (problem.empty()) {
        // These differences are only printed; the module is still used.
        if (std::string note = noteModuleShape(*parsed.module, shape); !note.empty())
          engine::print("sheet module " + moduleName + ": " + note);
        // The module is a member of a local, which return would otherwise copy, hence the explicit
        // move.
        return std::move(*parsed.module);
      }
    } else {
      problem = parsed.problem;
    }
  }
  engine::print("sheet module " + moduleName + ": " + problem + "; using a placeholder layout");
  return placeholderModule(shape);
}

SheetModule loadByKey(const std::filesystem::path& assetDir, std::string_view key) {
  // Every key here has a shape in the shared data; a missing one would be a
  // build mistake, and still gives an (empty) module rather than a crash.
  auto shape = moduleShapeFor(key);
  // Without a shape there is neither a file to compare nor a placeholder to cut, so no file is
  // read.
  if (!shape) {
    engine::print("sheet module " + std::string(key) + "Sprite: no known shape");
    return SheetModule(std::string(key), PackedSheet{}, {});
  }
  return loadOne(assetDir, *shape);
}

void ensureLoaded() {
  if (!modules().loaded) loadSheetModules();
}

}  // namespace

std::optional<ModuleShape> moduleShapeFor(std::string_view speciesKey) {
  const data::ModuleLayout* sheetRow = data::findModuleLayout(speciesKey);
  if (!sheetRow) return std::nullopt;
  ModuleShape shape;
  shape.key = std::string(sheetRow->key);
  shape.contentWidth = sheetRow->contentWidth;
  shape.contentHeight = sheetRow->contentHeight;
  // The poses are copied into strings the shape owns, in the order of the shared data; that order
  // decides the frame numbers.
  for (std::string_view pose : sheetRow->poses) shape.poseByFrame.emplace_back(pose);
  shape.trimmedFrames = sheetRow->trimmedCount;
  shape.untrimmedWidth = sheetRow->untrimmedWidth;
  shape.untrimmedHeight = sheetRow->untrimmedHeight;
  return shape;
}

void loadSheetModules() {
  if (modules().loaded) return;
  loadSheetModulesFrom(engine::platform::assetDirectory());
}

void loadSheetModulesFrom(const std::filesystem::path& assetDir) {
  Modules& m = modules();
  // Set before the loading, so a later loadSheetModules or accessor keeps these modules, even when
  // they came from another folder.
  m.loaded = true;
  // The three with handles of their own come first.
  m.glintor = loadByKey(assetDir, "glintor");
  m.skyvern = loadByKey(assetDir, "skyvern");
  m.pyrowing = loadByKey(assetDir, "pyrowing");
  // On a second load insert_or_assign replaces the value inside the existing map node. Pointers to
  // a module stay valid but see the new contents, while references to single frames of the old
  // sheet do not survive.
  for (std::string_view key : kRegistryKeys)
    m.registry.insert_or_assign(std::string(key) + "SheetInfo", loadByKey(assetDir, key));
}

const SheetRegistry& sheetRegistry() {
  ensureLoaded();
  return modules().registry;
}

const SheetModule& glintorSprite() {
  ensureLoaded();
  return modules().glintor;
}

const SheetModule& skyvernSprite() {
  ensureLoaded();
  return modules().skyvern;
}

const SheetModule& pyrowingSprite() {
  ensureLoaded();
  return modules().pyrowing;
}

const SheetModule* ownSheetModule(std::string_view speciesKey) {
  ensureLoaded();
  if (speciesKey == "glintor") return &modules().glintor;
  if (speciesKey == "skyvern") return &modules().skyvern;
  if (speciesKey == "pyrowing") return &modules().pyrowing;
  // Only the catalogue's own keys name a registry entry.
  if (std::find(kRegistryKeys.begin(), kRegistryKeys.end(), speciesKey) == kRegistryKeys.end()) return nullptr;
  // The names in the map carry a suffix, so "hornax" is looked up as "hornaxSheetInfo", the same
  // form loadSheetModulesFrom stores.
  auto it = modules().registry.find(std::string(speciesKey) + "SheetInfo");
  return it == modules().registry.end() ? nullptr : &it->second;
}

}  // namespace species
