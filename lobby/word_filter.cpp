/*
 * Gives a text one verdict from a substring search over filterWords and the length of its first
 * run of figures.
 */
#include "lobby/word_filter.h"

#include <string>

#include "engine/core/log.h"

namespace lobby {
namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool isFigure(char c) { return c >= '0' && c <= '9'; }

// The length of the first run of figures (0 when the text has none).
std::size_t firstFigureRun(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !isFigure(text[i])) ++i;
  std::size_t run = 0;
  while (i + run < text.size() && isFigure(text[i + run])) ++run;
  return run;
}

}  // namespace

TextCheck checkText(std::string_view text) {
  engine::print(text);
  const std::string lowered = lowerAscii(text);
  TextCheck result = TextCheck::Clean;
  for (std::string_view word : filterWords()) {
    // An entry must not be empty: find would match it in every text.
    if (lowered.find(lowerAscii(word)) != std::string::npos) {
      result = TextCheck::Offensive;
      break;
    }
  }
  // Tested last, so it overrides Offensive. "12 0123456789" has a first run of 2 and is no phone
  // number; "0123456789" alone has 10 and is one.
  if (firstFigureRun(text) > kLongestFigureRun) result = TextCheck::PhoneNumber;
  return result;
}

TextCheck checkText() { return TextCheck::Nothing; }

}  // namespace lobby
