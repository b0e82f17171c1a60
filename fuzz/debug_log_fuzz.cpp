// libFuzzer target for the debug log's hiding of secrets: any bytes taken as
// a line of the XMPP library's log. It must never crash or read out of
// bounds, and whatever stood inside a password element whose end is in the
// line must not come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/online/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string shown = services::online::withSecretsHidden(line);
  // A password element wrapped round the input as the library writes one.
  const std::string secret = "S3cr" + std::to_string(size) + "et";
  const std::string wrapped = line + "<password>" + secret + "</password>" + line;
  if (services::online::withSecretsHidden(wrapped).find(secret) != std::string::npos &&
      line.find(secret) == std::string::npos) {
    std::abort();
  }
  (void)shown;
  return 0;
}
