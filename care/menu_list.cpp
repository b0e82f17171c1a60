/*
 * Builds the shared pieces of the menu screens: list, rows, back button, their touch rules and the
 * opening reveal. A row's listener either runs its action on release or hands a dragging touch to
 * the list, so tapping and scrolling can share the same rows. The reveal runs in a child scope, so
 * closing either that scope or the outer one stops it.
 */
#include "care/menu_list.h"

#include <utility>


namespace care {
namespace {
namespace display = engine::display;
using engine::TouchEvent;
using engine::TouchPhase;
}  // namespace

MenuListPtr newMenuList(const MenuListOptions& options) {
  // Exactly one direction scrolls: sideways disables the vertical one, and otherwise the
  // horizontal one is disabled.
  return engine::widget::newScrollView({
      .x = kMenuListX,
      .y = kMenuListY,
      .width = kMenuListWidth,
      .height = kMenuListHeight,
      .scrollWidth = options.scrollWidth,
      .scrollHeight = options.scrollHeight,
      .backgroundColor = engine::Color{0, 0, 0, 1},
      .horizontalScrollDisabled = !options.sideways,
      .verticalScrollDisabled = options.sideways,
      .isBounceEnabled = true,
  });
}

std::shared_ptr<engine::Image> newMenuRow(const MenuListPtr& list, int k) {
  auto row = display::newImageRect(nullptr, kMenuRowImage, kMenuRowWidth, kMenuRowHeight);
  if (list) list->insert(row);
  row->x = kMenuRowX;
  // Set after the insert, so the position is the one in the list: row 2 stands at 100 + 2 * 159 =
  // 418. Without a list the row stays on the stage.
  row->y = menuRowY(k);
  return row;
}

std::shared_ptr<engine::Image> newMenuBackButton() {
  auto button =
      display::newImageRect(nullptr, kMenuBackButtonImage, kMenuBackButtonWidth, kMenuBackButtonHeight);
  button->xScale = button->yScale = kMenuBackButtonScale;
  button->x = display::contentCenterX();
  button->y = display::contentCenterY() + kMenuBackButtonBelowCentre;
  return button;
}

engine::ListenerId onMenuRelease(const engine::ObjectPtr& target, const MenuListPtr& list,
                                 std::function<void()> action, std::function<bool()> enabled) {
  // 0 stands for no listener, which detachListener skips.
  if (!target) return 0;
  // Weak: the list holds the rows that hold this listener.
  std::weak_ptr<engine::widget::ScrollView> weakList = list;
  return target->addTouchListener(
      [weakList, action = std::move(action), enabled = std::move(enabled)](const TouchEvent& e) {
        switch (e.phase) {
          case TouchPhase::Moved:
            // Up to 5 units of movement the touch stays with the row; past that the list takes the
            // focus and scrolls. If the list has gone, nothing is handed over.
            if (engine::widget::movedBeyondHandOver(e))
              if (auto l = weakList.lock()) l->takeFocus(e);
            break;
          case TouchPhase::Ended:
            if (engine::widget::movedBeyondHandOver(e)) break;  // slid onto it from elsewhere
            if (enabled && !enabled()) break;
            if (action) {
              auto run = action;  // the action may remove the target and this listener
              run();
            }
            break;
          case TouchPhase::Began:
          case TouchPhase::Cancelled: break;
        }
        return true;
      });
}

engine::ListenerId onBackRelease(const engine::ObjectPtr& button, std::function<void()> action) {
  if (!button) return 0;
  return button->addTouchListener([action = std::move(action)](const TouchEvent& e) {
    // Unlike onMenuRelease, there is no distance test: a release delivered here acts however far
    // the touch has moved.
    if (e.phase == TouchPhase::Ended && action) {
      auto run = action;
      run();
    }
    return true;
  });
}

Reveal playPanelReveal(const engine::Scope& outer, RevealOptions options) {
  Reveal reveal;
  reveal.scope_ = outer.child();
  const engine::Scope& scope = reveal.scope_;
  // The lambda holds its own scope handle and the done callback, because with a delay it runs
  // after this function has returned.
  auto grow = [scope, done = std::move(options.done)] {
    auto panel = scope.own(display::newRect(nullptr, kRevealStartX, kRevealY, kRevealWidth, kRevealHeight));
    panel->name = kRevealPanelName;
    panel->setFillColor(0, 0, 0);
    // At a tenth of its size the panel starts about 59 by 74 units.
    panel->xScale = panel->yScale = kRevealStartScale;
    scope.transitionTo(panel, {.time = kRevealMs,
                               .x = kRevealEndX,
                               .xScale = 1.0f,
                               .yScale = 1.0f,
                               .onComplete = [scope, done] {
                                 // Copied out before the close, which may destroy this handler and
                                 // its captures. Closing first also means the panel is gone by the
                                 // time the callback builds the next screen.
                                 auto finished = done;
                                 scope.close();  // the panel goes with it
                                 if (finished) finished();
                               }});
  };
  if (options.delayMs > 0) {
    scope.after(options.delayMs, std::move(grow));
  } else {
    // With no delay, the panel already exists when the caller receives the Reveal.
    grow();
  }
  return reveal;
}

}  // namespace care
