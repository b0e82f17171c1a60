/*
 * Plays frame sequences from an image sheet by deriving the frame from elapsed time, not by
 * counting ticks. Starting a sprite sets a virtual start time and puts it on the engine's play
 * list; each clock step then advances the listed sprites, which send their events to listeners.
 * Pausing stores the elapsed time, from which a later start resumes. Listeners may pause, restart
 * or remove sprites while being called, so state is settled before an event goes out and checked
 * again after it.
 */
#include "engine/display/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ids.h"
#include "engine/display/sprite_clock.h"
#include "engine/input/events.h"

namespace engine {
namespace {
// Keeps a position lying exactly on a frame boundary from rounding down to the frame before.
constexpr double kEpsilon = 1e-9;
}  // namespace

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SequenceData> sequences)
    : Object(ObjectKind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  if (sequences_.empty() && sheet_ && sheet_->frameCount() > 0) {
    // Without sequences the sprite plays the whole sheet, a frame a frame.
    SequenceData all;
    for (int n = 1; n <= sheet_->frameCount(); ++n) all.frames.push_back(n);
    all.time = kFrameMs * sheet_->frameCount();
    sequences_.push_back(std::move(all));
  }
  if (!sequences_.empty()) {
    sequenceIndex_ = 0;
    sequenceName_ = sequences_[0].name;
    showSequenceFrame(1);
  }
}

// Null when there are no sequences, as the index is then still -1.
const SequenceData* Sprite::current() const {
  if (sequenceIndex_ < 0 || sequenceIndex_ >= static_cast<int>(sequences_.size())) return nullptr;
  return &sequences_[static_cast<std::size_t>(sequenceIndex_)];
}

// A pass of 1000 ms over 8 frames gives 125 ms each; a time of 0 or less falls back to kFrameMs
// per frame.
double Sprite::frameDurationMs() const {
  const SequenceData* seq = current();
  if (!seq || seq->frames.empty()) return kFrameMs;
  const double pass = seq->time > 0 ? seq->time : kFrameMs * static_cast<double>(seq->frames.size());
  return pass / static_cast<double>(seq->frames.size());
}

// Changes only the picture and frame number; callers keep the clock fields in step themselves.
void Sprite::showSequenceFrame(int n) {
  const SequenceData* seq = current();
  if (!seq || seq->frames.empty()) return;  // an empty sequence keeps the picture
  n = std::clamp(n, 1, static_cast<int>(seq->frames.size()));
  frameInSequence_ = n;
  shownSheetFrame_ = seq->frames[static_cast<std::size_t>(n - 1)];
}

void Sprite::setSequence(const std::string& name) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](const SequenceData& s) { return s.name == name; });
  if (it == sequences_.end()) return;  // unknown: keep what is shown
  sequenceIndex_ = static_cast<int>(it - sequences_.begin());
  sequenceName_ = it->name;
  playing_ = false;
  beganPending_ = false;
  ended_ = false;
  passesDone_ = 0;
  lastFramePos_ = 0;
  positionMs_ = 0;
  // Set here as well, because showSequenceFrame returns early for an empty sequence and would
  // leave the old number.
  frameInSequence_ = 1;
  showSequenceFrame(1);
}

void Sprite::play() {
  const SequenceData* seq = current();
  if (playing_ || !seq || seq->frames.empty() || isRemoved()) return;
  if (ended_) {
    // Played out: start again from the beginning.
    ended_ = false;
    passesDone_ = 0;
    positionMs_ = 0;
    showSequenceFrame(1);
  }
  const double now = engine::internal::nowMsOrZero();
  // Resuming at now = 5000 from position 300 gives a start of 4700, so the next step sees 300 ms
  // already played.
  startMs_ = now - positionMs_;
  // Marks the frame already on show as counted, so it is not announced again as Next.
  lastFramePos_ = static_cast<long long>(std::floor(positionMs_ / frameDurationMs() + kEpsilon));
  playing_ = true;
  beganPending_ = true;
  internal::SpriteClock::enlist(*this);
}

void Sprite::pause() {
  if (!playing_) return;
  positionMs_ = engine::internal::nowMsOrZero() - startMs_;
  playing_ = false;
  beganPending_ = false;
}

// Finished passes are kept: with 4 frames of 100 ms and 2 passes done, frame 3 becomes position 2
// * 4 + 2 = 10, or 1000 ms. A playing sprite gets a new start time to match.
void Sprite::setFrame(int n) {
  const SequenceData* seq = current();
  if (!seq || seq->frames.empty()) return;
  showSequenceFrame(n);
  const long long size = static_cast<long long>(seq->frames.size());
  lastFramePos_ = passesDone_ * size + (frameInSequence_ - 1);
  positionMs_ = static_cast<double>(lastFramePos_) * frameDurationMs();
  if (playing_) startMs_ = engine::internal::nowMsOrZero() - positionMs_;
}

int Sprite::sheetFrame() const {
  if (!sheet_ || sheet_->frameCount() == 0) return 0;
  // A sequence may name frames the sheet does not have, so the number is clamped on reading.
  return std::clamp(shownSheetFrame_, 1, sheet_->frameCount());
}

const CutFrame* Sprite::shownFrame() const {
  const int n = sheetFrame();
  return n == 0 ? nullptr : &sheet_->frame(n);
}

float Sprite::width() const {
  const CutFrame* f = shownFrame();
  return f ? f->frameW : 0;
}

float Sprite::height() const {
  const CutFrame* f = shownFrame();
  return f ? f->frameH : 0;
}

// With 4 frames of 100 ms and loopCount 2, 650 ms gives pos 6, pass 1, frame 3; at 800 ms pass
// reaches 2 and the animation ends. A late step jumps straight to the due frame and sends one
// event for the whole jump.
void Sprite::advanceTo(double nowMs) {
  if (!playing_) return;
  if (beganPending_) {
    beganPending_ = false;
    dispatch(SpritePhase::Began);
    if (!playing_ || isRemoved()) return;
  }
  // Fetched after Began, since a listener may have switched the sequence and started it again.
  const SequenceData* seq = current();
  if (!seq || seq->frames.empty()) return;
  const long long size = static_cast<long long>(seq->frames.size());
  const long long pos = static_cast<long long>(std::floor((nowMs - startMs_) / frameDurationMs() + kEpsilon));
  if (pos <= lastFramePos_) return;
  lastFramePos_ = pos;
  const int pass = static_cast<int>(pos / size);
  if (seq->loopCount > 0 && pass >= seq->loopCount) {
    // Its passes are done: it rests on the last frame.
    passesDone_ = seq->loopCount;
    showSequenceFrame(static_cast<int>(size));
    // Settled before Ended goes out, so a listener can call play() to start over.
    playing_ = false;
    ended_ = true;
    positionMs_ = nowMs - startMs_;
    dispatch(SpritePhase::Ended);
    return;
  }
  const bool looped = pass > passesDone_;
  passesDone_ = pass;
  showSequenceFrame(static_cast<int>(pos % size) + 1);
  dispatch(looped ? SpritePhase::Loop : SpritePhase::Next);
}

ListenerId Sprite::addSpriteListener(SpriteListener fn) {
  if (isRemoved() || !fn) return 0;
  const ListenerId id = internal::nextId();
  listeners_.push_back({id, std::move(fn)});
  return id;
}

bool Sprite::removeSpriteListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void Sprite::dispatch(SpritePhase phase) {
  if (listeners_.empty()) return;
  SpriteEvent e{phase, std::static_pointer_cast<Sprite>(weak_from_this().lock())};
  // Listeners may add or remove entries while running, so the loop walks a copy; the event's
  // target also holds the sprite alive meanwhile.
  const auto snapshot = listeners_;
  for (const Entry& entry : snapshot) {
    if (isRemoved()) return;
    // Removed by an earlier listener of this dispatch: not called.
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == entry.id; })) continue;
    entry.fn(e);
  }
}

void Sprite::onRemoved() {
  Object::onRemoved();
  playing_ = false;
  auto old = std::move(listeners_);
  listeners_.clear();
}

namespace internal {

void SpriteClock::enlist(Sprite& sprite) {
  auto* s = currentState();
  // A sprite paused and restarted between two steps is still listed, and this check prevents a
  // second entry.
  if (!s || sprite.inPlayList_) return;
  auto self = std::static_pointer_cast<Sprite>(sprite.weak_from_this().lock());
  if (!self) return;  // not owned by a shared_ptr: nothing can keep it playing
  sprite.inPlayList_ = true;
  s->playingSprites.push_back(self);
}

void SpriteClock::step(EngineContext::State& state, double nowMs) {
  std::vector<std::weak_ptr<Sprite>> list;
  // Emptying the shared list first lets listeners enlist sprites without disturbing this loop.
  list.swap(state.playingSprites);
  std::vector<std::weak_ptr<Sprite>> keep;
  keep.reserve(list.size());
  for (const auto& weak : list) {
    auto sprite = weak.lock();
    if (!sprite) continue;
    if (sprite->playing_ && !sprite->isRemoved()) sprite->advanceTo(nowMs);
    // Checked again because the advance may have ended, paused or removed the sprite.
    if (sprite->playing_ && !sprite->isRemoved())
      keep.push_back(weak);
    else
      sprite->inPlayList_ = false;
  }
  // Sprites that started playing during this step were listed meanwhile.
  for (auto& w : state.playingSprites) keep.push_back(std::move(w));
  state.playingSprites.swap(keep);
}

}  // namespace internal
}  // namespace engine
