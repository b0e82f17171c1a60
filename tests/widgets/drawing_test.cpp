// The widgets and the native UI are made of display objects, so the
// software renderer shows them.
#include <gtest/gtest.h>

#include "engine/headless/offscreen.h"
#include "tests/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

class DrawingTest : public EngineTest {
 protected:
  engine::headless::Picture render() {
    std::string error;
    engine::headless::Picture p = engine::headless::renderPicture(&error);
    EXPECT_FALSE(p.empty()) << error;
    return p;
  }
  // How many pixels of a box differ clearly from `c`.
  static int countUnlike(const engine::headless::Picture& p, int x0, int y0, int x1, int y1, engine::Color c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const engine::Color q = p.at(x, y);
        if (std::abs(q.r - c.r) + std::abs(q.g - c.g) + std::abs(q.b - c.b) > 0.3f) ++n;
      }
    return n;
  }
};

TEST_F(DrawingTest, AnAlertDimsTheScreenAndShowsItsBox) {
  auto page = engine::display::newRect(nullptr, 320, 576, 640, 1152);
  page->setFillColor(1, 1, 1);
  frames(1);
  const engine::Color before = render().at(20, 20);
  EXPECT_GT(before.r, 0.95f);
  engine::native::showAlert("VOXA-R9", "Saved", {"OK"});
  frames(1);
  const auto p = render();
  EXPECT_LT(p.at(20, 20).r, 0.8f);   // dimmed
  EXPECT_GT(p.at(320, 576).r, 0.8f);  // the box is light
  // The title's dark letters lie in the upper part of the box.
  const engine::Bounds title = findText(engine::display::internal::nativeLayer(), "VOXA-R9")->contentBounds();
  EXPECT_GT(countUnlike(p, static_cast<int>(title.xMin), static_cast<int>(title.yMin), static_cast<int>(title.xMax),
                        static_cast<int>(title.yMax), p.at(320, static_cast<int>(title.yMin) - 4)),
            20);
}

TEST_F(DrawingTest, ASwitchShowsItsStateInColour) {
  engine::widget::SwitchOptions o;
  o.x = 320;
  o.y = 300;
  o.scale = 2;
  auto sw = engine::widget::newSwitch(o);
  frames(1);
  // Left of the knob's off place lies the track; right of it the knob.
  const engine::Color off = render().at(320 + 80, 300);
  sw->setState(true);
  frames(1);
  const engine::Color on = render().at(320 - 80, 300);
  EXPECT_GT(on.g, on.r + 0.2f);  // green when on
  EXPECT_NEAR(off.r, off.g, 0.1f);  // grey when off
}

TEST_F(DrawingTest, AFieldsEditorShowsWhatWasTyped) {
  auto field = engine::native::newTextField(nullptr, 320, 400, 400, 80);
  field->fontSize = 40;
  frames(1);
  const auto emptyPic = render();
  EXPECT_GT(emptyPic.at(320, 400).r, 0.95f);  // its white background
  EXPECT_EQ(countUnlike(emptyPic, 140, 370, 500, 430, {1, 1, 1, 1}), 0);
  engine::native::setKeyboardFocus(field);
  type("Hello");
  const auto typed = render();
  EXPECT_GT(countUnlike(typed, 130, 370, 510, 430, {1, 1, 1, 1}), 50);  // dark letters
  // A field far off screen draws nothing on screen.
  field->x = 20000;
  frames(1);
  EXPECT_EQ(countUnlike(render(), 0, 0, 640, 1152, {0, 0, 0, 1}), 0);
}

TEST_F(DrawingTest, AScrollViewClipsItsContent) {
  engine::widget::ScrollViewOptions o;
  o.x = 320;
  o.y = 576;
  o.width = 400;
  o.height = 300;
  o.backgroundColor = engine::Color{0, 0, 1, 1};
  auto view = engine::widget::newScrollView(o);
  auto tall = engine::display::newRect(nullptr, 200, 500, 400, 1000);
  tall->setFillColor(1, 0, 0);
  view->insert(tall);
  frames(1);
  const auto p = render();
  EXPECT_GT(p.at(320, 576).r, 0.9f);  // inside: the content
  EXPECT_LT(p.at(320, 760).r, 0.1f);  // below the view: nothing drawn
}

}  // namespace
}  // namespace widgets_test
