#pragma once
// The menu list shared by the settings menu, the colour pickers, the
// save-slot list and the new-pet window: a black scroll list 590 x 738 with
// bounce, centred at x 320 and at 40 % of the content height (y 460.8);
// rows of "MISCimages/scrollViewLine.png" (640 x 159), 159 apart from y 100;
// a back button "MISCimages/backButton.png" drawn at 0.3, 325 below the
// content centre; and the panel reveal that opens the pickers and the
// new-pet window.
//
// Touches on the list's rows act on release; a touch that moves more than 5
// units from where it began, in x or in y, is handed to the list.
#include <functional>
#include <memory>

#include "engine/display/display.h"
#include "engine/scene/scope.h"
#include "engine/widgets/widgets.h"

namespace care {

using MenuListPtr = std::shared_ptr<engine::widget::ScrollView>;

inline constexpr float kMenuListX = 320;
inline constexpr float kMenuListY = 460.8f;  // 40 % of 1152
inline constexpr float kMenuListWidth = 590;
inline constexpr float kMenuListHeight = 738;

inline constexpr const char* kMenuRowImage = "MISCimages/scrollViewLine.png";
inline constexpr float kMenuRowWidth = 640;
inline constexpr float kMenuRowHeight = 159;
inline constexpr float kMenuRowX = 320;
inline constexpr float kMenuFirstRowY = 100;
inline constexpr float kMenuRowSpacing = 159;

inline constexpr const char* kMenuBackButtonImage = "MISCimages/backButton.png";
inline constexpr float kMenuBackButtonWidth = 503;
inline constexpr float kMenuBackButtonHeight = 267;
inline constexpr float kMenuBackButtonScale = 0.3f;
inline constexpr float kMenuBackButtonBelowCentre = 325;

// The reveal: a black panel 590 x 738.46 grows from a tenth of its size,
// centred at (420, 480), to full size centred at (320, 480) in 300 ms.
inline constexpr float kRevealWidth = 590;
inline constexpr float kRevealHeight = 738.46f;
inline constexpr float kRevealStartX = 420, kRevealEndX = 320, kRevealY = 480;
inline constexpr float kRevealStartScale = 0.1f;
inline constexpr double kRevealMs = 300;
inline constexpr const char* kRevealPanelName = "revealPanel";

struct MenuListOptions {
  bool sideways = false;  // one row that scrolls sideways instead of a column
  float scrollWidth = 0, scrollHeight = 0;  // 0 = follow the content
};

// A new, empty menu list on the stage.
MenuListPtr newMenuList(const MenuListOptions& options = {});

// The y of row k (0 at the top) in the list.
constexpr float menuRowY(int k) { return kMenuFirstRowY + kMenuRowSpacing * static_cast<float>(k); }

// newMenuRow: a new row image at x 320 and the y of row k, inside the list.
std::shared_ptr<engine::Image> newMenuRow(const MenuListPtr& list, int k);

// The back button under the list, on the stage.
std::shared_ptr<engine::Image> newMenuBackButton();

// Gives `target` (a row, a picture, an icon) the list's touch rule: the
// action runs when a touch that began on it is released within 5 units, and
// a touch that moves further is handed to the list. `enabled`, when given,
// is asked on release: while it says false the release does nothing.
engine::ListenerId onMenuRelease(const engine::ObjectPtr& target, const MenuListPtr& list,
                                 std::function<void()> action, std::function<bool()> enabled = {});

// A back button's touch: the action runs on release.
engine::ListenerId onBackRelease(const engine::ObjectPtr& button, std::function<void()> action);

// Runs the panel reveal (see above) in a child of `outer`, after `delayMs`
// when given, and then `done`. A screen that closes early calls remove() on
// what it got back (or closes `outer`): the panel goes (its growth is
// cancelled), or is never made, and `done` never runs.
struct RevealOptions {
  double delayMs = 0;
  std::function<void()> done{};
};
class Reveal {
 public:
  void remove() const { scope_.close(); }

 private:
  engine::Scope scope_{};
  friend Reveal playPanelReveal(const engine::Scope& outer, RevealOptions options);
};
Reveal playPanelReveal(const engine::Scope& outer, RevealOptions options);

}  // namespace care
