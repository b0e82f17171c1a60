/*
 * Checks sprite playback and the cutting of image sheets into frames. The playback tests build
 * sprites through a shared fixture that logs each animation event as text, then advance the
 * virtual clock and compare the log. Two numberings run through them, both from 1: a sprite's
 * frame() is a position in its sequence, while sheetFrame() is the frame of the sheet shown there.
 * The sheet tests read the cut rectangles directly and need a picture only where its size matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image_cache.h"
#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

class SpriteTest : public HarnessTest {
 protected:
  // Four 10 x 10 frames in a row; the picture itself is not needed to cut them.
  ImageSheetPtr sheet = newImageSheet("sprite-test/none.png", GridSheetLayout{10, 10, 4, 40, 10});

  std::shared_ptr<Sprite> make(std::vector<SequenceData> sequences) {
    auto s = display::newSprite(nullptr, sheet, std::move(sequences));
    s->addSpriteListener([this](const SpriteEvent& e) {
      // Indexed by the numeric value of the phase, so the order of these names must match the
      // order of SpritePhase.
      static const char* names[] = {"began", "next", "loop", "ended"};
      events.push_back(std::string(names[static_cast<int>(e.phase)]) + ":" + std::to_string(e.target->frame()));
    });
    return s;
  }
  std::vector<std::string> events;
};

TEST_F(SpriteTest, LoopCountPassesThenEndedOnTheLastFrame) {
  // Two frames in 200 ms: a frame every 100 ms (3 engine frames).
  auto s = make({{"hop", {2, 3}, 200, 2}});
  s->play();
  advanceMs(1000);
  // The first pass closes with "loop" and the last with "ended", never both. The sprite rests at
  // position 2 of {2, 3}, which is sheet frame 3.
  EXPECT_EQ(events, (std::vector<std::string>{"began:1", "next:2", "loop:1", "next:2", "ended:2"}));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sheetFrame(), 3);
}

TEST_F(SpriteTest, EndedComesAfterExactlyLoopCountPasses) {
  auto s = make({{"once", {1, 2, 3}, 300, 1}});
  std::uint64_t endedAt = 0;
  s->addSpriteListener([&](const SpriteEvent& e) {
    if (e.phase == SpritePhase::Ended) endedAt = frame();
  });
  s->play();
  advanceFrames(20);
  EXPECT_EQ(endedAt, 9u);  // 300 ms = 9 frames after play()
  EXPECT_EQ(events.back(), "ended:3");
  events.clear();
  s->play();  // played out: starts over
  advanceFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"began:1"}));
}

TEST_F(SpriteTest, EndlessSequenceLoopsAndFractionalTimesKeepPace) {
  auto s = make({{"idle", {1, 2, 3, 4}, 3333.33, 0}});
  s->play();
  // Three passes last 9999.99 ms, and the extra millisecond carries the clock past the third wrap.
  // Dropping the fraction of a frame's time at each step would let the count drift.
  advanceMs(3333.33 * 3 + 1);
  int loops = 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const auto& e : events) loops += e.rfind("loop", 0) == 0;
  EXPECT_EQ(loops, 3);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SpriteTest, UnknownOrEmptySequenceKeepsTheCurrentFrame) {
  auto s = make({{"walk", {3, 4}, 200, 0}, {"empty", {}, 100, 0}});
  EXPECT_EQ(s->sequence(), "walk");
  s->setFrame(2);
  EXPECT_EQ(s->sheetFrame(), 4);
  s->setSequence("no such pose");
  EXPECT_EQ(s->sequence(), "walk");
  EXPECT_EQ(s->sheetFrame(), 4);
  s->setSequence("empty");
  // A sequence without frames has nothing to play: play() neither starts the sprite nor sends
  // "began", and the picture shown before stays.
  s->play();
  advanceMs(500);
  EXPECT_EQ(s->sheetFrame(), 4);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(events.empty());
}

TEST_F(SpriteTest, SetSequenceShowsItsFirstFrameWithoutPlaying) {
  auto s = make({{"a", {1, 2}, 200, 0}, {"b", {4, 3}, 200, 0}});
  s->play();
  advanceMs(150);
  s->setSequence("b");
  EXPECT_EQ(s->sequence(), "b");
  EXPECT_EQ(s->sheetFrame(), 4);
  EXPECT_FALSE(s->isPlaying());
  // Drops what "a" logged while playing, so that only events sent after the switch could fail the
  // test.
  events.clear();
  advanceMs(500);
  EXPECT_TRUE(events.empty());
}

TEST_F(SpriteTest, PauseHoldsTheFrameAndPlayGoesOnFromIt) {
  auto s = make({{"run", {1, 2, 3, 4}, 400, 0}});
  s->play();
  advanceMs(150);  // into frame 2
  s->pause();
  EXPECT_EQ(s->frame(), 2);
  advanceMs(1000);
  EXPECT_EQ(s->frame(), 2);
  s->play();
  advanceMs(50);
  // Each frame lasts 100 ms. The pause came over 150 ms in, and 50 ms more reaches frame 3 only
  // because the time already spent in frame 2 is kept; restarting that frame would still show 2.
  EXPECT_EQ(s->frame(), 3);
}

TEST_F(SpriteTest, SetFrameIsClampedToTheSequence) {
  auto s = make({{"run", {1, 2, 3}, 300, 0}});
  for (auto [asked, shown] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{9, 3}, std::pair{-4, 1}}) {
    s->setFrame(asked);
    EXPECT_EQ(s->frame(), shown) << asked;
  }
}

TEST_F(SpriteTest, RemovedSpriteStopsAndSendsNothing) {
  auto s = make({{"run", {1, 2}, 100, 0}});
  s->play();
  advanceFrames(1);
  display::remove(s);
  events.clear();
  advanceMs(500);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(s->isPlaying());
}

TEST(ImageSheet, TrimmedFramesShowAtTheUntrimmedSizeWithTheRectangleOffset) {
  test::Harness h;
  PackedSheetLayout layout;
  layout.sheetContentWidth = 100;
  layout.sheetContentHeight = 50;
  // The second frame's picture is a 30 x 20 rectangle at (40, 5) of the sheet, placed at (6, 12)
  // within an untrimmed 40 x 50 frame.
  layout.frames = {{0, 0, 40, 50, std::nullopt}, {40, 5, 30, 20, SheetTrim{6, 12, 40, 50}}};
  auto sheet = newImageSheet("sheet-test/packed.png", layout);
  ASSERT_EQ(sheet->frameCount(), 2);
  const CutFrame& trimmed = sheet->frame(2);
  EXPECT_EQ(trimmed.srcX, 40);
  EXPECT_EQ(trimmed.srcY, 5);
  EXPECT_EQ(trimmed.srcW, 30);
  EXPECT_EQ(trimmed.offsetX, 6);
  EXPECT_EQ(trimmed.offsetY, 12);
  EXPECT_EQ(trimmed.frameW, 40);
  EXPECT_EQ(trimmed.frameH, 50);
  EXPECT_EQ(trimmed.rectW, 30);
  auto sprite = display::newSprite(nullptr, sheet, {{"pose", {1, 2}, 200, 0}});
  sprite->setFrame(2);
  EXPECT_EQ(sprite->width(), 40);  // the untrimmed size: poses share an anchor
  EXPECT_EQ(sprite->height(), 50);
  // Numbers beyond the sheet give the last frame, and 0 gives the first, since frames count from
  // 1.
  EXPECT_EQ(sheet->frame(99).srcX, 40);  // clamped
  EXPECT_EQ(sheet->frame(0).srcX, 0);
}

TEST(ImageSheet, GridCutsRowByRowWithFractionalHeights) {
  test::Harness h;
  // Frames 30 wide in a 100-wide picture: 3 columns (the remainder unused).
  auto sheet = newImageSheet("sheet-test/grid.png", GridSheetLayout{30, 12.5, 7, 100, 40});
  ASSERT_EQ(sheet->frameCount(), 7);
  struct Case {
    int n;
    float x, y;
  };
  // With three columns, frame 3 ends the first row at x 60, frame 4 starts the second at y 12.5,
  // and frame 7 the third at y 25.
  for (Case c : {Case{1, 0, 0}, Case{3, 60, 0}, Case{4, 0, 12.5f}, Case{7, 0, 25}}) {
    EXPECT_FLOAT_EQ(sheet->frame(c.n).srcX, c.x) << c.n;
    EXPECT_FLOAT_EQ(sheet->frame(c.n).srcY, c.y) << c.n;
    EXPECT_FLOAT_EQ(sheet->frame(c.n).frameH, 12.5f);
  }
  // 1e-6 slack: 3 frames of 33.333333 fill 100 exactly.
  auto thirds = newImageSheet("sheet-test/thirds.png", GridSheetLayout{100.0 / 3, 10, 4, 100, 20});
  EXPECT_FLOAT_EQ(thirds->frame(4).srcY, 10);
}

TEST(ImageSheet, MissingContentSizeComesFromThePicture) {
  test::Harness h;
  images::internal::addPicture("sheet-test/food.png", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 200));
  // Zero for the content size means taking it from the picture: 64 wide makes two columns of 32,
  // so frame 2 starts at x 32.
  auto sheet = newImageSheet("sheet-test/food.png", GridSheetLayout{32, 32, 2, 0, 0});
  EXPECT_TRUE(sheet->loaded());
  EXPECT_EQ(sheet->frame(2).srcX, 32);
  EXPECT_EQ(sheet->frame(2).srcY, 0);
  // A picture drawn at twice the content size: source rectangles scale, shown sizes do not.
  images::internal::addPicture("sheet-test/double.png", 80, 20, std::vector<std::uint8_t>(80 * 20 * 4, 200));
  auto hi = newImageSheet("sheet-test/double.png", GridSheetLayout{10, 10, 4, 40, 10});
  // The picture is 80 wide for a content width of 40, a scale of 2, so frame 2 moves from x 10 to
  // 20 in the source while frameW stays 10.
  EXPECT_EQ(hi->frame(2).srcX, 20);
  EXPECT_EQ(hi->frame(2).srcW, 20);
  EXPECT_EQ(hi->frame(2).frameW, 10);
}

}  // namespace
