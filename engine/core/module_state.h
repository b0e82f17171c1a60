#pragma once
// What an engine module keeps for one engine (open alerts, playing sounds,
// decoded pictures, the device flags) lives in that engine: it is made on
// first use and goes away with the engine, so a new engine always starts
// from fresh state and no module has to tell one engine from the next.
#include <cstddef>
#include <memory>

namespace engine::internal {

class ModuleState {
 public:
  virtual ~ModuleState() = default;
  // Called as the engine goes away, before its teardown hooks run and while
  // its display tree still stands: let go of what reaches into the game.
  virtual void release() {}
};

std::size_t newModuleSlot();
// The current engine's state in that slot: null when no engine exists, or
// when the slot is empty and `make` is null.
ModuleState* moduleSlot(std::size_t slot, std::unique_ptr<ModuleState> (*make)());

// The current engine's T (a ModuleState with a default constructor), made
// on first use; null when no engine exists.
template <class T>
T* moduleState() {
  static const std::size_t slot = newModuleSlot();
  return static_cast<T*>(moduleSlot(slot, [] { return std::unique_ptr<ModuleState>(std::make_unique<T>()); }));
}

}  // namespace engine::internal
