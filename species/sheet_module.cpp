#include "species/sheet_module.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <variant>

namespace species {

SheetModule::SheetModule(std::string key, PackedSheet sheet, const std::vector<std::string>& poseByFrame)
    : key_(std::move(key)), layout_(std::move(sheet)) {
  // The first name maps to frame 1. emplace keeps an existing entry, so a name given twice stays
  // with its lower frame number.
  for (std::size_t i = 0; i < poseByFrame.size(); ++i)
    frameIndex_.emplace(poseByFrame[i], static_cast<int>(i + 1));
}

// std::get throws when the variant holds another alternative; this succeeds because both
// constructors store a PackedSheet.
const PackedSheet& SheetModule::getSheet() const { return std::get<PackedSheet>(layout_); }

std::optional<int> SheetModule::getFrameIndex(std::string_view pose) const {
  auto it = frameIndex_.find(pose);
  if (it == frameIndex_.end()) return std::nullopt;
  return it->second;
}

namespace {

using nlohmann::json;

// A whole number field of a JSON object, when present and whole.
std::optional<long long> wholeField(const json& object, const char* name) {
  // A value written as 3.0 or "3" is not whole and gives no value, just as an absent field does,
  // so a caller that must tell the two apart has to test for presence itself.
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}

constexpr long long kMaxPixels = 1 << 16;  // far beyond any sheet; guards the arithmetic

// Has to run before values are added or narrowed to int: with each at most 65536, a sum of two is
// at most 131072 and fits easily.
bool inPixelRange(long long v) { return v >= 0 && v <= kMaxPixels; }

// Edges are half-open, so frames that merely touch do not overlap: x 0 with width 10 and x 10 fail
// the test 10 < 10.
bool overlaps(const SheetFrame& a, const SheetFrame& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Takes the zero-based position n and reports it as a frame number, so position 0 reads "frame 1".
std::string frameProblem(std::size_t n, const std::string& what) {
  return "frame " + std::to_string(n + 1) + ": " + what;
}

}  // namespace

ModuleParse parseSheetModule(const std::string& key, std::string_view jsonText) {
  // With exceptions off, malformed text yields a discarded value instead of a throw, which is why
  // that is tested before root is used.
  const json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return {std::nullopt, "not valid JSON"};
  if (!root.is_object()) return {std::nullopt, "not a JSON object"};

  const auto contentW = wholeField(root, "sheetContentWidth");
  const auto contentH = wholeField(root, "sheetContentHeight");
  // Zero passes inPixelRange, so an empty sheet has to be turned away separately.
  if (!contentW || !contentH || !inPixelRange(*contentW) || !inPixelRange(*contentH) || *contentW == 0 ||
      *contentH == 0)
    return {std::nullopt, "missing or bad sheet content size"};

  auto framesIt = root.find("frames");
  if (framesIt == root.end() || !framesIt->is_array() || framesIt->empty())
    return {std::nullopt, "missing or empty frame list"};

  PackedSheet sheet;
  sheet.sheetContentWidth = static_cast<int>(*contentW);
  sheet.sheetContentHeight = static_cast<int>(*contentH);
  for (std::size_t n = 0; n < framesIt->size(); ++n) {
    const json& f = (*framesIt)[n];
    if (!f.is_object()) return {std::nullopt, frameProblem(n, "not an object")};
    const auto x = wholeField(f, "x"), y = wholeField(f, "y");
    const auto w = wholeField(f, "width"), h = wholeField(f, "height");
    if (!x || !y || !w || !h || !inPixelRange(*x) || !inPixelRange(*y) || !inPixelRange(*w) ||
        !inPixelRange(*h) || *w == 0 || *h == 0)
      return {std::nullopt, frameProblem(n, "missing or bad rectangle")};
    // A frame may touch the sheet's border: in a sheet 100 wide, x 90 with width 10 passes and x
    // 91 fails.
    if (*x + *w > *contentW || *y + *h > *contentH)
      return {std::nullopt, frameProblem(n, "rectangle outside the sheet")};
    SheetFrame frame{static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h), {}};

    const auto sx = wholeField(f, "sourceX"), sy = wholeField(f, "sourceY");
    const auto sw = wholeField(f, "sourceWidth"), sh = wholeField(f, "sourceHeight");
    // Counts the fields that are present whatever their type. A group of four with one text value
    // is therefore reported as bad trim values, and only a group with one to three fields as
    // incomplete.
    const int trimFields = int(f.contains("sourceX")) + int(f.contains("sourceY")) +
                           int(f.contains("sourceWidth")) + int(f.contains("sourceHeight"));
    if (trimFields == 4) {
      if (!sx || !sy || !sw || !sh || !inPixelRange(*sx) || !inPixelRange(*sy) || !inPixelRange(*sw) ||
          !inPixelRange(*sh))
        return {std::nullopt, frameProblem(n, "bad trim values")};
      // The packed rectangle must fit at its offset: width 20 at sourceX 5 needs a sourceWidth of
      // at least 25. Since width and height are at least 1 here, this also rejects a source size
      // of zero.
      if (*sx + *w > *sw || *sy + *h > *sh)
        return {std::nullopt, frameProblem(n, "rectangle outside its untrimmed frame")};
      frame.trim = engine::SheetTrim{static_cast<int>(*sx), static_cast<int>(*sy), static_cast<int>(*sw),
                                     static_cast<int>(*sh)};
    } else if (trimFields != 0) {
      return {std::nullopt, frameProblem(n, "incomplete trim group")};
    }
    // Comparing with the frames accepted so far covers each pair once; the work grows with the
    // square of the frame count.
    for (std::size_t m = 0; m < sheet.frames.size(); ++m)
      if (overlaps(frame, sheet.frames[m]))
        return {std::nullopt, frameProblem(n, "overlaps frame " + std::to_string(m + 1))};
    sheet.frames.push_back(frame);
  }

  auto indexIt = root.find("frameIndex");
  if (indexIt == root.end() || !indexIt->is_object()) return {std::nullopt, "missing frame index"};
  const std::size_t count = sheet.frames.size();
  std::vector<std::string> poseByFrame(count);
  std::set<long long> seen;
  for (auto entry = indexIt->begin(); entry != indexIt->end(); ++entry) {
    if (!entry.value().is_number_integer()) return {std::nullopt, "pose \"" + entry.key() + "\" has no frame number"};
    const long long frame = entry.value().get<long long>();
    if (frame < 1 || frame > static_cast<long long>(count))
      return {std::nullopt, "pose \"" + entry.key() + "\" names frame " + std::to_string(frame) + " of " +
                                std::to_string(count)};
    if (!seen.insert(frame).second)
      return {std::nullopt, "frame " + std::to_string(frame) + " has two pose names"};
    poseByFrame[static_cast<std::size_t>(frame - 1)] = entry.key();
  }
  // The numbers seen are distinct and lie between 1 and count, so having count of them means each
  // frame was named exactly once and no slot of poseByFrame was left unfilled.
  if (seen.size() != count) return {std::nullopt, "not every frame has a pose name"};

  return {SheetModule(key, std::move(sheet), poseByFrame), {}};
}

std::string checkModuleShape(const SheetModule& module, const ModuleShape& shape) {
  if (module.frameCount() != static_cast<int>(shape.poseByFrame.size()))
    return std::to_string(module.frameCount()) + " frames where " + std::to_string(shape.poseByFrame.size()) +
           " are expected";
  for (std::size_t i = 0; i < shape.poseByFrame.size(); ++i) {
    const auto frame = module.getFrameIndex(shape.poseByFrame[i]);
    // An empty optional never equals a number, so a pose that is absent and one that sits at
    // another frame both end here.
    if (frame != static_cast<int>(i + 1))
      return "pose \"" + shape.poseByFrame[i] + "\" is not frame " + std::to_string(i + 1);
  }
  return {};
}

std::string noteModuleShape(const SheetModule& module, const ModuleShape& shape) {
  const PackedSheet& sheet = module.getSheet();
  std::string note;
  if (sheet.sheetContentWidth != shape.contentWidth || sheet.sheetContentHeight != shape.contentHeight)
    note = "sheet is " + std::to_string(sheet.sheetContentWidth) + " x " + std::to_string(sheet.sheetContentHeight) +
           " where " + std::to_string(shape.contentWidth) + " x " + std::to_string(shape.contentHeight) +
           " is expected";
  int trimmed = 0;
  bool sameUntrimmed = true;
  for (const SheetFrame& f : sheet.frames) {
    if (!f.trim) continue;
    ++trimmed;
    if (f.trim->sourceWidth != shape.untrimmedWidth || f.trim->sourceHeight != shape.untrimmedHeight)
      sameUntrimmed = false;
  }
  // Count and size are judged separately. With 3 trimmed frames expected and found, but one of
  // another size, the text reads "3 trimmed frames where 3 of one untrimmed size are expected".
  if (trimmed != shape.trimmedFrames || !sameUntrimmed) {
    if (!note.empty()) note += "; ";
    note += std::to_string(trimmed) + " trimmed frames where " + std::to_string(shape.trimmedFrames) +
            (sameUntrimmed ? "" : " of one untrimmed size") + " are expected";
  }
  return note;
}

SheetModule placeholderModule(const ModuleShape& shape) {
  PackedSheet sheet;
  sheet.sheetContentWidth = shape.contentWidth;
  sheet.sheetContentHeight = shape.contentHeight;
  const int count = static_cast<int>(shape.poseByFrame.size());
  for (int i = 0; i < count; ++i) {
    // Multiplying before dividing spreads the rounding and leaves no gaps: height 100 with 3
    // frames gives rows 0 to 33, 33 to 66 and 66 to 100. With no poses the loop does not run, so
    // count is never a zero divisor.
    const int top = shape.contentHeight * i / count;
    const int bottom = shape.contentHeight * (i + 1) / count;
    // When there are more frames than pixel rows, bottom - top can be 0; the minimum of 1 keeps
    // the frame from being empty.
    sheet.frames.push_back(SheetFrame{0, top, shape.contentWidth, std::max(1, bottom - top), {}});
  }
  SheetModule module(shape.key, std::move(sheet), shape.poseByFrame);
  module.markPlaceholder();
  return module;
}

}  // namespace species
