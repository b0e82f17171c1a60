// One unit of generation work: makes one or a few files of the tree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/asset_tree.h"

namespace assetgen {

struct Job {
  std::string name;  // the asset it makes, for messages
  std::function<void(const AssetTree&)> run;
};

using JobList = std::vector<Job>;

// A job that draws one picture, checks it has the size the game expects, and
// writes it at `path`.
inline void addPictureJob(JobList& jobs, const char* path, int w, int h, std::function<Canvas()> draw) {
  jobs.push_back({path, [path = std::string(path), w, h, draw = std::move(draw)](const AssetTree& tree) {
                    const Canvas image = draw();
                    AssetTree::expectSize(path, image, w, h);
                    tree.writePng(path, image);
                  }});
}

}  // namespace assetgen
