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

}  // namespace assetgen
