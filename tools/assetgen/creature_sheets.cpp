/*
 * Draws species poses, lays them out on sheets and registers the jobs that write the PNG files. A
 * species job asks moduleFor for a packed layout first and falls back to the grid record named by
 * gridRecordFor. The builders get their art from drawPoseArt, which also joins the drawn bounds of
 * the poses into one box; sheets take one scale from that box, so a creature keeps its size and
 * place from frame to frame. A layout that does not match its poses or leaves too little room ends
 * in an AssetError before the picture is written.
 */
#include "tools/assetgen/creature_sheets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/assetgen/creature.h"
#include "tools/assetgen/egg_art.h"
#include "tools/assetgen/packer.h"
#include "tools/assetgen/pixel_font.h"

namespace assetgen {

using species::data::GridLayout;
using species::data::ModuleLayout;

namespace {

constexpr int kMargin = 2;      // around each packed rectangle
constexpr int kGridMargin = 3;  // inside each cell of an evenly divided sheet

// An empty rectangle counts as nothing at all, so a running union can start from a default Rect
// without dragging in the origin. {2,3,10,10} with {8,1,10,5} gives {2,1,16,12}.
Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Which frames of a module carry the trim group. Where only some do, the
// standing poses (and for two species "happy") keep their full frames.
std::vector<bool> trimmedFrames(const ModuleLayout& sheetRow) {
  const int n = sheetRow.frameCount;
  // With no trimmed frames this fill is all false, and with every frame trimmed all true, so both
  // extremes can return at once.
  std::vector<bool> trimmed(n, sheetRow.trimmedCount >= n);
  if (sheetRow.trimmedCount <= 0 || sheetRow.trimmedCount >= n) return trimmed;
  // Frame indices by their claim to stay whole, strongest first. push skips indices already
  // listed, and the last loop offers every pose, so the list ends up holding each frame exactly
  // once.
  std::vector<int> order;
  auto push = [&](std::string_view pose) {
    for (int i = 0; i < n; ++i)
      if (sheetRow.poses[i] == pose && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  };
  if (sheetRow.key == "glintor" || sheetRow.key == "shadeimp") push("happy");
  push("standing1");
  push("standing2");
  for (int i = 0; i < n; ++i) push(sheetRow.poses[i]);
  std::fill(trimmed.begin(), trimmed.end(), true);
  // The front of the order keeps its full frames. With 10 frames and 7 trimmed, the first 3
  // entries are cleared, which for glintor starts with "happy" and goes on to the standing poses.
  for (int i = 0; i < n - sheetRow.trimmedCount; ++i) trimmed[order[i]] = false;
  return trimmed;
}

std::string sheetPath(const SpeciesInfo& s) { return "imageSheets/" + std::string(s.key) + "Sprite.png"; }

// Checks the finished frame list against the layout it was built for and throws an AssetError
// prefixed with the sheet's path at the first mismatch.
void checkModule(const ModuleLayout& sheetRow, const nlohmann::ordered_json& j, const std::string& name) {
  const auto& frames = j["frames"];
  auto fail = [&](const std::string& why) { throw AssetError(name + ": " + why); };
  if (static_cast<int>(frames.size()) != sheetRow.frameCount) fail("wrong frame count");
  int trimmedSeen = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    const int x = f["x"], y = f["y"], w = f["width"], h = f["height"];
    // The far edges are exclusive, so a frame may end exactly at the content width or height.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sheetRow.contentWidth || y + h > sheetRow.contentHeight)
      fail("frame outside the picture");
    // Comparing with earlier frames only covers each pair once. The strict comparisons let frames
    // touch: one spanning x 0 to 10 and one starting at x 10 do not overlap.
    for (std::size_t k = 0; k < i; ++k) {
      const auto& g = frames[k];
      const int gx = g["x"], gy = g["y"], gw = g["width"], gh = g["height"];
      if (x < gx + gw && gx < x + w && y < gy + gh && gy < y + h) fail("frames overlap");
    }
    // The presence of sourceX is what marks a frame as trimmed, so buildModuleSheet must leave the
    // source fields out of untrimmed frames or the count below goes wrong.
    if (f.contains("sourceX")) {
      ++trimmedSeen;
      if (f["sourceWidth"] != sheetRow.untrimmedWidth || f["sourceHeight"] != sheetRow.untrimmedHeight)
        fail("wrong untrimmed size");
      if (static_cast<int>(f["sourceX"]) + w > sheetRow.untrimmedWidth ||
          static_cast<int>(f["sourceY"]) + h > sheetRow.untrimmedHeight)
        fail("trim does not fit");
    }
  }
  if (trimmedSeen != sheetRow.trimmedCount) fail("wrong number of trimmed frames");
}

}  // namespace

// Canvases come back in the order of the pose list, so callers can use the same index for poses,
// cells and packed frames.
PoseArt drawPoseArt(const SpeciesInfo& species, const std::vector<std::string_view>& poses) {
  PoseArt art;
  const Anatomy anatomy = anatomyFor(species);
  for (std::string_view pose : poses) {
    art.poses.push_back(species.egg ? drawEgg(species, pose) : drawCreature(anatomy, poseFor(pose)));
    // The box grows over all poses instead of being kept per pose. Centring each pose on its own
    // bounds would make the creature jump when the animation plays.
    art.box = unite(art.box, art.poses.back().opaqueBounds());
  }
  return art;
}

// The tighter direction decides, and rounding goes down so the box never outgrows the space. A 30
// x 40 box in 100 x 100 with margin 3 allows 94/30 = 3.13 and 94/40 = 2.35, giving 2.25. An empty
// box gives 0, which the sheet builders reject through their check for a scale below 1.
double fitScale(const Rect& box, int w, int h, int margin) {
  if (box.empty()) return 0;
  return floorQuarter(
      std::min(static_cast<double>(w - 2 * margin) / box.w, static_cast<double>(h - 2 * margin) / box.h));
}

Canvas renderFitted(const Canvas& art, const Rect& box, double scale, int w, int h) {
  Canvas out(w, h);
  // Solves for the paste position that puts the middle of the box on the middle of the frame. For
  // w 100, scale 2 and a box from x 10 with width 30, that is 50 - 2 * 25 = 0. Flooring keeps the
  // offset on whole pixels.
  const double ox = std::floor(w / 2.0 - scale * (box.x + box.w / 2.0));
  const double oy = std::floor(h / 2.0 - scale * (box.y + box.h / 2.0));
  out.pasteScaled(art, ox, oy, scale, scale);
  return out;
}

std::vector<Rect> gridCells(const GridLayout& sheetRow) {
  std::vector<Rect> cells;
  // The small tolerance keeps a quotient that lands just under a whole number from losing a
  // column, and at least one column is assumed so the modulo below cannot divide by zero.
  const int cols = std::max(1, static_cast<int>(std::floor(sheetRow.imageWidth / sheetRow.width + 1e-6)));
  for (int n = 0; n < sheetRow.numFrames; ++n) {
    const double x0 = (n % cols) * sheetRow.width, y0 = (n / cols) * sheetRow.height;
    // Left and top edges round up, right and bottom edges round down. With a frame width of 33.5,
    // cell 0 covers x 0 to 33 and cell 1 covers 34 to 67, so the split column 33 belongs to
    // neither.
    const int px0 = static_cast<int>(std::ceil(x0 - 1e-6)), py0 = static_cast<int>(std::ceil(y0 - 1e-6));
    const int px1 = static_cast<int>(std::floor(x0 + sheetRow.width + 1e-6)),
              py1 = static_cast<int>(std::floor(y0 + sheetRow.height + 1e-6));
    cells.push_back({px0, py0, px1 - px0, py1 - py0});
  }
  return cells;
}

// A layout under the species' own key wins over the one it borrows through shapeOf.
const ModuleLayout* moduleFor(const SpeciesInfo& species) {
  if (const ModuleLayout* own = species::data::findModuleLayout(species.key)) return own;
  if (!species.shapeOf.empty()) return species::data::findModuleLayout(species.shapeOf);
  return nullptr;
}

// A module takes precedence, so a key that has one gets no grid record. Eggs share a record apart
// from seedleEgg, and their names are returned without a lookup; for other species the name is
// returned only if the layout exists.
std::string gridRecordFor(const SpeciesInfo& species) {
  if (moduleFor(species)) return "";
  if (species.egg) return species.key == "seedleEgg" ? "seedleEggSpriteOptions" : "eggSpriteOptions";
  const std::string name = std::string(species.shapeOf.empty() ? species.key : species.shapeOf) + "SpriteOptions";
  return species::data::findGridLayout(name) ? name : "";
}

ModuleSheet buildModuleSheet(const ModuleLayout& sheetRow, const SpeciesInfo& look) {
  const std::string name = sheetPath(look);
  // The module's key must name a species, because that species' art decides the scale and the cut
  // rectangles even when another look is drawn.
  const SpeciesInfo* base = findSpecies(sheetRow.key);
  if (!base) throw AssetError(name + ": no species for module " + std::string(sheetRow.key));
  const PoseArt baseArt = drawPoseArt(*base, sheetRow.poses);
  // Left empty when the look is the module's own species, which saves drawing the same poses
  // twice; the frame loop reads the empty list as "use the base art".
  const PoseArt lookArt = look.key == base->key ? PoseArt{} : drawPoseArt(look, sheetRow.poses);

  PackRequest request;
  request.width = sheetRow.contentWidth;
  request.height = sheetRow.contentHeight;
  request.trimmed = trimmedFrames(sheetRow);
  request.untrimmedWidth = sheetRow.untrimmedWidth;
  request.untrimmedHeight = sheetRow.untrimmedHeight;
  // The packer gets the size of the shared box at scale 1 and answers with the scale the frames
  // are rendered at.
  request.unitWidth = baseArt.box.w;
  request.unitHeight = baseArt.box.h;
  request.margin = kMargin;
  const PackResult pack = packFrames(request);
  if (!pack.ok) throw AssetError(name + ": " + pack.error);

  ModuleSheet sheet{Canvas(sheetRow.contentWidth, sheetRow.contentHeight), {}};
  nlohmann::ordered_json json;
  json["sheetContentWidth"] = sheetRow.contentWidth;
  json["sheetContentHeight"] = sheetRow.contentHeight;
  json["frames"] = nlohmann::ordered_json::array();
  for (int i = 0; i < sheetRow.frameCount; ++i) {
    const PackedFrame& f = pack.frames[i];
    // The rectangles come from the module's own species, so a key that
    // borrows the module is cut exactly the same way.
    const Canvas baseFrame = renderFitted(baseArt.poses[i], baseArt.box, pack.scale, f.canvasWidth, f.canvasHeight);
    const Canvas lookFrame =
        lookArt.poses.empty() ? baseFrame
                              : renderFitted(lookArt.poses[i], baseArt.box, pack.scale, f.canvasWidth, f.canvasHeight);
    nlohmann::ordered_json frame;
    if (f.trimmed) {
      // Bounds are taken from the base frame, not the look. Pixels of a borrowing look that fall
      // outside them are cropped away, which is the price of sharing one frame list.
      Rect b = baseFrame.opaqueBounds();
      // A blank frame still needs a positive size to pass checkModule, so it becomes a single
      // pixel at the centre.
      if (b.empty()) b = {f.canvasWidth / 2, f.canvasHeight / 2, 1, 1};
      // A trimmed picture sits kMargin inside its slot, while an untrimmed one starts at the
      // slot's corner. A slot at (10, 20) with bounds {5, 7, 40, 30} gives x 12, y 22, width 40,
      // height 30, sourceX 5 and sourceY 7.
      const int x = f.slot.x + kMargin, y = f.slot.y + kMargin;
      sheet.image.paste(lookFrame.crop(b), x, y);
      frame = {{"x", x},
               {"y", y},
               {"width", b.w},
               {"height", b.h},
               {"sourceX", b.x},
               {"sourceY", b.y},
               {"sourceWidth", f.canvasWidth},
               {"sourceHeight", f.canvasHeight}};
    } else {
      sheet.image.paste(lookFrame, f.slot.x, f.slot.y);
      frame = {{"x", f.slot.x}, {"y", f.slot.y}, {"width", f.canvasWidth}, {"height", f.canvasHeight}};
    }
    json["frames"].push_back(frame);
  }
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  // Indices count from 1. If a pose name occurs twice, the later frame replaces the earlier one.
  for (int i = 0; i < sheetRow.frameCount; ++i) index[std::string(sheetRow.poses[i])] = i + 1;
  json["frameIndex"] = index;
  // Has to run before the sheet is returned, since the caller writes the picture and the list
  // without checking them again.
  checkModule(sheetRow, json, name);
  sheet.framesJson = json.dump() + "\n";
  return sheet;
}

Canvas buildGridSheet(const GridLayout& sheetRow, const SpeciesInfo& look) {
  const std::string name = sheetPath(look);
  const auto* poses = species::data::gridPoses(sheetRow.name);
  // Poses and cells are matched by index further down, so their counts must agree exactly.
  if (!poses || static_cast<int>(poses->size()) != sheetRow.numFrames)
    throw AssetError(name + ": no pose list for " + std::string(sheetRow.name));
  const PoseArt art = drawPoseArt(look, *poses);
  const std::vector<Rect> cells = gridCells(sheetRow);
  // Rounding can make cells differ by a pixel, so the smallest fit over all cells is used for
  // every frame. The large start value only seeds the minimum.
  double scale = 1e9;
  for (const Rect& c : cells) scale = std::min(scale, fitScale(art.box, c.w, c.h, kGridMargin));
  if (scale < 1) throw AssetError(name + ": the creature does not fit its frames");
  Canvas image(sheetRow.imageWidth, sheetRow.imageHeight);
  for (int i = 0; i < sheetRow.numFrames; ++i)
    image.paste(renderFitted(art.poses[i], art.box, scale, cells[i].w, cells[i].h), cells[i].x, cells[i].y);
  return image;
}

namespace {

// The size is that of one frame; the written picture is twice as high, so 180 x 206 becomes 180 x
// 412.
struct Starter {
  std::string_view key, file;
  int width, height;
};

// The starter screen's sheets: two standing frames stacked.
constexpr Starter kStarters[] = {
    {"embrik", "embrikImageSheet.png", 180, 206},   {"furlin", "furlinImageSheet.png", 390, 418},
    {"wingpup", "wingpupImageSheet.png", 336, 274}, {"beetlix", "beetlixImageSheet.png", 336, 336},
    {"frondi", "frondiImageSheet.png", 421, 362},   {"rexling", "rexlingImageSheet.png", 167, 207},
    {"dashkit", "dashkitImageSheet.png", 172, 240}, {"shellbur", "shellburSprite.png", 198, 196},
    {"kittarn", "kittarnSprite.png", 256, 252},     {"sealpup", "sealpupSprite.png", 188, 196},
    {"talonet", "talonetSprite.png", 192, 200},     {"foxelle", "foxelleSprite.png", 176, 152},
    {"larvel", "larvelSprite.png", 172, 204},       {"umbrik", "umbrikImageSheet.png", 180, 206},
};

// Each entry must be a key known to findSpecies, because the job dereferences the result directly.
constexpr std::string_view kEggImages[] = {"nibboEgg",   "jellopEgg", "driftleEgg",
                                           "blobbitEgg", "seedleEgg", "umbnibboEgg"};

// Both poses share one box and scale, so the creature stays in place when the screen switches
// between the upper and lower frame. The starter's key must be in the species table.
Canvas buildStarter(const Starter& s) {
  const SpeciesInfo* species = findSpecies(s.key);
  const PoseArt art = drawPoseArt(*species, {"standing1", "standing2"});
  const double scale = fitScale(art.box, s.width, s.height, kGridMargin);
  if (scale < 1) throw AssetError("zindleSelect/" + std::string(s.file) + ": the creature does not fit");
  Canvas image(s.width, s.height * 2);
  for (int i = 0; i < 2; ++i)
    image.paste(renderFitted(art.poses[i], art.box, scale, s.width, s.height), 0, i * s.height);
  return image;
}

// The margin of 6 leaves 180 x 204 of the 192 x 216 picture for the egg.
Canvas buildEggImage(const SpeciesInfo& egg) {
  const PoseArt art = drawPoseArt(egg, {"standing1"});
  return renderFitted(art.poses[0], art.box, fitScale(art.box, 192, 216, 6), 192, 216);
}

}  // namespace

// Works in two passes, because the canvas size is known only after every row has been measured.
// The drawn art is kept in the cells, so the second pass does not draw it again.
Canvas buildContactSheet() {
  // One row per evolution line, each key standing at a common scale.
  constexpr int kScale = 3, kGap = 18, kLabel = 26;
  struct Cell {
    const SpeciesInfo* species;
    PoseArt art;
  };
  std::vector<std::vector<Cell>> rows;
  int width = 0, height = kGap;
  std::vector<int> rowHeights;
  for (int f = 0; f < kFamilyCount; ++f) {
    std::vector<Cell> row;
    int w = kGap, h = 0;
    for (const SpeciesInfo* s : lineMembers(static_cast<Family>(f))) {
      row.push_back({s, drawPoseArt(*s, {"standing1"})});
      const Rect& b = row.back().art.box;
      // A cell is as wide as its art or its label, whichever is wider. The drawing pass repeats
      // this formula for cellW, and the two must stay equal or a row can run off the sheet.
      w += std::max(b.w * kScale, pixelTextWidth(s->key, 2)) + kGap;
      h = std::max(h, b.h * kScale);
    }
    width = std::max(width, w);
    rowHeights.push_back(h + kLabel);
    height += h + kLabel + kGap;
    rows.push_back(std::move(row));
  }
  Canvas sheet(width, height, Rgba{58, 66, 84, 255});
  int y = kGap;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int x = kGap;
    // The stored row height includes the label strip; taking it off gives the line on which the
    // creatures of the row stand.
    const int base = y + rowHeights[r] - kLabel;
    for (const Cell& c : rows[r]) {
      const Rect& b = c.art.box;
      const int cellW = std::max(b.w * kScale, pixelTextWidth(c.species->key, 2));
      // Subtracting the scaled box offset removes the blank space around the art. With base 168
      // and a box from y 10 with height 40, the paste starts at 168 - 150 = 18 and the lowest
      // drawn row ends at 168.
      sheet.pasteScaled(c.art.poses[0], x + (cellW - b.w * kScale) / 2.0 - b.x * kScale, base - (b.y + b.h) * kScale,
                        kScale, kScale);
      drawPixelText(sheet, c.species->key, x + (cellW - pixelTextWidth(c.species->key, 2)) / 2, base + 8, 2,
                    Rgba{230, 232, 240, 255});
      x += cellW + kGap;
    }
    y += rowHeights[r] + kGap;
  }
  return sheet;
}

// Only queues the work; drawing happens when a job runs.
void addCreatureJobs(JobList& jobs) {
  for (const SpeciesInfo& s : allSpecies()) {
    // The job keeps this pointer, so the species table must outlive the job list.
    const SpeciesInfo* species = &s;
    jobs.push_back({sheetPath(s), [species](const AssetTree& tree) {
                      const std::string path = sheetPath(*species);
                      if (const ModuleLayout* module = moduleFor(*species)) {
                        ModuleSheet sheet = buildModuleSheet(*module, *species);
                        tree.writePng(path, sheet.image);
                        // Only a module's own species carries its frame list.
                        if (module->key == species->key)
                          tree.writeText("imageSheets/" + std::string(species->key) + "Sprite.frames.json",
                                         sheet.framesJson);
                        // A packed species is finished here and must not go on to the grid lookup,
                        // where it has no record.
                        return;
                      }
                      const std::string record = gridRecordFor(*species);
                      const GridLayout* grid = species::data::findGridLayout(record);
                      if (!grid) throw AssetError(path + ": no sheet layout for this species");
                      Canvas image = buildGridSheet(*grid, *species);
                      AssetTree::expectSize(path, image, grid->imageWidth, grid->imageHeight);
                      tree.writePng(path, image);
                    }});
  }
  for (const Starter& s : kStarters)
    jobs.push_back({"zindleSelect/" + std::string(s.file), [s](const AssetTree& tree) {
                      tree.writePng("zindleSelect/" + std::string(s.file), buildStarter(s));
                    }});
  for (std::string_view key : kEggImages)
    jobs.push_back({"eggs/" + std::string(key) + "Image.png", [key](const AssetTree& tree) {
                      tree.writePng("eggs/" + std::string(key) + "Image.png", buildEggImage(*findSpecies(key)));
                    }});
}

}  // namespace assetgen
