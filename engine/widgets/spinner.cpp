/*
 * Builds a spinner from a picture or a drawn ring of dots and turns it with a timer. newSpinner()
 * constructs it, builds its image and then places it in the parent. start() and stop() share
 * timerId_, and each tick adds a fixed angle to the image's rotation.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/time/timer.h"
#include "engine/widgets/place.h"
#include "engine/widgets/widgets.h"

namespace engine::widget {
namespace {

// Without a picture the spinner draws a ring of dots that fade round it.
ObjectPtr makeDotRing(float width, float height) {
  auto ring = std::make_shared<Group>();
  constexpr int kDots = 8;
  const float radius = std::min(width, height) / 2;
  // In a 64 by 64 box the radius is 32 and a dot's is 5.76, so centres lie 26.24 out and the dots
  // reach the edge without crossing it.
  const float dot = radius * 0.18f;
  for (int i = 0; i < kDots; ++i) {
    const float angle = static_cast<float>(i) * 2 * 3.14159265f / kDots;
    auto c = std::make_shared<Circle>(dot);
    c->x = std::sin(angle) * (radius - dot);
    c->y = -std::cos(angle) * (radius - dot);
    c->fill = Fill::solid({0.85f, 0.85f, 0.85f, 1});
    // Alpha falls from 1.0 at the first dot to 0.3 at the eighth.
    c->alpha = 1.0f - 0.1f * static_cast<float>(i);
    ring->insert(c);
  }
  return ring;
}

}  // namespace

Spinner::Spinner(const SpinnerOptions& options) : options_(options) {
  x = options_.x;
  y = options_.y;
  options_.parent.reset();  // the parent owns the spinner
}

void Spinner::build() {
  if (options_.imagePath.empty()) {
    image_ = makeDotRing(options_.width, options_.height);
  } else {
    image_ = std::make_shared<Image>(options_.imagePath, options_.width, options_.height);
  }
  Group::insert(image_);
}

std::shared_ptr<Spinner> newSpinner(const SpinnerOptions& options) {
  auto spinner = std::make_shared<Spinner>(options);
  spinner->build();
  return internal::place(std::move(spinner), options.parent);
}

void Spinner::start() {
  if (isRemoved() || isSpinning()) return;
  // A weak pointer, so the timer's callback does not keep the spinner alive.
  std::weak_ptr<Spinner> weak = std::static_pointer_cast<Spinner>(shared_from_this());
  // A zero or negative interval falls back to 100 ms.
  const double every = options_.incrementEvery > 0 ? options_.incrementEvery : 100;
  timerId_ = timer::after(
                 every,
                 [weak] {
                   auto self = weak.lock();
                   if (!self || !self->image_) return;
                   self->image_->rotation = std::fmod(self->image_->rotation + self->options_.deltaAngle, 360.0f);
                 },
                 0)
                 .id;
}

void Spinner::stop() {
  if (timerId_) timer::cancel(timer::Handle{timerId_});
  timerId_ = 0;
}

bool Spinner::isSpinning() const { return timerId_ != 0 && timer::isActive(timer::Handle{timerId_}); }

void Spinner::onRemoved() {
  stop();
  Group::onRemoved();
}

}  // namespace engine::widget
