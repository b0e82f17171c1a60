#pragma once
// A fresh folder under the system's temp folder, deleted with its contents
// when the object goes.
#include <filesystem>
#include <string>

namespace test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "voxa-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
