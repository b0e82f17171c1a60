// The voxa binary. Replaced by the real entry point once the engine stands.
#include "engine/core/log.h"

int main() {
  engine::print("voxa: engine not built yet");
  return 0;
}
