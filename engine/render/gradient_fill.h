#pragma once
// An opaque, unturned rectangle whose colour changes from top to bottom only
// (a screen's backdrop gradient), filled on a software target with the
// pixels SDL's triangle filler gives it, at a fraction of the cost: the
// filler works out every pixel's colour with divisions, yet along a row the
// colour of such a rectangle does not change. So the filler itself fills one
// column of it (its colours, in the target's format) and one row (which
// columns it covers), off the target, and each covered row is set from them.
#include <SDL.h>

namespace engine::render {

// Smaller ones cost the filler little: they are left to it.
inline constexpr long long kMinGradientArea = 128 * 128;

// Whether the triangles (target pixels) are the fan {0,1,2, 0,2,3} of such a
// rectangle's four corners, of at least kMinGradientArea pixels, with two
// colours (one colour goes to the filler, which fills it by other rules).
bool isRowGradientRect(const SDL_Vertex* vertices, int count, const int* indices, int indexCount);

// Fills the triangles (target pixels, the fan {0,1,2, 0,2,3} of four
// corners) into `target` within `area`, when they are such a rectangle;
// false when they are not and must go to the filler as they are. What the
// target's renderer has queued must be on the surface before.
bool fillRowGradient(SDL_Surface& target, const SDL_Rect& area, const SDL_Vertex* vertices, int count,
                     const int* indices, int indexCount);

}  // namespace engine::render
