// The bare SDL program the game's start-up is measured against: it opens the
// game's window (450 x 810, resizable) and shows one black frame the way the
// game shows its frames on a machine without a graphics card: through the
// window's own pixel surface (SDL_UpdateWindowSurface), with no renderer and
// no OpenGL context behind it. Then it quits.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("VOXA-R9", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 810,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (SDL_UpdateWindowSurface(window) != 0) return 1;
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
