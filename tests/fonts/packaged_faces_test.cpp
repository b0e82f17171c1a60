// The pixel and system faces taken straight from their packages' files are
// the faces fontconfig itself gives for those families, so skipping its
// set-up changes no text.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/text/fonts.h"

namespace {

std::string fontconfigFile(const std::string& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  return file;
}

TEST(PackagedFaces, AreTheFacesFontconfigGivesForTheirFamilies) {
  ASSERT_TRUE(FcInit());
  struct Case {
    engine::Font font;
    const char* family;
  };
  for (const Case& c : {Case{engine::Font::pixel(), "Unifont"}, Case{engine::Font::system(), "DejaVu Sans"},
                        Case{engine::Font::standard(), "DejaVu Sans"}}) {
    SCOPED_TRACE(c.family);
    const std::string resolved = engine::fonts::resolve(c.font);
    ASSERT_FALSE(resolved.empty());
    EXPECT_EQ(resolved, fontconfigFile(c.family));
  }
  FcFini();
}

}  // namespace
