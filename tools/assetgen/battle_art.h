// The battles' pictures: READY and COUNT of the shake phase, the health-bar
// frame, the two shots and the banner of a lost battle.
#pragma once

#include "tools/assetgen/job.h"

namespace assetgen {

void addBattleJobs(JobList& jobs);

}  // namespace assetgen
