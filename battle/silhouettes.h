#pragma once
// The white silhouettes of the evolution scene. Sixteen species have a
// prepared picture, "white/<key>White.png", drawn at its own size; every
// other species is outlined from one frame of its image sheet, traced around
// the frame's opaque pixels two texels at a time.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/display/object.h"

namespace battle {

struct SilhouetteSize {
  float width = 0, height = 0;
};

// The size of a species' prepared silhouette; no value for the species that
// are outlined from their sheet.
std::optional<SilhouetteSize> silhouetteImageSize(std::string_view speciesKey);

// The sheet frame (1-based) that a species without a prepared silhouette is
// outlined from: its "standing1" pose for the species listed with it, fixed
// frames for the grid sheets listed, and frame 1 for everything else.
int silhouetteFrameBySpecies(std::string_view speciesKey);

// Texels of the sheet's picture per step of the traced outline.
inline constexpr int kSilhouetteCoarseness = 2;

// A silhouette of `speciesKey` on the stage, a group at (content width x 0.5
// - 30, content height x 0.5) scaled by the species' pet-screen scale (0.4
// more for "cornip"). An outlined silhouette is traced from the current
// slot's sheet (its path and layout as the catalogue gives them), so a
// stored key the catalogue does not know never becomes part of a path.
std::shared_ptr<engine::Group> newSilhouette(std::string_view speciesKey);

}  // namespace battle
