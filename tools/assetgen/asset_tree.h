// The folder being filled with assets. Every writer names the asset it makes,
// so a failure says which picture or sound could not be made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AssetTree {
 public:
  explicit AssetTree(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // Each throws AssetError naming the relative path when it cannot write.
  void writePng(const std::string& relativePath, const Canvas& picture) const;
  void writeBytes(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) const;
  void writeText(const std::string& relativePath, const std::string& text) const;

  // A picture must have exactly the size the game expects.
  static void expectSize(const std::string& relativePath, const Canvas& picture, int width, int height);

 private:
  std::filesystem::path root_;
};

}  // namespace assetgen
