// The world's assets: the tileset picture and file, the 23 maps written from
// their text layouts, and the walker's sheet "wendroSprite.png".
#pragma once

#include "tools/assetgen/job.h"

namespace assetgen {

void addWorldJobs(JobList& jobs);

}  // namespace assetgen
