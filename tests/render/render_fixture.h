#pragma once
// A fresh engine per test, a quiet console, and a way to look at the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/headless/offscreen.h"

namespace render_test {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() { engine::setConsoleEcho(false); }
  ~RenderFixture() override { engine::setConsoleEcho(true); }

  engine::headless::Picture frame() {
    std::string error;
    engine::headless::Picture p = engine::headless::renderPicture(&error);
    EXPECT_FALSE(p.empty()) << error;
    return p;
  }

  engine::ConsoleCapture console;
  engine::EngineContext engine;
};

// Colour comparison to a tolerance of a few steps of 255.
inline ::testing::AssertionResult near(const engine::Color& got, const engine::Color& want, float tolerance = 0.03f) {
  auto close = [&](float a, float b) { return a - b <= tolerance && b - a <= tolerance; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// A solid picture in memory, with an optional one-pixel marker.
std::vector<std::uint8_t> solidPixels(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

}  // namespace render_test
