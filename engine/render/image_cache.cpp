#include "engine/render/image_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/module_state.h"
#include "engine/platform/platform.h"

namespace engine::images {
namespace {

struct Entry {
  std::shared_ptr<SDL_Surface> surface;  // null when the picture could not be loaded
  bool opaque = false;                   // found once, when decoded
};

Entry makeEntry(std::shared_ptr<SDL_Surface> surface) {
  const bool opaque = isOpaque(surface.get());
  return Entry{std::move(surface), opaque};
}

// Each engine decodes its pictures afresh: a new engine (a new test) hears
// about a missing picture again.
struct Cache : engine::internal::ModuleState {
  std::map<std::string, Entry> entries;
  std::set<std::string> reported;  // missing pictures already named on the console
};

Cache* cache() { return engine::internal::moduleState<Cache>(); }

std::shared_ptr<SDL_Surface> decode(const std::string& assetPath) {
  if (assetPath.empty()) return nullptr;
  const std::string file = platform::assetPath(assetPath).string();
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  // One pixel layout for everything we draw: bytes R, G, B, A in memory.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return nullptr;
  return std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
}

// Without an engine nothing is kept: the picture is decoded for the caller.
Entry g_uncached;

const Entry& lookup(const std::string& assetPath) {
  Cache* kept = cache();
  if (!kept) {
    g_uncached = makeEntry(decode(assetPath));
    return g_uncached;
  }
  Cache& c = *kept;
  auto it = c.entries.find(assetPath);
  if (it != c.entries.end()) return it->second;
  Entry e = makeEntry(decode(assetPath));
  if (!e.surface && c.reported.insert(assetPath).second) {
    print("Image not found: " + assetPath);
  }
  return c.entries.emplace(assetPath, std::move(e)).first->second;
}

}  // namespace

ImageInfo info(const std::string& assetPath) {
  const Entry& e = lookup(assetPath);
  if (!e.surface) return {};
  return {true, e.surface->w, e.surface->h, e.opaque};
}

bool isOpaque(const SDL_Surface* rgba) {
  if (!rgba || !rgba->pixels || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = 0; y < rgba->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

std::shared_ptr<SDL_Surface> surface(const std::string& assetPath) { return lookup(assetPath).surface; }

namespace internal {
void addPicture(const std::string& assetPath, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  for (int y = 0; y < height; ++y) {
    SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, rgba.data() + static_cast<std::size_t>(y) * width * 4,
               static_cast<std::size_t>(width) * 4);
  }
  std::shared_ptr<SDL_Surface> picture(s, SDL_FreeSurface);
  if (Cache* c = cache()) c->entries[assetPath] = makeEntry(std::move(picture));
}
}  // namespace internal

void clearCache() {
  if (Cache* c = cache()) {
    c->entries.clear();
    c->reported.clear();
  }
}

}  // namespace engine::images
