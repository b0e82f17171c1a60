/*
 * Builds a species' white silhouette by one of two routes. newSilhouette first looks the key up in
 * the table of prepared pictures; a hit puts that picture in a new group, and a miss traces one
 * frame of the current slot's sheet. Both routes end in a group, so position and scale are set
 * once for either. The tables are constant and searched in order by exact key.
 */
#include "battle/silhouettes.h"

#include <array>
#include <string>
#include <utility>

#include "engine/display/display.h"
#include "engine/display/frame_silhouette.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"

namespace battle {
namespace {

constexpr std::array<std::pair<std::string_view, SilhouetteSize>, 16> kPrepared{{
    {"umbrochrom", {379, 337}}, {"blobbit", {282, 215}},  {"furlin", {305, 299}},   {"shadeimp", {222, 312}},
    {"plumette", {274, 330}},   {"pyrowing", {358, 365}}, {"titanscar", {351, 309}}, {"pridor", {265, 358}},
    {"chromax", {379, 337}},    {"osseron", {365, 365}},  {"seedle", {207, 185}},   {"frondi", {267, 330}},
    {"halovant", {256, 248}},   {"lycandor", {208, 252}}, {"frostlupe", {294, 198}}, {"blazekit", {210, 253}},
}};

// Species outlined from the "standing1" pose of their own sheet module.
constexpr std::array<std::string_view, 15> kStandingPose{
    "rexling", "clawdrak", "cybrodrak", "paladrak", "dashkit", "zenithor", "umbrastok", "pincerok",
    "scarabor", "hornax",  "lupendo",   "brastok",  "eelsurge", "skyvern", "glintor"};

// Frames count from 1 and are passed on unchecked, so a change to a sheet's grid means checking
// its number here.
constexpr std::array<std::pair<std::string_view, int>, 14> kFixedFrame{{
    {"sproutik", 2}, {"nibbo", 5},     {"umbnibbo", 5}, {"bublet", 6},   {"umbublet", 6},
    {"embrik", 8},   {"umbrik", 8},    {"driftle", 9},  {"jellop", 9},   {"fluffin", 9},
    {"doughlet", 10}, {"wingpup", 10}, {"beetlix", 10}, {"cornip", 10},
}};

constexpr float kLeftOfCentre = 30;
constexpr float kCornipExtraScale = 0.4f;

// A missing module and a module without the pose both fall back to frame 1.
int standingFrameOf(const species::SheetModule* module) {
  if (!module) return 1;
  return module->getFrameIndex("standing1").value_or(1);
}

}  // namespace

std::optional<SilhouetteSize> silhouetteImageSize(std::string_view speciesKey) {
  for (const auto& [key, size] : kPrepared)
    if (key == speciesKey) return size;
  return std::nullopt;
}

// The named pose is tried before the fixed frames: "rexling" asks its module, "sproutik" gives 2,
// and a key in no list, including one with a prepared picture, gives 1.
int silhouetteFrameBySpecies(std::string_view speciesKey) {
  for (std::string_view key : kStandingPose)
    if (key == speciesKey) return standingFrameOf(species::ownSheetModule(speciesKey));
  // umbrax draws its own picture through hornax's module.
  if (speciesKey == "umbrax") return standingFrameOf(species::ownSheetModule("hornax"));
  for (const auto& [key, frame] : kFixedFrame)
    if (key == speciesKey) return frame;
  return 1;
}

std::shared_ptr<engine::Group> newSilhouette(std::string_view speciesKey) {
  namespace display = engine::display;
  std::shared_ptr<engine::Group> silhouette;
  if (const auto size = silhouetteImageSize(speciesKey)) {
    silhouette = display::newGroup();
    // The path is built only from a key of the table above.
    display::newImageRect(silhouette, "white/" + std::string(speciesKey) + "White.png", size->width, size->height);
  } else {
    // The sheet follows the current slot while the frame number follows speciesKey, so the two
    // must mean the same species or the wrong frame is traced.
    const auto sheet = engine::newImageSheet(species::currentSheetPath(), species::currentSheetOptions());
    silhouette = display::newFrameSilhouette(nullptr, sheet, silhouetteFrameBySpecies(speciesKey),
                                             kSilhouetteCoarseness);
  }
  silhouette->x = display::contentWidth() * 0.5f - kLeftOfCentre;
  silhouette->y = display::contentHeight() * 0.5f;
  // A species without a scale counts as 1.0, which for "cornip" would make 1.0 + 0.4 = 1.4.
  const float scale = static_cast<float>(species::scaleFor(speciesKey).value_or(1.0)) + (speciesKey == "cornip" ? kCornipExtraScale : 0.f);
  silhouette->xScale = silhouette->yScale = scale;
  return silhouette;
}

}  // namespace battle
