#pragma once
// The save layer's writer: one thread that puts handed-over bytes on disk
// (see storage.h for what callers may rely on). Internal to engine/storage.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/storage.h"

namespace engine::storage::writer {

// Hands bytes over; a plain write waits for its outcome. Skips bytes that
// the file (or its waiting write) already holds.
bool write(const std::filesystem::path& path, std::string_view bytes, std::string* error,
           const WriteOptions& options);

bool flush(std::string* error);
void deliverReports();

// The latest bytes waiting for path (or under way), if any.
std::optional<std::string> waitingBytes(const std::filesystem::path& path);
bool isWaiting(const std::filesystem::path& path);

WriteStats stats();
void resetStats();
void setHook(std::function<void(const std::filesystem::path&, std::string_view)> hook);

}  // namespace engine::storage::writer
