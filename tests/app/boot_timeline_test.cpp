// What the boot screen shows over time, and the start-up branch it hands
// over to.
#include <algorithm>

#include "app/boot_screen.h"
#include "app/first_run.h"
#include "app/startup.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using engine::kFrameMs;

class BootTimelineTest : public AppTest {
 protected:
  float alphaOf(const std::string& name) const {
    auto o = findByName(name);
    return o ? o->alpha : -1;
  }
  std::size_t stageIndex(const engine::ObjectPtr& o) const {
    const auto& children = engine::display::stage()->children();
    return static_cast<std::size_t>(std::find(children.begin(), children.end(), o) - children.begin());
  }
  int linesPrinted(const std::string& line) const {
    return static_cast<int>(std::count(consoleLines().begin(), consoleLines().end(), line));
  }
};

TEST_F(BootTimelineTest, FadesInHoldsAndHandsOverAt1200WithAPetStored) {
  writeEarlierRun({{"zindle", "embrik"}, {"level", 5}});
  app::startApp();

  // 0 ms: the blue backdrop, both logos and the title, all three transparent.
  auto backdrop = std::dynamic_pointer_cast<engine::Rect>(findByName("bootBackground"));
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->x, 320);
  EXPECT_EQ(backdrop->y, 480);
  EXPECT_EQ(backdrop->width(), 640);
  EXPECT_EQ(backdrop->height(), 960);
  EXPECT_FLOAT_EQ(backdrop->xScale, 1.5f);
  EXPECT_FLOAT_EQ(backdrop->yScale, 1.5f);
  EXPECT_EQ(backdrop->fill.kind, engine::Fill::Kind::Gradient);
  EXPECT_EQ(backdrop->fill.direction, engine::GradientDirection::Down);
  EXPECT_EQ(backdrop->fill.from, (engine::Color{0, 95.0f / 255, 203.0f / 255, 1}));
  EXPECT_EQ(backdrop->fill.to, (engine::Color{0, 55.0f / 255, 184.0f / 255, 1}));
  auto logo1 = std::dynamic_pointer_cast<engine::Image>(findByName("bootLogo1"));
  auto logo2 = std::dynamic_pointer_cast<engine::Image>(findByName("bootLogo2"));
  auto title = findByText("VOXA-R9");
  ASSERT_TRUE(logo1 && logo2 && title);
  EXPECT_EQ(logo1->path(), "MISCimages/t1.png");
  EXPECT_EQ(logo2->path(), "MISCimages/t2.png");
  EXPECT_TRUE(logo1->loaded() && logo2->loaded());
  EXPECT_EQ((std::pair{logo1->x, logo1->y}), (std::pair{320.0f, 320.0f}));
  EXPECT_EQ((std::pair{logo2->x, logo2->y}), (std::pair{320.0f, 370.0f}));
  EXPECT_EQ((std::pair{title->x, title->y}), (std::pair{320.0f, 676.0f}));
  EXPECT_EQ(title->font(), engine::Font::pixel());
  EXPECT_EQ(title->fontSize(), 48);
  EXPECT_FLOAT_EQ(title->xScale, 1.1f);
  EXPECT_EQ(logo1->alpha, 0);
  EXPECT_EQ(logo2->alpha, 0);
  EXPECT_EQ(title->alpha, 0);

  // 600 ms: the first logo is in, the second on its way, the title not yet.
  runUntil(600);
  EXPECT_EQ(logo1->alpha, 1);
  EXPECT_GT(logo2->alpha, 0.5f);
  EXPECT_LT(logo2->alpha, 1);
  EXPECT_EQ(title->alpha, 0);

  // 1100 ms: all in, held; nothing handed over yet.
  runUntil(1100);
  EXPECT_EQ(logo1->alpha, 1);
  EXPECT_EQ(logo2->alpha, 1);
  EXPECT_EQ(title->alpha, 1);
  EXPECT_TRUE(findByName("bootBackground"));
  EXPECT_FALSE(findByName("backgroundImage"));

  // launchApp runs at 1200: the backdrop goes and the pet screen comes.
  while (findByName("bootBackground")) advanceFrames(1);
  EXPECT_GE(nowMs(), 1200 - 1e-6);
  EXPECT_LT(nowMs(), 1200 + kFrameMs);
  EXPECT_FALSE(app::bootBackground);

  // 1300 ms: the pet screen stands over the logos and title, which are
  // still fading out beneath it.
  runUntil(1300);
  auto petScreen = findByName("backgroundImage");
  ASSERT_TRUE(petScreen);
  for (const engine::ObjectPtr& o : {engine::ObjectPtr(logo1), engine::ObjectPtr(logo2), engine::ObjectPtr(title)}) {
    EXPECT_FALSE(o->isRemoved());
    EXPECT_GT(o->alpha, 0);
    EXPECT_LT(o->alpha, 1);
    EXPECT_LT(stageIndex(o), stageIndex(petScreen));
  }

  // The fade-out lasts 250 ms; then they are removed.
  runUntil(1200 + 250 + 2 * kFrameMs);
  EXPECT_TRUE(logo1->isRemoved() && logo2->isRemoved() && title->isRemoved());
  EXPECT_TRUE(findByName("backgroundImage"));
  EXPECT_TRUE(findByName("petSprite"));
}

TEST_F(BootTimelineTest, AnEmptySlotKeepsTheBackdropAndStartsTheFirstRun100MsAfterLaunch) {
  app::startApp();  // a first start: slot 1 holds "nothing"
  auto logo1 = findByName("bootLogo1");
  ASSERT_TRUE(logo1);

  runUntil(1100);
  EXPECT_EQ(logo1->alpha, 1);
  EXPECT_EQ(linesPrinted(app::kFirstRunLine), 0);

  // The first frame of the fade-out is the first after launchApp ran.
  while (logo1->alpha == 1) advanceFrames(1);
  const double fadingFrom = nowMs();
  EXPECT_GE(fadingFrom, 1200 - 1e-6);
  EXPECT_LE(fadingFrom, 1200 + kFrameMs + 1e-6);

  // 1300 ms (100 after launchApp): the intro hook runs, once, over the backdrop.
  runUntil(1300 - kFrameMs);
  EXPECT_EQ(linesPrinted(app::kFirstRunLine), 0);
  runUntil(1300);
  EXPECT_EQ(linesPrinted(app::kFirstRunLine), 1);
  EXPECT_TRUE(findByName("bootBackground"));
  EXPECT_FALSE(findByName("backgroundImage"));

  runUntil(3000);
  EXPECT_EQ(linesPrinted(app::kFirstRunLine), 1);
  EXPECT_TRUE(findByName("bootBackground"));  // it stays until a starter is chosen
  EXPECT_FALSE(findByName("bootLogo1"));
  EXPECT_FALSE(findByName("bootLogo2"));
  EXPECT_FALSE(findByText("VOXA-R9"));
}

}  // namespace
}  // namespace apptest
