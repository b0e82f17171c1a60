// The world's inhabitants' pictures: the people's and the girls' sheets
// (66 x 66, 12 frames in their sequences' orders), the nurse's sheet
// (66 x 67, 8 frames) and the exclamation mark "map/!.png" (34 x 36).
#pragma once

#include "tools/assetgen/job.h"

namespace assetgen {

void addPeopleJobs(JobList& jobs);

}  // namespace assetgen
