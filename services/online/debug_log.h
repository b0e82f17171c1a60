#pragma once
// The online layer's debug log. With VOXA_XMPP_DEBUG set, every line of the
// XMPP library's log (raw stanzas among them) goes to stderr for both
// connections, the games service's and the lobby's, with the secrets taken
// out first: the text of every password element (an in-band registration)
// and of every SASL element (auth, response, challenge, success).
#include <string>
#include <string_view>

namespace services::online {

// The text that stands in for a hidden secret.
inline constexpr std::string_view kHiddenSecret = "[hidden]";

// The line with the text inside each password and SASL element replaced by
// kHiddenSecret; everything else as it stands. Any bytes are taken.
std::string withSecretsHidden(std::string_view line);

// Whether the debug log is on (VOXA_XMPP_DEBUG set in the environment).
bool debugLogOn();
// Writes "AREA: LINE" to stderr, the line's secrets hidden, when it is on.
void writeDebugLine(const char* area, const char* line);

}  // namespace services::online
