#pragma once
// What text the lobby lets through to the server. A user name or a chat
// text that is not valid UTF-8, or holds a control character, would break
// the XML stream (or be cut by it), so it is refused with the message the
// screen already shows for a refused name or text. Every other character,
// emoji and joiners included, passes.
#include <string_view>

namespace lobby {

// Valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF) with
// no control character (U+0000..U+001F, U+007F, U+0080..U+009F). Chat texts
// are checked after their line breaks are removed.
bool isCleanText(std::string_view text);

}  // namespace lobby
