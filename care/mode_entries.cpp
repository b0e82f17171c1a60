// The table of the modes that the battle menu opens. Every mode is built:
// each puts its own entry in at launch.
#include "care/mode_entries.h"

namespace care {

ModeEntries& modeEntries() {
  // The modes (the world, the chart, the offline and the online battle, the
  // runner, the lobby) put their own entries in at launch.
  static ModeEntries entries{};
  return entries;
}

}  // namespace care
