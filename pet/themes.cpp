/*
 * Checks, stores and reads the background path and the button theme, and makes the pictures they
 * select. Both setters log and store nothing when given an unknown value. The picture makers check
 * again, so a missing or odd stored value ends in a default picture. The setters leave pictures
 * already made alone; a new choice shows only in images made afterwards.
 */
#include "pet/themes.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "save/save.h"

namespace pet {
namespace {

constexpr const char* kBackgroundKey = "bgColor";
constexpr const char* kButtonThemeKey = "buttonColor";
constexpr float kBackgroundWidth = 936.1f, kBackgroundHeight = 1372.8f;
constexpr float kButtonWidth = 120, kButtonHeight = 146, kButtonY = 950, kButtonScale = 0.8f;

struct ThemeColour {
  std::string_view name;
  int theme;
};
// The numbers start at 1 and are what the save holds, so renumbering a colour would change what
// existing saves show.
constexpr std::array<ThemeColour, kThemeCount> kThemeColours{
    {{"darkBlue", 1}, {"green", 2}, {"purple", 3}, {"red", 4}, {"yellow", 5}, {"blue", 6}}};

bool isKnownBackground(std::string_view path) {
  return std::any_of(backgroundPaths.begin(), backgroundPaths.end(),
                     [&](const char* known) { return path == known; });
}

const char* pictureOf(const std::array<const char*, kThemeCount>& table, int theme) {
  // Must come before the index is taken: theme 0 would give -1, which wraps to a huge size_t.
  // Theme 3 reads entry 2.
  if (theme < 1 || theme > kThemeCount) theme = kDefaultButtonTheme;
  return table[static_cast<std::size_t>(theme - 1)];
}

std::shared_ptr<engine::Image> newButton(const std::array<const char*, kThemeCount>& table, int theme, float x,
                                         const char* name) {
  auto image = engine::display::newImageRect(nullptr, pictureOf(table, theme), kButtonWidth, kButtonHeight);
  image->x = x;
  image->y = kButtonY;
  // The drawn width is 120 * 0.8 = 96 and the buttons stand 120 apart (80, 200 and so on to 560),
  // which leaves gaps of 24.
  image->xScale = image->yScale = kButtonScale;
  image->name = name;
  return image;
}

}  // namespace

std::optional<int> buttonThemeIndex(std::string_view colourName) {
  for (const auto& c : kThemeColours)
    if (c.name == colourName) return c.theme;
  return std::nullopt;
}

void setBackground(std::string_view path) {
  if (!isKnownBackground(path)) {
    engine::print("setBackground: not a known background, nothing stored");
    return;
  }
  save::setSaveArray(kBackgroundKey, std::string(path));
}

// Returns the stored text unchecked. The word "nothing" stands for no stored value, and
// startGame's theme step compares against it to store the default.
std::string getBackground() { return save::slotString(kBackgroundKey, "nothing"); }

// An unknown stored path is replaced only in the result; the save keeps it.
std::string shownBackground() {
  auto stored = getBackground();
  return isKnownBackground(stored) ? stored : std::string(kDefaultBackground);
}

void setButtonTheme(int theme) {
  if (theme < 1 || theme > kThemeCount) {
    engine::print("setButtonTheme: not a theme number, nothing stored");
    return;
  }
  save::setSaveArray(kButtonThemeKey, theme);
}

std::optional<int> getButtonTheme() {
  auto n = save::asInt(save::getSaveArray(kButtonThemeKey));
  // The empty test comes first because the range tests dereference n; a stored 0 counts as no
  // theme.
  if (!n || *n < 1 || *n > kThemeCount) return std::nullopt;
  return n;
}

int buttonThemeOrDefault() { return getButtonTheme().value_or(kDefaultButtonTheme); }

std::shared_ptr<engine::Image> newBackgroundImage() {
  auto image = engine::display::newImageRect(nullptr, shownBackground(), kBackgroundWidth, kBackgroundHeight);
  image->x = engine::display::contentCenterX();
  image->y = engine::display::contentCenterY();
  image->name = "backgroundImage";
  return image;
}

std::shared_ptr<engine::Image> newStatsButton(int theme) { return newButton(statsButtonImages, theme, 80, "statsButton"); }
std::shared_ptr<engine::Image> newFoodButton(int theme) { return newButton(foodButtonImages, theme, 200, "foodButton"); }
std::shared_ptr<engine::Image> newCleanButton(int theme) { return newButton(cleanButtonImages, theme, 320, "cleanButton"); }
std::shared_ptr<engine::Image> newMedicalButton(int theme) {
  return newButton(medicalButtonImages, theme, 440, "medicalButton");
}
std::shared_ptr<engine::Image> newBattleButton(int theme) {
  return newButton(battleButtonImages, theme, 560, "battleButton");
}

}  // namespace pet
