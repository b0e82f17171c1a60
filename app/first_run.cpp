/*
 * Logs the first run before handing control to the light-bar intro.
 */
#include "app/first_run.h"

#include "app/light_bar_intro.h"
#include "engine/core/log.h"

namespace app {

void startFirstRun() {
  engine::print(kFirstRunLine);
  playLightBarIntro();
}

}  // namespace app
