// The screens' small pictures: logos, light bar, swipe hint, flash, menu row,
// back button, gear, beams, delete icon and the new-pet title.
#pragma once

#include "tools/assetgen/job.h"

namespace assetgen {

void addMiscJobs(JobList& jobs);

}  // namespace assetgen
