// Fonts by role and text measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/text/font_cache.h"
#include "engine/text/fonts.h"

namespace {

using namespace engine;

// Checks font lookup, line breaking and measuring, mostly by comparing one measurement with
// another instead of with fixed pixel sizes. Resolved names are lowercased before the search, so
// their capitals don't matter; the lambda takes unsigned char because std::tolower is undefined
// for negative values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(Fonts, RolesResolveToTheirFacesAndAnUnknownFamilyFallsBackToTheSystemFont) {
  EXPECT_NE(lower(fonts::resolve(Font::pixel())).find("unifont"), std::string::npos);
  EXPECT_NE(lower(fonts::resolve(Font::system())).find("dejavusans"), std::string::npos);
  setConsoleEcho(false);
  // The capture must exist before the lookup below, which logs the warning, and it still receives
  // the line while echo is off.
  ConsoleCapture console;
  EXPECT_EQ(fonts::resolve(Font::named("No Such Family Anywhere")), fonts::resolve(Font::system()));
  setConsoleEcho(true);
  EXPECT_TRUE(console.contains("Font not found: No Such Family Anywhere, using the system font"));
}

TEST(Fonts, MeasureGrowsWithTextAndSize) {
  const auto one = fonts::measure(Font::pixel(), 32, "W", 0);
  const auto five = fonts::measure(Font::pixel(), 32, "WWWWW", 0);
  const auto big = fonts::measure(Font::pixel(), 64, "WWWWW", 0);
  EXPECT_GT(one.width, 0);
  EXPECT_NEAR(five.width, one.width * 5, 1);
  EXPECT_NEAR(big.width, five.width * 2, 2);
  EXPECT_GT(big.height, five.height * 1.5f);
  const auto empty = fonts::measure(Font::pixel(), 32, "", 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_NEAR(empty.height, one.height, 0.5f);  // an empty text still has one line
}

TEST(Fonts, LinesBreakAtNewlinesAndAtTheWrapWidth) {
  const float line = fonts::measure(Font::pixel(), 32, "x", 0).height;
  // The width of five letters serves as the unit for wrapping. The 26-letter word therefore takes
  // five full lines and one more for the last letter, which gives 6.
  const float word = fonts::measure(Font::pixel(), 32, "alpha", 0).width;
  struct Case {
    const char* text;
    float wrap;
    std::size_t lines;
  } cases[] = {
      {"alpha beta", 0, 1},
      {"alpha\nbeta\ngamma", 0, 3},
      {"alpha beta gamma", word + 4, 3},        // one word a line
      {"alpha beta", word * 3, 1},              // all fits
      {"abcdefghijklmnopqrstuvwxyz", word, 6},  // a long word is cut between letters
      {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 70, 2},  // four CJK glyphs, two a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto layout = fonts::internal::layout(Font::pixel(), 32, c.text, c.wrap);
    EXPECT_EQ(layout.lines.size(), c.lines);
    const auto size = fonts::measure(Font::pixel(), 32, c.text, c.wrap);
    // The first line counts with its measured height and each further one adds lineHeight, so
    // three lines give line + 2 * lineHeight.
    EXPECT_NEAR(size.height, line + layout.lineHeight * (c.lines - 1), 0.5f);
    if (c.wrap > 0) {
      // A wrapped text reports the wrap width itself, even when its longest line is shorter, as
      // with "alpha beta" in three words' width.
      EXPECT_EQ(size.width, c.wrap);
    }
  }
}

TEST(Fonts, TextTheFaceCannotShowIsSetInThePixelFont) {
  // DejaVu Sans has no CJK glyphs; the text must still be drawable.
  const auto layout = fonts::internal::layout(Font::system(), 24, "\xE6\x97\xA5\xE6\x9C\xAC", 0);
  EXPECT_EQ(layout.fontFile, fonts::resolve(Font::pixel()));
  // The counterpart: text that the system face can show must not switch fonts.
  const auto latin = fonts::internal::layout(Font::system(), 24, "Settings", 0);
  EXPECT_EQ(latin.fontFile, fonts::resolve(Font::system()));
}

}  // namespace
