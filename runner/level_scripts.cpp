/*
 * Lays out a level piece by piece while the run goes on. Level 1 is a chain of pieces: one block
 * of a segment carries a callback that runs level1Step for the next. Levels 2 and 3 run on a timer
 * instead, where scriptedStep lays out a segment and arms the next step until the finish box has
 * come. Both kinds of step raise segmentCount, stop when dashOver is set, and put the tier from
 * levelSteps into the run before they make pieces. Callbacks hold the run weakly and do nothing
 * once it is gone.
 */
#include "runner/level_scripts.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "runner/level_plan.h"
#include "runner/track_pieces.h"

namespace runner {
namespace {

// A console line for each segment that a run reaches.
void logSegment(int segment) { engine::print("dash segment " + std::to_string(segment)); }

// ---------------------------------------------------------------------------
// Level 1: level-1 blocks and spikes made at (x, 1500 + offset), travelling
// to y -2000 over their base time / the speed factor.
// ---------------------------------------------------------------------------

enum class L1 { Block, Static, Spike, Finish };
struct L1Piece {
  L1 kind;
  float width = 0, height = 0, x = 0, offset = 0;
  // Pieces that start further off get more time, which keeps their speeds close. In segment 1,
  // offset 0 covers 3500 units in 10000 ms (0.35 per ms) and offset 500 covers 4000 in 12000 ms
  // (0.33).
  double time = 0;
  // The block that brings the next segment; layOutLevel1 ignores the flag on a spike.
  bool chain = false;
};

L1Piece block(float w, float h, float x, float off, double t, bool chain = false) {
  return {L1::Block, w, h, x, off, t, chain};
}
L1Piece fixed(float w, float h, float x, float off, double t, bool chain = false) {
  return {L1::Static, w, h, x, off, t, chain};
}
L1Piece spike(float x, float off, double t) { return {L1::Spike, 0, 0, x, off, t, false}; }

// Segments 1 to 11 each mark exactly one piece as chain. With none the level would stop there, and
// with two the next step would run twice. Segment 12 has no pieces, so the chain ends with it.
std::vector<L1Piece> level1Segment(int k) {
  switch (k) {
    case 1:
      return {block(100, 100, 0, 0, 10000, true), block(200, 100, 0, 250, 11000), block(300, 100, 0, 500, 12000)};
    case 2:
      return {spike(1500, 0, 10000), block(100, 1300, 0, -100, 10000), block(100, 600, 1200, -100, 10000, true)};
    case 3:
    case 4:
      return {spike(1500, 140, 10500), block(100, 1300, 0, -100, 10000), block(100, 600, 1200, -100, 10000, true)};
    case 5: {
      std::vector<L1Piece> p;
      const float rows[][3] = {{100, 0, 10000},    {200, 250, 11000},  {300, 500, 12000}, {400, 750, 13000},
                               {300, 1300, 14000}, {200, 1850, 15000}, {100, 2400, 16000}};
      for (const auto& r : rows) p.push_back(block(r[0], 100, 0, r[1], r[2]));
      p.back().chain = true;
      return p;
    }
    case 6:
      return {spike(1500, 720, 12000), block(100, 1500, 0, 20, 10000), block(100, 800, 800, 380, 11000),
              block(100, 400, 1200, 610, 11500, true)};
    case 7:
      return {block(100, 500, 0, 0, 10000), block(200, 500, 0, 600, 11000), block(300, 500, 0, 1000, 12000, true)};
    case 8:
      return {spike(1500, 500, 12000), block(300, 500, 0, -500, 10000), block(300, 500, 0, 500, 12000, true)};
    case 9: {
      std::vector<L1Piece> p;
      for (int i = 0; i < 5; ++i) p.push_back(fixed(25, 100, 200.0f + 100 * i, 400.0f * i, 10000.0 + 1000 * i));
      // Marked before the spikes are added, while back() is still the last static block;
      // afterwards it would be a spike, and the chain would break.
      p.back().chain = true;
      for (int i = 1; i <= 10; ++i) p.push_back(spike(200, 100.0f * i, 10000.0 + 400 * i));
      return p;
    }
    case 10: {
      std::vector<L1Piece> p{block(600, 600, 800, 100, 10000), block(500, 700, 0, 900, 12000)};
      for (int k2 = 0; k2 <= 7; ++k2) p.push_back(spike(600, 500.0f + 100 * k2, 11000.0 + 250 * k2));
      p.push_back(fixed(25, 100, 800, 700, 11000));
      p.push_back(fixed(25, 100, 800, 1100, 13000));
      p.push_back(fixed(25, 400, 500, 2250, 14000));
      p.push_back(spike(1000, 2500, 14250));
      p.push_back(fixed(25, 400, 400, 3450, 15000, true));
      p.push_back(spike(1000, 3700, 15250));
      return p;
    }
    case 11:
      return {{L1::Finish, 800, 800, 0, 2000, 20000, true}};
    default:
      return {};
  }
}

const char* level1Line(int k) {
  switch (k) {
    case 1: return "lvCount = 1";
    case 2: case 3: case 4: return "lvCount = 2 - 7";
    case 5: return "lvCount = 8";
    case 6: return "lvCount = 9";
    case 7: case 8: return "lvCount = 10";
    case 12: return "lvCount = else";
    default: return nullptr;
  }
}

// The pointer leads into the static lists of levelSteps, so it stays valid; nullptr means the
// level has no such segment.
const SegmentStep* stepOf(int level, int segment) {
  for (const auto& s : levelSteps(level))
    if (s.segment == segment) return &s;
  return nullptr;
}

void level1Step(const std::weak_ptr<RunRecord>& weak);

// Makes the pieces of a segment, with block times divided by the speed factor: 10000 at a factor
// of 1.25 gives 8000. spawnSpike gets the undivided p.time. The run must be owned by a shared
// pointer, or shared_from_this throws.
void layOutLevel1(RunRecord& run, const std::vector<L1Piece>& pieces) {
  const std::weak_ptr<RunRecord> weak = run.shared_from_this();
  for (const auto& p : pieces) {
    const double travel = p.time / run.dashSpeedFactor;
    switch (p.kind) {
      case L1::Spike: spawnSpike(run, p.x, p.offset, p.time); break;
      case L1::Block:
      case L1::Static:
      case L1::Finish:
        spawnBlock(run, p.width, p.height, travel, p.x, p.offset, p.kind == L1::Finish,
                   p.kind == L1::Static ? BodyType::Static : BodyType::Dynamic,
                   p.chain ? std::function<void()>([weak] { level1Step(weak); }) : std::function<void()>());
        break;
    }
  }
}

void level1Step(const std::weak_ptr<RunRecord>& weak) {
  auto run = weak.lock();
  if (!run) return;
  // Counted before the dashOver test, so segmentCount also rises for a step that lays out nothing.
  const int k = ++run->segmentCount;
  if (run->dashOver) return;
  logSegment(k);
  // Set before the pieces are made, so a run lost early in a segment already earns that segment's
  // tier.
  if (const auto* step = stepOf(1, k); step && step->tier) run->dashTier = *step->tier;
  if (const char* line = level1Line(k)) engine::print(line);
  if (k == 6) {
    // The spike is made whatever became of the run; the blocks pass the gate.
    run->scope.after(kLevel1Segment6DelayMs, [weak] {
      if (auto live = weak.lock()) layOutLevel1(*live, level1Segment(6));
    });
    // Segment 6 is laid out by the delayed call above; going on would lay it out twice. Its chain
    // block comes 2500 ms late too, which moves the later steps back by as much.
    return;
  }
  layOutLevel1(*run, level1Segment(k));
}

// ---------------------------------------------------------------------------
// Levels 2 and 3: pieces placed at (x, y) and moved together by D over T.
// ---------------------------------------------------------------------------

enum class K { Spike, Block, Static, Fly, FlyOn, FlyOff, Finish };
struct Piece {
  K kind;
  float x = 0, y = 0, width = 0, height = 0;
};
// One batch of pieces for levels 2 and 3. They move by d in t ms and are removed r ms after being
// made, with both times divided by the speed factor. r must not be below t, or pieces would vanish
// on the way; the tables use t or t + 1000.
struct Segment {
  std::vector<Piece> pieces;
  float d = 0;
  double t = 0, r = 0;
  bool holdX = false;
};

Piece sp(float x, float y) { return {K::Spike, x, y}; }
// The helpers take width and height before x and y, while Piece stores x and y first.
Piece bl(float w, float h, float x, float y) { return {K::Block, x, y, w, h}; }
Piece st(float w, float h, float x, float y) { return {K::Static, x, y, w, h}; }
Piece fl(float w, float x, float y) { return {K::Fly, x, y, w, 100}; }
Piece finishBox() { return {K::Finish, 200, 1500, 800, 800}; }

void add(std::vector<Piece>& to, const std::vector<Piece>& more) { to.insert(to.end(), more.begin(), more.end()); }
// Both ends count: 1600 to 4300 gives 28 spikes, and equal ends give one. The steps are 100 apart.
std::vector<Piece> spikesAlongY(float x, float y0, float y1) {
  std::vector<Piece> p;
  for (float y = y0; y <= y1; y += 100) p.push_back(sp(x, y));
  return p;
}
std::vector<Piece> staticsAlongY(float x, float y0, float y1) {
  std::vector<Piece> p;
  for (float y = y0; y <= y1; y += 100) p.push_back(st(20, 100, x, y));
  return p;
}

// Also used as segment 10 of level 3, with that level's distance and times, so a change here
// alters both levels.
std::vector<Piece> level2Segment5() {
  std::vector<Piece> p;
  for (float y : {1500, 1600, 1800, 1900, 2100, 2200, 2400, 2500, 2600, 3200, 3300}) p.push_back(sp(200, y));
  add(p, {bl(100, 100, 200, 1700), bl(100, 100, 200, 2000), bl(100, 100, 320, 2000), bl(100, 100, 200, 2300),
          bl(100, 100, 320, 2300), bl(100, 100, 560, 2300)});
  return p;
}

Segment level2(int k) {
  switch (k) {
    case 1:
    case 2: {
      auto p = spikesAlongY(500, 1090, 1090);
      for (float y : {1180, 1270, 1360, 1450}) p.push_back(sp(500, y));
      add(p, {bl(40, 100, 600, 1100), bl(40, 100, 600, 1440)});
      return {p, 2000, 6000, 6000};
    }
    case 3:
      return {{sp(200, 1500), sp(200, 1600), sp(200, 1800), sp(200, 1900), bl(100, 100, 200, 1700),
               bl(100, 100, 200, 2000), bl(100, 100, 320, 2000)},
              3000, 7000, 8000};
    case 4: {
      auto p = spikesAlongY(500, 2200, 2600);
      p.push_back(bl(40, 150, 700, 2400));
      return {p, 3000, 7000, 8000};
    }
    case 5: return {level2Segment5(), 4000, 10000, 11000};
    case 6:
      return {{sp(200, 1500), sp(200, 1600), sp(500, 2000), sp(200, 2300), st(20, 100, 400, 2000)}, 3000, 7000, 8000};
    case 7:
      return {{sp(200, 1500), sp(320, 1500), sp(200, 1600), sp(200, 2100), sp(500, 2400), sp(200, 2700),
               sp(200, 2800), sp(200, 3000), sp(200, 3100), st(20, 100, 400, 2400), bl(100, 100, 200, 2900)},
              4000, 9000, 10000};
    case 8:
      return {{bl(100, 400, 200, 1500), bl(200, 400, 200, 2100), bl(100, 400, 200, 2700), sp(500, 1650),
               sp(200, 1750), sp(200, 1850), sp(200, 2350), sp(200, 2450)},
              4000, 9000, 10000};
    case 9: {
      std::vector<Piece> p{bl(100, 400, 200, 1500), bl(100, 100, 200, 1900), bl(20, 100, 600, 1900)};
      for (float y : {2400, 2500, 2600, 2700, 3000, 3100, 3200, 3300}) p.push_back(st(20, 100, 300, y));
      add(p, {st(20, 100, 500, 3700), sp(400, 1900), sp(400, 2700), sp(400, 3300)});
      return {p, 4000, 9000, 10000};
    }
    case 10: {
      std::vector<Piece> p{st(20, 100, 600, 1600), st(20, 100, 700, 2000), st(20, 100, 800, 2400),
                           st(20, 100, 900, 2700)};
      for (float x = 200; x <= 700; x += 100) p.push_back(sp(x, 2900));
      add(p, staticsAlongY(800, 2900, 3300));
      p.push_back(sp(900, 3300));
      add(p, staticsAlongY(700, 3700, 4000));
      p.push_back(sp(800, 4000));
      add(p, staticsAlongY(600, 4300, 4600));
      p.push_back(sp(700, 4600));
      return {p, 5000, 10000, 11000};
    }
    case 11: {
      auto p = staticsAlongY(500, 1800, 2100);
      p.push_back(sp(600, 2100));
      add(p, staticsAlongY(400, 2400, 2700));
      p.push_back(sp(500, 2700));
      return {p, 5000, 10000, 11000};
    }
    case 12: return {{finishBox()}, 4000, 9000, 10000};
    default: return {};
  }
}

std::vector<Piece> spikeFloor() { return spikesAlongY(200, 1600, 4300); }
Piece ceiling() { return st(200, 2900, 1100, 2500); }

std::vector<Piece> level3Segment4(bool withLast) {
  std::vector<Piece> p = spikeFloor();
  add(p, {ceiling(), fl(100, 250, 2100), fl(100, 950, 2100), fl(100, 900, 3400), fl(100, 300, 3700),
          fl(100, 400, 4300)});
  if (withLast) p.push_back(fl(100, 900, 4700));
  add(p, {fl(200, 300, 2300), fl(200, 900, 2300), fl(200, 600, 3100), fl(200, 600, 4000), fl(280, 890, 2500),
          fl(280, 330, 2500)});
  return p;
}

// Segment 2 ends with the portal that turns flying on and segment 9 brings the one that turns it
// off. Segments 3 to 9 set holdX; 1, 2, 10 and 11 leave it false.
Segment level3(int k) {
  constexpr float D = 5000;
  constexpr double T = 11000, R = 12000;
  switch (k) {
    case 1: return {{sp(200, 1500), sp(200, 1600), sp(400, 1600)}, D, T, R};
    case 2: {
      std::vector<Piece> p;
      for (float y : {1500, 1600, 1800, 1900, 2000, 2200, 2300, 2400, 2600, 2700, 2800, 3000, 3100, 3200, 3400,
                      3500, 3600})
        p.push_back(sp(200, y));
      add(p, {bl(100, 100, 200, 1700), bl(200, 100, 200, 2100), bl(300, 100, 200, 2500), bl(300, 100, 200, 2900),
              bl(300, 100, 200, 3300), bl(400, 600, 200, 3900), {K::FlyOn, 600, 4450}});
      return {p, D, T, R};
    }
    case 3: {
      auto p = spikeFloor();
      add(p, {ceiling(), fl(100, 300, 2100), fl(100, 400, 2250), fl(100, 900, 2500), fl(100, 800, 2650),
              fl(100, 400, 2900), fl(100, 250, 3300), fl(200, 900, 3300), fl(300, 850, 3500), fl(300, 350, 3900),
              fl(300, 850, 4300)});
      return {p, D, T, R, true};
    }
    case 4: return {level3Segment4(true), D, T, R, true};
    case 5:
    case 6: {
      auto p = spikeFloor();
      p.push_back(ceiling());
      for (float x : {300, 900})
        for (float y : {1700, 2100, 2500, 2900}) p.push_back(fl(200, x, y));
      add(p, {fl(100, 500, 3200), fl(100, 600, 3400), fl(100, 500, 3600), fl(100, 600, 3800)});
      return {p, D, T, R, true};
    }
    case 7: return {level3Segment4(false), D, T, R, true};
    case 8: {
      auto p = spikeFloor();
      p.push_back(ceiling());
      const float at[][2] = {{500, 1500}, {600, 1700}, {500, 1900}, {600, 2100}, {800, 2500}, {900, 2700},
                             {800, 2900}, {900, 3100}, {300, 3500}, {400, 3700}, {300, 3900}, {400, 4100}};
      for (const auto& a : at) p.push_back(fl(100, a[0], a[1]));
      return {p, D, T, R, true};
    }
    case 9: {
      // The fly blocks at y 2000 leave out x 500 to 700, and the portal stands in that gap at 600.
      std::vector<Piece> p{ceiling()};
      for (float x : {200, 300, 400, 800, 900, 1000}) p.push_back(fl(100, x, 2000));
      p.push_back({K::FlyOff, 600, 2000});
      return {p, D, T, R, true};
    }
    case 10: return {level2Segment5(), D, T, R};
    case 11: return {{finishBox()}, 4000, 9000, 10000};
    default: return {};
  }
}

engine::ObjectPtr makePiece(RunRecord& run, const Piece& p) {
  switch (p.kind) {
    case K::Spike: return makeSpike(run);
    case K::Block: return makeBlock(run, p.width, p.height, BodyType::Dynamic, false);
    case K::Static: return makeBlock(run, p.width, p.height, BodyType::Static, false);
    case K::Finish: return makeBlock(run, p.width, p.height, BodyType::Dynamic, true);
    case K::Fly: return makeFlyBlock(run, p.width, p.height);
    case K::FlyOn: return makeFlyOnPortal(run);
    case K::FlyOff: return makeFlyOffPortal(run);
  }
  return nullptr;
}

// Makes, places and then moves each piece, in that order, since the move starts from the place
// given. A null piece is skipped, so a scene that has gone lays out nothing.
void layOut(RunRecord& run, const Segment& segment) {
  std::vector<std::weak_ptr<engine::Object>> made;
  for (const auto& p : segment.pieces) {
    auto piece = makePiece(run, p);
    if (!piece) continue;  // the scene is gone
    placePiece(run, piece, p.x, p.y);
    movePiece(run, piece, segment.d, segment.t / run.dashSpeedFactor, segment.holdX);
    made.push_back(piece);
  }
  // One timer removes the whole batch. In level 3 at a factor of 2, the move takes 5500 ms and the
  // removal comes at 6000. The list is weak, so it does not keep pieces alive that went earlier.
  run.scope.after(segment.r / run.dashSpeedFactor, [made] {
    for (const auto& m : made) engine::display::remove(m.lock());
  });
}

void scriptedStep(const std::weak_ptr<RunRecord>& weak);

// The timer belongs to the run's scope, so closing that scope ends the chain. Pieces live longer
// than the interval at a factor of 1, so several segments are on the way together.
void armNextStep(RunRecord& run) {
  if (run.dashOver) return;
  run.scope.after(kSegmentMs, [weak = std::weak_ptr<RunRecord>(run.shared_from_this())] { scriptedStep(weak); });
}

// Counterpart of level1Step for levels 2 and 3. A segment number beyond the level's list ends the
// chain without making pieces.
void scriptedStep(const std::weak_ptr<RunRecord>& weak) {
  auto run = weak.lock();
  if (!run) return;
  const int level = run->dashLevel;
  const int k = ++run->segmentCount;
  if (run->dashOver) return;
  const SegmentStep* step = stepOf(level, k);
  if (!step) return;
  logSegment(k);
  if (step->tier) run->dashTier = *step->tier;
  layOut(*run, level == 2 ? level2(k) : level3(k));
  // The finish box is the last segment, 12 in level 2 and 11 in level 3, so no step is armed after
  // it.
  if (!step->finishBox) armNextStep(*run);
}

}  // namespace

void layOutSegment(RunRecord& run, int level, int segment) {
  if (level == 2 || level == 3) {
    layOut(run, level == 2 ? level2(segment) : level3(segment));
  } else {
    auto pieces = level1Segment(segment);
    // With the flags cleared the pieces carry no callback, so a single segment can be laid out
    // without setting off the rest of the level.
    for (auto& p : pieces) p.chain = false;
    layOutLevel1(run, pieces);
  }
}

// Levels 2 and 3 get segment 1 after the first interval. Level 1 starts with a plain 100 x 100
// block whose callback runs level1Step and so brings segment 1; the start block itself is not
// counted.
void startLevelScript(RunRecord& run) {
  if (run.dashLevel == 2 || run.dashLevel == 3) {
    armNextStep(run);
    return;
  }
  const std::weak_ptr<RunRecord> weak = run.shared_from_this();
  spawnBlock(run, 100, 100, 10000 / run.dashSpeedFactor, 0, 0, false, BodyType::Dynamic,
             [weak] { level1Step(weak); });
}

}  // namespace runner
