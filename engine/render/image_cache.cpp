#include "engine/render/image_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/module_state.h"
#include "engine/input/events.h"
#include "engine/platform/platform.h"

namespace engine::images {
namespace {

struct Entry {
  ImageInfo facts;
  bool decodeTried = false;
  bool pinned = false;                 // made in memory: cannot be decoded again
  std::shared_ptr<SDL_Surface> kept;   // null once let go (or when it could not be loaded)
  std::weak_ptr<SDL_Surface> shared;   // still there while a holder keeps it
  std::uint64_t lastUsed = 0;
};

// Each engine decodes its pictures afresh: a new engine (a new test) hears
// about a missing picture again.
struct Cache : engine::internal::ModuleState {
  std::map<std::string, Entry> entries;
  std::set<std::string> reported;  // missing pictures already named on the console
  std::uint64_t frame = 0;
  bool hooked = false;
};

std::size_t bytesOf(const SDL_Surface* s) { return s ? static_cast<std::size_t>(s->pitch) * s->h : 0; }

// Lets go of the pictures not asked for in a while.
void sweep(Cache& c) {
  for (auto& [path, e] : c.entries) {
    if (e.kept && !e.pinned && c.frame - e.lastUsed > kKeepDecodedFrames) e.kept.reset();
  }
}

Cache* cache() {
  Cache* c = engine::internal::moduleState<Cache>();
  if (c && !c->hooked) {
    c->hooked = true;
    hooks::addFrameHook([](const FrameEvent& e) {
      if (Cache* now = engine::internal::moduleState<Cache>()) {
        now->frame = e.frame;
        sweep(*now);
      }
    });
  }
  return c;
}

std::shared_ptr<SDL_Surface> decode(const std::string& assetPath) {
  if (assetPath.empty()) return nullptr;
  const std::string file = platform::assetPath(assetPath).string();
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  // One pixel layout for everything we draw: bytes R, G, B, A in memory (a
  // picture decoded in it already is kept as it came).
  SDL_Surface* rgba = raw;
  if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  if (!rgba) return nullptr;
  return std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
}

void reportMissing(Cache& c, const std::string& assetPath) {
  if (c.reported.insert(assetPath).second) print("Image not found: " + assetPath);
}

// Decodes into the entry (once per letting go) and hands out the pixels.
std::shared_ptr<SDL_Surface> pixelsOf(Cache& c, const std::string& assetPath, Entry& e) {
  e.lastUsed = c.frame;
  if (e.kept) return e.kept;
  if (auto held = e.shared.lock()) return e.kept = held;
  if (e.decodeTried && !e.facts.ok) return nullptr;
  e.decodeTried = true;
  e.kept = decode(assetPath);
  e.shared = e.kept;
  if (!e.kept) {
    e.facts = {};
    reportMissing(c, assetPath);
    return nullptr;
  }
  e.facts = {true, e.kept->w, e.kept->h};
  return e.kept;
}

Entry& entryFor(Cache& c, const std::string& assetPath) {
  auto it = c.entries.find(assetPath);
  if (it != c.entries.end()) return it->second;
  Entry& e = c.entries[assetPath];
  e.lastUsed = c.frame;
  int w = 0, h = 0;
  if (!assetPath.empty() && internal::readPngSize(platform::assetPath(assetPath).string(), w, h)) {
    e.facts = {true, w, h};
  } else {
    pixelsOf(c, assetPath, e);  // no header to read: the picture itself tells
  }
  return e;
}

}  // namespace

ImageInfo info(const std::string& assetPath) {
  Cache* c = cache();
  if (!c) {
    const auto decoded = decode(assetPath);
    return decoded ? ImageInfo{true, decoded->w, decoded->h} : ImageInfo{};
  }
  return entryFor(*c, assetPath).facts;
}

std::shared_ptr<SDL_Surface> surface(const std::string& assetPath) {
  Cache* c = cache();
  if (!c) return decode(assetPath);  // without an engine nothing is kept
  return pixelsOf(*c, assetPath, entryFor(*c, assetPath));
}

void letGo(const std::string& assetPath) {
  Cache* c = engine::internal::moduleState<Cache>();
  if (!c) return;
  auto it = c->entries.find(assetPath);
  if (it != c->entries.end() && !it->second.pinned) it->second.kept.reset();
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

std::size_t decodedBytes() {
  std::size_t total = 0;
  if (Cache* c = engine::internal::moduleState<Cache>())
    for (const auto& [path, e] : c->entries) total += bytesOf(e.kept.get());
  return total;
}

namespace internal {
void addPicture(const std::string& assetPath, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
  Cache* c = cache();
  if (!c) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  for (int y = 0; y < height; ++y) {
    SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, rgba.data() + static_cast<std::size_t>(y) * width * 4,
               static_cast<std::size_t>(width) * 4);
  }
  Entry& e = c->entries[assetPath];
  e = Entry{};
  e.kept = std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
  e.shared = e.kept;
  e.facts = {true, width, height};
  e.decodeTried = true;
  e.pinned = true;
  e.lastUsed = c->frame;
}

bool readPngSize(const std::string& file, int& width, int& height) {
  // The signature, then the first chunk, which must be IHDR: its length,
  // its type, then the width and the height as big-endian 32-bit numbers.
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0) return false;
  if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | static_cast<std::uint32_t>(head[at + 3]);
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // Sizes a decoder takes (and an int holds); anything else is left to it.
  if (w == 0 || h == 0 || w > 0x7FFFFFu || h > 0x7FFFFFu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}
}  // namespace internal

void clearCache() {
  if (Cache* c = engine::internal::moduleState<Cache>()) {
    c->entries.clear();
    c->reported.clear();
  }
}

}  // namespace engine::images
