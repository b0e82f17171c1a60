/*
 * Writes assets below one root folder and turns each failure into an AssetError that starts with
 * the relative path. Text goes through the byte writer, so both share its checks. No folder is
 * created here, so the target's folder must already exist.
 */
#include "tools/assetgen/asset_tree.h"

#include <cstdio>
#include <memory>

#include "engine/image/png_writer.h"

namespace assetgen {

void AssetTree::writePng(const std::string& rel, const Canvas& picture) const {
  std::string error;
  if (!engine::image::writePng((root_ / rel).string(), picture.width(), picture.height(), picture.data(), &error))
    throw AssetError(rel + ": " + error);
}

void AssetTree::writeBytes(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
  const std::string path = (root_ / rel).string();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw AssetError(rel + ": cannot open for writing");
  // An empty vector may have a null data pointer, so fwrite is skipped and an empty file results.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Buffered bytes may fail only on closing, so that result counts too. Releasing first keeps the
  // deleter from closing the file twice.
  if (std::fclose(file.release()) != 0 || !written) throw AssetError(rel + ": cannot write");
}

void AssetTree::writeText(const std::string& rel, const std::string& text) const {
  writeBytes(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AssetTree::expectSize(const std::string& rel, const Canvas& picture, int width, int height) {
  if (picture.width() != width || picture.height() != height)
    throw AssetError(rel + ": drawn at " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
                     " instead of " + std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace assetgen
