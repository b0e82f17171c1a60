/*
 * Turns a font request and a string into a measured, line-broken box, and that box into a picture
 * of white glyphs. A request is first resolved to a font file, then opened at a pixel size, and
 * the text is broken into lines by measuring with that face. Measuring throws the lines away,
 * while drawing is handed the finished layout and opens the same file at the scaled size, so it
 * never wraps again. Resolved files and opened faces sit in function-level static maps that no
 * lock guards, so calls must not overlap between threads. Failures come back as empty strings,
 * null pointers or an estimated box rather than exceptions.
 */
#include "engine/text/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/font_cache.h"

namespace engine::fonts {
namespace {

constexpr const char* kPixelFamily = "Unifont";
constexpr const char* kSystemFamily = "DejaVu Sans";
// Where Debian's fonts-unifont and fonts-dejavu-core put the two faces:
// found there, they need no fontconfig (whose set-up, reading its whole
// configuration and font caches, costs milliseconds before the first frame).
constexpr std::array<const char*, 2> kPixelFiles{"/usr/share/fonts/opentype/unifont/unifont.otf",
                                                 "/usr/share/fonts/truetype/unifont/unifont.ttf"};
constexpr std::array<const char*, 1> kSystemFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// The error_code overload makes a path that is missing or cannot be examined count as not
// installed, where the plain overload could throw. Array order is preference order, and an empty
// string means that none was found.
template <std::size_t N>
std::string firstInstalled(const std::array<const char*, N>& files) {
  for (const char* file : files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return {};
}

std::string lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F become where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Asks fontconfig for a family. With `exact`, a substitute of another family
// counts as not found (so the caller can fall back on purpose).
bool ensureFontconfig() {
  // The static initialiser runs once, so a failed start is remembered as well and later lookups
  // give up at once instead of trying again.
  static const bool ok = [] {
    if (!FcInit()) return false;
    // Hands fontconfig's tables back at exit (leak checkers look then).
    std::atexit(FcFini);
    return true;
  }();
  return ok;
}

std::string findFamily(const std::string& family, bool exact) {
  if (!ensureFontconfig()) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  // Both substitution steps have to come before FcFontMatch, which expects a pattern already
  // completed by the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};
  std::string file;
  FcChar8* path = nullptr;
  FcChar8* matchedFamily = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    bool familyMatches = !exact;
    // A face can carry several family names, for example in different languages, so each one is
    // compared, ignoring case. Without this check fontconfig's nearest substitute would pass for
    // the family asked for.
    for (int i = 0; exact && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
      if (lower(reinterpret_cast<const char*>(matchedFamily)) == lower(family)) familyMatches = true;
    }
    // The path points into the match, so it is copied into a string before the match is destroyed.
    if (familyMatches) file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

// Tries the cheapest source first: fixed paths for the built-in roles, then an exact family match,
// then the system family, and last whatever fontconfig offers for sans-serif. A named family has
// no fixed path and goes straight to fontconfig. The result is empty only when all of these fail.
std::string resolveUncached(const Font& font) {
  const bool pixel = font.role == Font::Role::Pixel;
  const bool system = font.role == Font::Role::System || font.role == Font::Role::Default;
  if (std::string file = pixel ? firstInstalled(kPixelFiles) : system ? firstInstalled(kSystemFiles) : "";
      !file.empty())
    return file;
  std::string wanted;
  switch (font.role) {
    case Font::Role::Pixel: wanted = kPixelFamily; break;
    case Font::Role::System:
    case Font::Role::Default: wanted = kSystemFamily; break;
    case Font::Role::Named: wanted = font.family; break;
  }
  if (!wanted.empty()) {
    std::string file = findFamily(wanted, true);
    if (!file.empty()) return file;
  }
  if (wanted != kSystemFamily) print("Font not found: " + wanted + ", using the system font");
  std::string file = findFamily(kSystemFamily, true);
  if (file.empty()) file = findFamily("sans-serif", false);
  return file;
}

bool ensureTtf() {
  // TTF_WasInit comes first so that a library already started elsewhere is not initialised a
  // second time. The outcome is kept for the whole run, failure included.
  static bool ok = TTF_WasInit() || TTF_Init() == 0;
  return ok;
}

// Open faces, kept for the whole run and closed at exit.
struct FaceCache {
  // Keyed by file and pixel size, since a TTF_Font is opened at one size. A null value records a
  // face that would not open.
  std::map<std::pair<std::string, int>, TTF_Font*> faces;
  ~FaceCache() {
    for (auto& [key, face] : faces) {
      if (face) TTF_CloseFont(face);
    }
  }
};

// --- UTF-8 helpers -------------------------------------------------------

// Length in bytes of the UTF-8 sequence starting with byte c.
std::size_t sequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;  // a stray byte: step over it alone
}

// Joins the payload bits of the lead byte with six bits from each following byte. For C3 A9, len
// is 2 and the result is (0x03 << 6) | 0x29 = 0xE9. The caller must pass i inside the string; a
// len of 1 returns the byte unchanged, even a stray one.
std::uint32_t decodeAt(const std::string& s, std::size_t i, std::size_t len) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3F; };
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (i + len > s.size()) return 0xFFFD;
  switch (len) {
    case 2: return ((c & 0x1F) << 6) | b(1);
    case 3: return ((c & 0x0F) << 12) | (b(1) << 6) | b(2);
    case 4: return ((c & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    default: return c;
  }
}

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(std::uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

float widthOf(TTF_Font* face, const std::string& s) {
  if (s.empty() || !face) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Pieces a line may break between: a word with its trailing spaces, or one
// character of a script without spaces.
std::vector<std::string> pieces(const std::string& paragraph) {
  std::vector<std::string> out;
  std::string current;
  // Set while the current piece ends in spaces, so the next other character starts a new piece.
  // "ab  cd" gives "ab  " and "cd", and joining the pieces always restores the paragraph.
  bool inSpaces = false;
  for (std::size_t i = 0; i < paragraph.size();) {
    std::size_t len = sequenceLength(static_cast<unsigned char>(paragraph[i]));
    len = std::min(len, paragraph.size() - i);
    std::uint32_t cp = decodeAt(paragraph, i, len);
    std::string ch = paragraph.substr(i, len);
    i += len;
    if (cp == ' ') {
      current += ch;
      inSpaces = true;
      continue;
    }
    if (inSpaces || breaksAnywhere(cp)) {
      if (!current.empty()) out.push_back(current);
      current.clear();
      inSpaces = false;
    }
    current += ch;
    if (breaksAnywhere(cp)) {
      out.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// Breaks one over-long piece between characters.
void breakPiece(TTF_Font* face, const std::string& piece, float wrap, std::vector<std::string>& lines,
                std::string& line) {
  for (std::size_t i = 0; i < piece.size();) {
    std::size_t len = std::min(sequenceLength(static_cast<unsigned char>(piece[i])), piece.size() - i);
    std::string ch = piece.substr(i, len);
    i += len;
    // The test for an empty line lets a single character wider than the wrap width stand alone;
    // without it an empty line would be pushed before it. What is left in line at the end stays
    // open, so following pieces can join it.
    if (!line.empty() && widthOf(face, trimRight(line + ch)) > wrap) {
      lines.push_back(trimRight(line));
      line.clear();
    }
    line += ch;
  }
}

void wrapParagraph(TTF_Font* face, const std::string& paragraph, float wrap, std::vector<std::string>& lines) {
  std::string line;
  for (const std::string& piece : pieces(paragraph)) {
    // The candidate line is measured whole and without trailing spaces, so a space that hangs past
    // the edge does not push its word to the next line.
    if (widthOf(face, trimRight(line + piece)) <= wrap) {
      line += piece;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(trimRight(line));
      line.clear();
    }
    if (widthOf(face, trimRight(piece)) <= wrap) {
      line = piece;
    } else {
      breakPiece(face, piece, wrap, lines, line);
    }
  }
  // Runs for an empty paragraph too, so a blank line in the text keeps its row.
  lines.push_back(trimRight(line));
}

bool faceCovers(TTF_Font* face, const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::uint32_t cp = decodeAt(text, i, len);
    i += len;
    // Line feeds and other control characters need no glyph, so they must not trigger the change
    // to another font.
    if (cp == '\n' || cp < 0x20) continue;
    if (!TTF_GlyphIsProvided32(face, cp)) return false;
  }
  return true;
}

// Rounds to whole pixels and never goes below 1: 12.5 becomes 13, and 0.3 rounds to 0 and is
// raised to 1.
int pixelSizeFor(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

}  // namespace

std::string resolve(const Font& font) {
  // Empty results are cached as well, so a font that cannot be found is searched for, and
  // reported, only once per role and family.
  static std::map<std::pair<int, std::string>, std::string> resolved;
  auto key = std::make_pair(static_cast<int>(font.role), font.family);
  auto it = resolved.find(key);
  if (it != resolved.end()) return it->second;
  return resolved.emplace(key, resolveUncached(font)).first->second;
}

TextSize measure(const Font& font, float fontSize, const std::string& text, float wrapWidth) {
  internal::Layout l = internal::layout(font, fontSize, text, wrapWidth);
  return {l.width, l.height};
}

namespace internal {

TTF_Font* openFace(const std::string& file, int pixelSize) {
  if (file.empty() || !ensureTtf()) return nullptr;
  static FaceCache cache;
  auto& faces = cache.faces;
  auto key = std::make_pair(file, pixelSize);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  TTF_Font* face = TTF_OpenFont(file.c_str(), pixelSize);
  // A failed open is stored as null, so the file is not tried again for each text. The cache owns
  // the faces, and callers must not close them.
  faces.emplace(key, face);
  return face;
}

Layout layout(const Font& font, float fontSize, const std::string& text, float wrapWidth) {
  Layout out;
  out.fontFile = resolve(font);
  const int size = pixelSizeFor(fontSize);
  TTF_Font* face = openFace(out.fontFile, size);
  if (face && !faceCovers(face, text)) {
    // Glyphs the face lacks (a Latin face given Chinese text): the pixel font
    // covers the whole basic plane, so the text is set in it instead.
    std::string pixelFile = resolve(Font::pixel());
    TTF_Font* pixelFace = openFace(pixelFile, size);
    // The swap is made for the whole text, and only when the other face covers all of it;
    // otherwise the first face stays. Recording the new file in the layout makes rasterize draw
    // with the face that was measured.
    if (pixelFace && faceCovers(pixelFace, text)) {
      out.fontFile = pixelFile;
      face = pixelFace;
    }
  }
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    // Splitting always yields at least one paragraph: "" gives one empty one and "a\n" gives "a"
    // and "". The line count is therefore never zero, which the height sum below relies on when it
    // subtracts one.
    paragraphs.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (const std::string& p : paragraphs) {
    if (wrapWidth > 0 && face) {
      wrapParagraph(face, p, wrapWidth, out.lines);
    } else {
      out.lines.push_back(p);
    }
  }
  if (!face) {
    // No font at all: an estimate keeps layouts sane; nothing is drawn.
    out.lineHeight = static_cast<float>(size);
    float widest = 0;
    // Half the font size per byte, not per character: four ASCII letters at size 20 count as 40
    // units.
    for (const auto& l : out.lines) widest = std::max(widest, 0.5f * size * static_cast<float>(l.size()));
    out.width = wrapWidth > 0 ? wrapWidth : widest;
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
  }
  out.lineHeight = static_cast<float>(TTF_FontLineSkip(face));
  float widest = 0;
  for (const auto& l : out.lines) widest = std::max(widest, widthOf(face, l));
  // A wrapped text takes the full wrap width even when its lines are shorter, which leaves room
  // for centring or right alignment.
  out.width = wrapWidth > 0 ? wrapWidth : widest;
  // The last line adds its full font height and each earlier one a line skip: three lines with
  // height 24 and skip 26 make 24 + 2 * 26 = 76.
  out.height = static_cast<float>(TTF_FontHeight(face)) +
               out.lineHeight * static_cast<float>(out.lines.size() - 1);
  return out;
}

std::shared_ptr<SDL_Surface> rasterize(const Layout& layout, float fontSize, float scale, TextAlign align) {
  const int size = pixelSizeFor(fontSize * scale);
  TTF_Font* face = openFace(layout.fontFile, size);
  if (!face || layout.width <= 0 || layout.height <= 0) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  std::vector<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> lines;
  int widest = 0;
  for (const std::string& line : layout.lines) {
    // Empty lines, and lines that fail to render, keep a null slot so that the index still gives
    // each line's row.
    lines.emplace_back(line.empty() ? nullptr : TTF_RenderUTF8_Blended(face, line.c_str(), white), SDL_FreeSurface);
    if (lines.back()) widest = std::max(widest, lines.back()->w);
  }
  // Glyphs at a small pixel size are not exactly a scaled copy of the
  // measured ones: the picture grows to hold them and is fitted to the box
  // when drawn, so no letter is cut off.
  const int lineSkip = TTF_FontLineSkip(face);
  const int w = std::max({1, static_cast<int>(std::ceil(layout.width * scale)), widest});
  const int h = std::max({1, static_cast<int>(std::ceil(layout.height * scale)),
                          TTF_FontHeight(face) + lineSkip * static_cast<int>(lines.size() - 1)});
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return nullptr;
  std::shared_ptr<SDL_Surface> out(target, SDL_FreeSurface);
  // The clear background is white rather than black so that half-covered glyph edges blend to
  // white instead of grey.
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* glyphs = lines[i].get();
    if (!glyphs) continue;
    SDL_Rect dst{0, static_cast<int>(i) * lineSkip, glyphs->w, glyphs->h};
    // Left alignment keeps x at 0. In a picture 100 wide, a line of 40 starts at 30 when centred
    // and at 60 when right-aligned; w is at least the widest line, so x is never negative.
    if (align == TextAlign::Center) dst.x = (w - glyphs->w) / 2;
    if (align == TextAlign::Right) dst.x = w - glyphs->w;
    // Blending white onto clear white keeps the coverage where lines overlap.
    SDL_BlitSurface(glyphs, nullptr, target, &dst);
  }
  return out;
}

}  // namespace internal
}  // namespace engine::fonts
