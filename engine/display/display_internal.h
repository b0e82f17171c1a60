#pragma once
// What the window backend tells the display about the device.
namespace engine::display::internal {

// The content height the window shows (its aspect decides it); values below
// the content height are taken as the content height.
void setActualContentHeight(float height);

}  // namespace engine::display::internal
