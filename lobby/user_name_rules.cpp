/*
 * Judges a proposed user name and returns a single message to show. Every failed rule overwrites
 * the refusal before it, so the order of the tests sets which message wins.
 */
#include "lobby/user_name_rules.h"

#include <algorithm>

#include "lobby/lobby_text.h"
#include "lobby/word_filter.h"

namespace lobby {
namespace {

bool isLetterOrFigure(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Printable ASCII other than letters, figures and the space, or a control
// character; bytes above 127 pass here when they form valid UTF-8.
bool holdsPunctuationOrControl(std::string_view name) {
  for (char ch : name) {
    // Where char is signed, a byte above 127 would be negative without this cast and be taken for
    // a control character.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
    if (c < 0x7F && c != ' ' && !isLetterOrFigure(c)) return true;
  }
  return !isCleanText(name);
}

}  // namespace

std::optional<std::string> userNameRefusal(std::string_view name, const std::vector<std::string>& onlineNames) {
  std::optional<std::string> refusal;
  if (holdsPunctuationOrControl(name)) refusal = kMsgUseLettersAndFigures;
  switch (checkText(name)) {
    case TextCheck::Offensive: refusal = kMsgKeepItClean; break;
    case TextCheck::PhoneNumber: refusal = kMsgNoPhoneNumbers; break;
    default: break;
  }
  // all_of is true for an empty range, so an empty name is refused here too.
  if (std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; })) refusal = kMsgNoUsername;
  // Counts bytes: seven two-byte letters make 14 and are refused.
  if (name.size() > kLongestUserName) refusal = kMsgTooLong;
  if (refusal) return refusal;
  if (std::find(onlineNames.begin(), onlineNames.end(), name) != onlineNames.end()) return std::string(kMsgInUse);
  return std::nullopt;
}

}  // namespace lobby
