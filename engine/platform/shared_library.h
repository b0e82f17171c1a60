#pragma once
// Libraries the game opens at their first use rather than at its start (a
// chain of libraries costs milliseconds to load before the first frame).
#include <dlfcn.h>

namespace engine::platform {

// Looks up `name` in an opened library as the function pointer `out`;
// false (and `out` null) when the library lacks it.
template <class F>
bool bindSymbol(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  return out != nullptr;
}

}  // namespace engine::platform
