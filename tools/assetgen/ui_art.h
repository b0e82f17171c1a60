// The pet screen's themes: the five action buttons in six colour sets and
// the ten backgrounds with their thumbnails.
#pragma once

#include "tools/assetgen/job.h"

namespace assetgen {

void addThemeJobs(JobList& jobs);

}  // namespace assetgen
