#pragma once
// Where a new widget goes: into the parent its options name, else the stage.
#include <memory>

#include "engine/display/display.h"

namespace engine::widget::internal {

template <class Widget>
std::shared_ptr<Widget> place(std::shared_ptr<Widget> widget, const GroupPtr& parent) {
  (parent ? parent : display::stage())->insert(widget);
  return widget;
}

}  // namespace engine::widget::internal
