#pragma once
// The save layer's disk steps, run by its writer (never by game code):
// putting bytes in place durably and reading a file as it stands on disk.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/storage.h"

namespace engine::storage::disk {

// Temp file, flush, keep ".bak", rename, flush the folder (as options say).
// False (with a reason) when the new bytes are not in place; the old file and
// its ".bak" are then untouched.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, const WriteOptions& options,
                 std::string* error);

// The file's bytes as they stand on disk (see readFile for the rules).
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why, std::size_t maxBytes);

// True when path names a regular file holding exactly bytes.
bool holds(const std::filesystem::path& path, std::string_view bytes);

// The test fault of setWriteFaultForTesting (safe to set from any thread).
void setWriteFault(std::optional<std::size_t> failAfterBytes);

}  // namespace engine::storage::disk
