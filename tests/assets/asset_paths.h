// Where the built asset tree lies.
#pragma once

#include <filesystem>
#include <string>

namespace assets_test {

inline std::filesystem::path assetDir() { return std::filesystem::path(VOXA_DEFAULT_ASSET_DIR); }
inline std::string assetPath(const std::string& relative) { return (assetDir() / relative).string(); }

}  // namespace assets_test
