// libFuzzer target for the random-number reply: the first two bytes give the
// HTTP status, the rest is the body. A reading is ten rolls of 1 to 6 or
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "battle/random_number_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const long status = (data[0] << 8) | data[1];
  const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
  if (const auto value = battle::readRandomNumberReply(status, body)) {
    if (*value < 1111111111 || *value > 6666666666) std::abort();
  }
  return 0;
}
