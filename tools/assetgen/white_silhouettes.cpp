/*
 * Draws all-white versions of creature poses at fixed picture sizes and queues the jobs that write
 * them, plus one synthesised song as an MP3. The size table drives the list: each row becomes a
 * job that fits the standing pose into its picture, whitens it, checks the size and writes the
 * PNG. Drawing happens when a job runs, not when it is queued, so an unknown species key or an
 * empty pose fails in that job.
 */
#include <algorithm>
#include <string>

#include "tools/assetgen/creature_sheets.h"
#include "tools/assetgen/evolution_assets.h"
#include "tools/assetgen/sound.h"

namespace assetgen {

const std::vector<SilhouetteSize>& preparedSilhouettes() {
  static const std::vector<SilhouetteSize> sizes = {
      {"umbrochrom", 379, 337}, {"blobbit", 282, 215},  {"furlin", 305, 299},   {"shadeimp", 222, 312},
      {"plumette", 274, 330},   {"pyrowing", 358, 365}, {"titanscar", 351, 309}, {"pridor", 265, 358},
      {"chromax", 379, 337},    {"osseron", 365, 365},  {"seedle", 207, 185},   {"frondi", 267, 330},
      {"halovant", 256, 248},   {"lycandor", 208, 252}, {"frostlupe", 294, 198}, {"blazekit", 210, 253},
  };
  return sizes;
}

Canvas drawWhiteSilhouette(std::string_view speciesKey, int width, int height) {
  const SpeciesInfo* species = findSpecies(speciesKey);
  if (!species) throw AssetError("white/" + std::string(speciesKey) + "White.png: no such species");
  // The same standing pose the species' sheet shows, filling the picture.
  const PoseArt art = drawPoseArt(*species, {"standing1"});
  if (art.box.empty()) throw AssetError("white/" + std::string(speciesKey) + "White.png: the pose is empty");
  // The smaller ratio makes the whole box fit and keeps its proportions: a 100 x 200 box in a 300
  // x 300 picture gets min(3, 1.5) = 1.5.
  const double scale = std::min(static_cast<double>(width) / art.box.w, static_cast<double>(height) / art.box.h);
  Canvas out = renderFitted(art.poses.front(), art.box, scale, width, height);
  // Only the colour is replaced. Alpha is kept, so half-transparent edge pixels stay soft, and
  // pixels with alpha 0 are skipped.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (const Rgba p = out.get(x, y); p.a) out.set(x, y, {255, 255, 255, p.a});
  return out;
}

void addEvolutionJobs(JobList& jobs) {
  for (const SilhouetteSize& s : preparedSilhouettes()) {
    const std::string path = "white/" + std::string(s.key) + "White.png";
    // path and s are copied into the job, because the loop's own variables are gone by the time it
    // runs.
    jobs.push_back({path, [path, s](const AssetTree& tree) {
                      const Canvas picture = drawWhiteSilhouette(s.key, s.width, s.height);
                      AssetTree::expectSize(path, picture, s.width, s.height);
                      tree.writePng(path, picture);
                    }});
  }
  jobs.push_back({"sounds/voxavolveSong.mp3", [](const AssetTree& tree) {
                    tree.writeBytes("sounds/voxavolveSong.mp3",
                                    encodeMp3(synthEvolutionSong(), "sounds/voxavolveSong.mp3"));
                  }});
}

}  // namespace assetgen
