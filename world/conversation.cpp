/*
 * Shows a line in the dialog box and polls it once a frame, handing the key that closes it to the
 * caller's continuation.
 */
#include "world/conversation.h"

#include <memory>

#include "engine/display/display.h"
#include "world/dialog.h"
#include "world/visit_state.h"

namespace world {

void conversationStep(const std::string& text, CloseOn closeOn, std::function<void(CloseKey)> next) {
  WorldVisit& v = currentVisit();
  v.dialogState.pop = showDialog(text);
  // The listener must know its own id to remove itself, but the id exists only after registration,
  // so it goes into this shared cell.
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = v.scope().onEnterFrame([id, closeOn, next = std::move(next)](const engine::FrameEvent&) {
    WorldVisit& v = currentVisit();
    if (v.dialogState.spitting) return;
    CloseKey key;
    if (v.aPressed) key = CloseKey::A;
    else if (closeOn == CloseOn::AOrB && v.bPressed) key = CloseKey::B;
    else return;
    // The listener may be dropped at its removal: keep what runs after it.
    const auto self = id;
    auto then = next;
    v.scope().removeListener(*self);
    closeDialog();
    v.dialogState.deleteReady = false;
    then(key);
  });
}

}  // namespace world
