#pragma once
// What every lobby screen is made of: the opening's geometry, the lobby's
// blue, its texts and outline buttons, and the screen currently shown.
//
// The lobby is one screen (the six panels) opened over the pet screen; each
// of its screens (the menu, the user-name screen, the chats, the inbox, the
// players list and its menus) is a child screen of it. Opening a lobby screen
// closes the one shown before, and `destroy` closes the one shown now: its
// texts, fields, timers and per-frame waits go with it, and nothing armed
// through it runs afterwards.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/display.h"
#include "engine/scene/scope.h"

namespace lobby {

// The lobby's flat blue, RGB (0, 95, 203).
inline constexpr engine::Color kLobbyBlue{0, 95.0f / 255, 203.0f / 255, 1};

// Read when the lobby opens: W, H, the first panel's centre P and width PW.
struct LobbyGeometry {
  float W = 640, H = 1152;
  float Px = 320, Py = 345.6f;
  float PW = 565;
};
const LobbyGeometry& geometry();

// The screen shown now inside the open lobby, made afresh (closing the one
// before it). Its scope is closed and its group null when the lobby is not
// open.
struct LobbyScreen {
  engine::Scope scope;
  engine::GroupPtr group;
};
LobbyScreen openLobbyScreen(const char* name);
// The teardown of the lobby screen shown now (nothing when none is).
void destroy();
// The name of the screen shown now ("" when none is).
const std::string& shownScreen();

// A white text in the game's font, centred at (x, y), owned by the screen.
std::shared_ptr<engine::Text> lobbyText(const LobbyScreen& s, const std::string& text, float x, float y, float size);

// An outline button: the rectangle (white outline 3 wide, transparent fill,
// taking touches) with the text centred on it, drawn above it. `act` runs
// when a touch ends on it; began and moved do nothing, and nothing beeps.
struct LobbyButton {
  std::shared_ptr<engine::Rect> outline;
  std::shared_ptr<engine::Text> text;
};
// The outline measures the text's size plus the margins, or a fixed size.
struct ButtonSize {
  float widthMargin = 10, heightMargin = 10;
  float fixedWidth = 0, fixedHeight = 0;  // used when not 0
  float outlineDy = 0;                    // the outline's centre below the text's
};
LobbyButton outlineButton(const LobbyScreen& s, const std::string& text, float x, float y, float size, ButtonSize box,
                          std::function<void()> act);
// Most screens' Back: the outline of (text + 10) x (text + 10) scaled by 1.3
// and filled with the lobby's blue.
LobbyButton blueButton(const LobbyScreen& s, const std::string& text, float x, float y, float size,
                       std::function<void()> act);
// A touch listener that runs `act` when the touch ends.
bool onEnded(const engine::TouchEvent& e, const std::function<void()>& act);

// Scales a button's text and outline (the YES / NO pairs stand at 1.6).
void scaleButton(const LobbyButton& b, float by);

// The text with every line break ("\n" and "\r") taken out.
std::string withoutLineBreaks(std::string_view text);

}  // namespace lobby
