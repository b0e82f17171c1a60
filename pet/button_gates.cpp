/*
 * Decides from the build's state flags whether a button may act; one raised flag from its list is
 * enough to refuse.
 */
#include "pet/button_gates.h"

namespace pet {

bool buttonMayAct(ActionButton button, const PetScreenBuild& b) {
  switch (button) {
    case ActionButton::Stats:
      // statsOpen is not in this list, so the button still acts while the stats are open.
      return !(b.menuOpen || b.statsSliding || b.foodMenuOpen || b.isCleaning || b.isBusy || b.isHealing || b.isEgg);
    case ActionButton::Food:
      return !(b.menuOpen || b.foodMenuSliding || b.isEating || b.statsOpen || b.isCleaning || b.isBusy ||
               b.isHealing || b.isEgg);
    case ActionButton::Clean:
      return !(b.menuOpen || b.isCleaning || b.foodMenuOpen || b.statsOpen || b.isBusy || b.isHealing || b.isEgg);
    case ActionButton::Medical:
      // The one case without isHealing: this button still acts during healing.
      return !(b.menuOpen || b.isCleaning || b.foodMenuOpen || b.statsOpen || b.isBusy || b.isEgg);
    case ActionButton::Battle:
      return !(b.menuOpen || b.isCleaning || b.foodMenuOpen || b.statsOpen || b.isHealing || b.isBusy || b.isEgg);
  }
  return false;
}

}  // namespace pet
