// Creature pictures: the packed and evenly divided species sheets with their
// frame lists, the starter sheets, the still eggs and the contact sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "species/data/sheet_layouts.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/job.h"
#include "tools/assetgen/species_table.h"

namespace assetgen {

// Every pose of one key drawn on the creature grid, and the box that holds
// the drawn pixels of all of them.
struct PoseArt {
  std::vector<Canvas> poses;
  Rect box;
};
PoseArt drawPoseArt(const SpeciesInfo& species, const std::vector<std::string_view>& poses);

// The largest scale (in quarters) at which box fits w x h with margin pixels spare.
double fitScale(const Rect& box, int w, int h, int margin);
// A w x h frame with the art scaled by scale, box centred in it.
Canvas renderFitted(const Canvas& art, const Rect& box, double scale, int w, int h);

// Pixel boxes of the frames of an evenly divided sheet, cut the way the
// engine cuts it (fractional frame sizes rounded inwards).
std::vector<Rect> gridCells(const species::data::GridLayout& sheetRow);

struct ModuleSheet {
  Canvas image;
  std::string framesJson;
};
// The packed sheet of a module key, drawn with the looks of `look` (a key
// that borrows the module gets the module's rectangles with its own art).
ModuleSheet buildModuleSheet(const species::data::ModuleLayout& sheetRow, const SpeciesInfo& look);
Canvas buildGridSheet(const species::data::GridLayout& sheetRow, const SpeciesInfo& look);
// The record name of the evenly divided sheet a key is cut by ("" when none).
std::string gridRecordFor(const SpeciesInfo& species);
// The module a key is cut by (its own or the one it borrows), or nullptr.
const species::data::ModuleLayout* moduleFor(const SpeciesInfo& species);

Canvas buildContactSheet();

void addCreatureJobs(JobList& jobs);

}  // namespace assetgen
