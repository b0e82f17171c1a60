#include "app/launch.h"

#include "app/boot_screen.h"
#include "app/first_run.h"
#include "app/start_game_placeholder.h"
#include "engine/time/timer.h"
#include "save/typed_readers.h"

namespace app {

void launchApp() {
  // The per-slot key tables are constant data, complete for slots 1 to 16
  // from the start (save/slot_keys.h). The pet screen's run-wide values
  // (theme tables, the back-key listener, the font) join here with the pet
  // screen.
  runStartupBranch();
}

void runStartupBranch() {
  if (save::currentSpecies() == "nothing") {
    engine::timer::after(kFirstRunDelayMs, startFirstRun);
    return;
  }
  // A species the catalogue does not know is mended by the pet screen.
  removeBootBackground();
  startGamePlaceholder();
}

}  // namespace app
