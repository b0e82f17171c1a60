// Food and droppings: the food menu's pictures, the eaten-food sheets and the
// dropping sheet.
#pragma once

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/job.h"

namespace assetgen {

// An apple on a w x h grid with 0 (whole) to 3 (core) bites taken.
Canvas drawApple(int w, int h, int bites);
// A pizza slice on a w x h grid with 0 (whole) to 3 (crust only) bites taken.
Canvas drawPizzaSlice(int w, int h, int bites);

void addFoodJobs(JobList& jobs);

}  // namespace assetgen
