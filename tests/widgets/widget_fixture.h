#pragma once
// Fixture and finders for the widget and native UI tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/harness.h"

namespace widgets_test {

// The shared harness, with the few extra moves these tests make: a drag
// that may keep the finger down, and short names for stepping and typing.
class EngineTest : public test::HarnessTest {
 protected:
  engine::EngineContext& ctx() { return engine(); }
  void frames(int n = 1) { advanceFrames(n); }
  void tap(float x, float y) { tapAt(x, y); }
  // A finger put down at `from`, moved to `to` in `steps` frames, and lifted
  // there at once when `release` is set.
  void drag(engine::Point from, engine::Point to, int steps, bool release = true) {
    touch(engine::TouchPhase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(steps);
      touch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    if (release) touch(engine::TouchPhase::Ended, to.x, to.y);
  }
  void type(const std::string& utf8) { typeText(utf8); }
};

// The texts under a group, depth first (to find what an alert shows).
inline void collectTexts(const engine::ObjectPtr& o, std::vector<std::shared_ptr<engine::Text>>& out) {
  if (!o) return;
  if (auto t = std::dynamic_pointer_cast<engine::Text>(o)) out.push_back(t);
  if (auto g = std::dynamic_pointer_cast<engine::Group>(o))
    for (const auto& c : g->children()) collectTexts(c, out);
}

inline std::shared_ptr<engine::Text> findText(const engine::ObjectPtr& root, const std::string& text) {
  std::vector<std::shared_ptr<engine::Text>> all;
  collectTexts(root, all);
  for (auto& t : all)
    if (t->text() == text) return t;
  return nullptr;
}

inline engine::Point centreOf(const engine::ObjectPtr& o) {
  const engine::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

}  // namespace widgets_test
