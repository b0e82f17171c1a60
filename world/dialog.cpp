#include "world/dialog.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/widgets/widgets.h"
#include "pet/pet_screen_state.h"
#include "world/visit_state.h"

namespace world {
namespace {

using namespace engine;

struct Typing {
  std::string text;
  std::size_t count = 0;
  double openedMs = 0;
  // Both belong to the box, whose scope runs the typing steps: closing it
  // drops the steps and the box together.
  std::shared_ptr<Text> label;
  std::shared_ptr<widget::ScrollView> view;
};

// Step k runs at 100 + 50 (k - 1) ms after opening, counted from the
// opening rather than from the step before, so frames do not make it drift.
void typeStep(const std::shared_ptr<Typing>& t, const Scope& scope) {
  WorldVisit& v = currentVisit();
  if (t->count >= t->text.size()) {
    v.dialogState.spitting = false;
    v.dialogState.deleteReady = true;
    return;
  }
  ++t->count;
  t->label->setText(t->text.substr(0, t->count));
  t->view->scrollToPosition(std::nullopt, -0.8f * t->label->height() + 50, 80);
  const double next = t->openedMs + kDialogFirstStepMs + worldStyle.textSpeed * static_cast<double>(t->count);
  scope.after(std::max(0.0, next - runtime::getTimer()), [t, scope] { typeStep(t, scope); });
}

}  // namespace

GroupPtr showDialog(const std::string& text) {
  WorldVisit& v = currentVisit();
  v.dialogState.spitting = true;
  v.dialogState.deleteReady = false;
  v.worldControlsEnabled = false;
  const float w = display::contentWidth();
  const Scope scope = v.scope().child();
  auto box = scope.own(display::newGroup(v.screen.group()));
  box->name = "worldDialog";
  auto back = display::newRoundedRect(box, 0, 0, w - 30, 200, 10);
  back->setFillColor(Fill::solid(worldStyle.popBG));
  back->strokeColor = worldStyle.popLine;
  back->strokeWidth = 3;
  auto view = widget::newScrollView(widget::ScrollViewOptions{
      .parent = box, .x = 0, .y = 0, .width = w - 30, .height = 190, .scrollWidth = 600, .scrollHeight = 800,
      .listener = [](const widget::ScrollEvent&) {
        print("World dialog scrolled");
        return false;
      }});
  auto label = display::newText({.text = text.substr(0, 1), .width = w - 50, .font = pet::gameFont, .fontSize = 36,
                                 .align = TextAlign::Left, .color = worldStyle.text});
  label->anchorY = 0;
  view->insert(label);
  label->x = (w - 30) / 2;
  label->y = 20;
  label->name = "worldDialogText";
  view->setScrollHeight(label->height() + view->viewHeight());
  box->x = w * 0.5f;
  box->y = display::contentHeight() * 0.65f;
  box->toFront();
  v.dialogState.scope = scope;
  v.dialogState.text = label;
  auto typing = std::make_shared<Typing>(Typing{text, 0, runtime::getTimer(), label, view});
  scope.after(kDialogFirstStepMs, [typing, scope] { typeStep(typing, scope); });
  return box;
}

void closeDialog() {
  DialogState& d = currentVisit().dialogState;
  d.scope.close();  // the box, its label and any typing step still to come
  d.scope = {};
  d.pop.reset();
  d.text.reset();
}

std::string dialogShownText() {
  const WorldVisit* v = visit();
  if (!v || !v->dialogState.text || v->dialogState.text->isRemoved()) return {};
  return v->dialogState.text->text();
}

}  // namespace world
