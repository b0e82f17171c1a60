// What the evolution scene loads: the white silhouettes of the sixteen
// species that have a prepared one, and the scene's song.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/job.h"

namespace assetgen {

struct SilhouetteSize {
  std::string_view key;
  int width, height;
};
// "white/<key>White.png" is drawn at these sizes.
const std::vector<SilhouetteSize>& preparedSilhouettes();

// The species' standing pose, fitted into width x height and turned white
// (the alpha of the art kept).
Canvas drawWhiteSilhouette(std::string_view speciesKey, int width, int height);

// The evolution song: about 18 s of mono samples.
std::vector<std::int16_t> synthEvolutionSong();

void addEvolutionJobs(JobList& jobs);

}  // namespace assetgen
