#pragma once
// checkText: the lobby's word filter, run on a user name before it is taken
// and on a chat text before it is sent (never on what arrives: a peer's
// lines are shown as they came).
//
// The text is lower-cased (ASCII) and every listed word is looked for in it
// as a plain substring, inside longer words too. Then the first run of
// figures in the text decides alone whether it is a phone number: a run of
// more than 9 figures is one, whatever else the text holds.
#include <span>
#include <string_view>

namespace lobby {

enum class TextCheck {
  Offensive,    // a listed word was found
  PhoneNumber,  // the first run of figures is longer than 9
  Clean,
  Nothing,      // no text at all was given
};

TextCheck checkText(std::string_view text);
TextCheck checkText();  // no text: Nothing

// The filter's list as it is written (lobby/word_list.cpp): 128 entries,
// each in the case form it is listed in.
std::span<const std::string_view> filterWords();

// The longest run of figures that is not yet a phone number.
inline constexpr std::size_t kLongestFigureRun = 9;

}  // namespace lobby
