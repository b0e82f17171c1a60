#include "app/first_run.h"

#include "engine/core/log.h"

namespace app {

// The light-bar intro and the starter choice hang here.
void startFirstRun() { engine::print(kFirstRunLine); }

}  // namespace app
