/*
 * Turns a system event's type into its fixed name, a string literal that callers never free.
 */
#include "engine/input/events.h"

namespace engine {

const char* SystemEvent::typeName() const {
  switch (type) {
    case SystemEventType::ApplicationStart: return "applicationStart";
    case SystemEventType::ApplicationSuspend: return "applicationSuspend";
    case SystemEventType::ApplicationResume: return "applicationResume";
    case SystemEventType::ApplicationExit: return "applicationExit";
    case SystemEventType::ApplicationOpen: return "applicationOpen";
  }
  // Reached only by a value outside the listed enumerators.
  return "unknown";
}

}  // namespace engine
