// The background and button themes as the build resolves them.
#include "pet/themes.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

class ThemesTest : public PetScreenTest {
 protected:
  // Reads the pictures in the order stats, food, clean, medical, battle. The expected lists are
  // compared by position and must keep that order.
  std::vector<std::string> buttonPictures() {
    std::vector<std::string> paths;
    for (const auto& button : {b().statsButtonTouch, b().foodButtonTouch, b().cleanButtonTouch,
                               b().medicalButtonTouch, b().battleButtonTouch})
      paths.push_back(button->path());
    return paths;
  }
};

const std::vector<std::string> kDefaultButtons{"buttons/statsButton.png", "buttons/foodButton.png",
                                               "buttons/cleanButton.png", "buttons/medicalButton.png",
                                               "buttons/battleButton.png"};

// Builds the screen once per stored value and checks both the pictures shown and that the stored
// value is left as it was, even when the default is shown.
TEST_F(ThemesTest, StoredButtonColoursPickTheirPicturesAndAnythingElseTheDefault) {
  struct Case {
    const char* name;
    save::Value stored;
    std::vector<std::string> pictures;
  };
  const std::vector<std::string> red{"colorButtons/redStatsButton.png", "colorButtons/redFoodButton.png",
                                     "colorButtons/redCleanButton.png", "colorButtons/redMedicalButton.png",
                                     "colorButtons/redBattleButton.png"};
  // The clean picture is called darkBlueCleaningButton here but redCleanButton in the red set, so
  // the paths do not follow one pattern for every colour.
  const std::vector<std::string> darkBlue{
      "colorButtons/darkBlueStatsButton.png", "colorButtons/darkBlueFoodButton.png",
      "colorButtons/darkBlueCleaningButton.png", "colorButtons/darkBlueMedicalButton.png",
      "colorButtons/darkBlueBattleButton.png"};
  // Index 6 is blue, a known theme, yet it shows the default pictures. A colour's name, or a list
  // holding 4, does not count as the number 4 and falls back as well.
  const Case cases[] = {
      {"nothing", "nothing", kDefaultButtons},
      {"red (4)", 4, red},
      {"dark blue (1)", 1, darkBlue},
      {"blue (6)", 6, kDefaultButtons},
      {"out of range", 9, kDefaultButtons},
      {"zero", 0, kDefaultButtons},
      {"negative", -3, kDefaultButtons},
      {"a colour name", "red", kDefaultButtons},
      {"a path", "../../etc/passwd", kDefaultButtons},
      {"a list", save::Value::array({4}), kDefaultButtons},
  };
  storePet("embrik");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    save::setSaveArray("buttonColor", c.stored);
    pet::startGame();
    EXPECT_EQ(buttonPictures(), c.pictures);
    EXPECT_EQ(save::getSaveArray("buttonColor"), c.stored) << "the build stores no button colour";
    pet::teardownGameScreen();
  }
}

// The stored value "nothing" stands for no choice made yet, and it is the case where the build
// writes the default back to the save.
TEST_F(ThemesTest, AFirstBuildStoresAndShowsTheDefaultBackground) {
  storePet("embrik");
  save::setSaveArray("bgColor", "nothing");
  pet::startGame();
  EXPECT_EQ(save::getSaveArray("bgColor"), "colorBackgrounds/blue.png");
  EXPECT_EQ(b().backgroundImage->path(), "colorBackgrounds/blue.png");
  // savedBackground keeps the value read before the default was stored, so it still tells a first
  // build from a later one.
  EXPECT_EQ(b().savedBackground, "nothing");
}

// Unlike "nothing", an unknown path is replaced on screen only and the save keeps it. The pink
// path sits in the right folder and is still refused, so the folder alone does not make a path
// acceptable.
TEST_F(ThemesTest, AStoredBackgroundOutsideTheTenShowsTheDefaultAndStaysStored) {
  storePet("embrik");
  for (const char* stored : {"../../../etc/shadow", "colorBackgrounds/pink.png", "/tmp/x.png", ""}) {
    SCOPED_TRACE(stored);
    save::setSaveArray("bgColor", stored);
    pet::startGame();
    EXPECT_EQ(b().backgroundImage->path(), "colorBackgrounds/blue.png");
    EXPECT_EQ(save::getSaveArray("bgColor"), stored);
    pet::teardownGameScreen();
  }
}

// Two droppings are stored so that their order between themselves can be checked along with the
// other layers.
TEST_F(ThemesTest, AChosenBackgroundIsShownAtItsSizeBehindEverything) {
  storePet("embrik", 5, 2);
  save::setSaveArray("bgColor", "colorBackgrounds/blackandgreen.png");
  pet::startGame();
  const auto& bg = b().backgroundImage;
  EXPECT_EQ(bg->path(), "colorBackgrounds/blackandgreen.png");
  EXPECT_FLOAT_EQ(bg->width(), 936.1f);
  EXPECT_FLOAT_EQ(bg->height(), 1372.8f);
  EXPECT_EQ(bg->x, 320);
  EXPECT_EQ(bg->y, 576);
  // Background, buttons, pet, droppings: each over the ones before it.
  const auto& children = engine::display::stage()->children();
  // Gives an object's position among the stage's children; one that is not there gets
  // children.size(), higher than any real position.
  auto indexOf = [&](const engine::ObjectPtr& o) {
    return std::find(children.begin(), children.end(), o) - children.begin();
  };
  EXPECT_LT(indexOf(bg), indexOf(pet::actionButtonGroup));
  EXPECT_LT(indexOf(pet::actionButtonGroup), indexOf(pet::petSprite));
  EXPECT_LT(indexOf(pet::petSprite), indexOf(b().poopSprites.at(0)));
  EXPECT_LT(indexOf(b().poopSprites.at(0)), indexOf(b().poopSprites.at(1)));
}

// Runs without the pet fixture, so it loads the stores from its own harness and resets them at the
// end, before that harness is destroyed.
TEST(ThemeStore, SettersStoreOnlyKnownValues) {
  test::Harness harness;
  save::loadStores(harness.documents());
  pet::setBackground("colorBackgrounds/red.png");
  EXPECT_EQ(pet::getBackground(), "colorBackgrounds/red.png");
  // A refused value leaves the earlier choice in place rather than going back to a default: red
  // stays here, and theme 3 stays after 7 is tried.
  pet::setBackground("../outside.png");
  EXPECT_EQ(pet::getBackground(), "colorBackgrounds/red.png");
  pet::setButtonTheme(3);
  EXPECT_EQ(pet::getButtonTheme(), 3);
  pet::setButtonTheme(7);
  EXPECT_EQ(pet::getButtonTheme(), 3);
  EXPECT_EQ(pet::buttonThemeIndex("blue"), 6);
  EXPECT_EQ(pet::buttonThemeIndex("darkBlue"), 1);
  // Names are matched with their case, so "Blue" has no index although "blue" gives 6.
  EXPECT_EQ(pet::buttonThemeIndex("Blue"), std::nullopt);
  save::resetStores();
}

}  // namespace
}  // namespace pettest
