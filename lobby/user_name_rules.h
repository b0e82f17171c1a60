#pragma once
// The rules a new user name must pass before the player is asked to confirm
// it. Rules 1 to 4 are all tested and the message of the last one that fails
// is the one shown; the in-use rule is tested only when the first four pass.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr const char* kMsgUseLettersAndFigures = "Please Use A-Z 0-9";
inline constexpr const char* kMsgKeepItClean = "Please Keep It Clean";
inline constexpr const char* kMsgNoPhoneNumbers = "Please No Phone Numbers";
inline constexpr const char* kMsgNoUsername = "No Username";
inline constexpr const char* kMsgTooLong = "Please Under 12 Characters";
inline constexpr const char* kMsgInUse = "Username Already In Use";
inline constexpr const char* kMsgConnectionError = "Connection Error";

inline constexpr std::size_t kLongestUserName = 12;  // bytes

// The message of the rule that refuses `name`, or none when it may be taken.
// A name equal to one of `onlineNames` (case counts) is in use. A name that is
// not valid UTF-8 or holds a control character fails the first rule, so it
// never reaches the online stream.
std::optional<std::string> userNameRefusal(std::string_view name, const std::vector<std::string>& onlineNames);

}  // namespace lobby
