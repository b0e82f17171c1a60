#pragma once
// Decoding the <data> of a TMX tile layer: CSV, base64, base64 of zlib or
// gzip. Every decoder checks the exact count of tiles it must produce.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tilemap::internal {

// Strict base64 (whitespace between characters allowed, padding optional).
std::optional<std::string> decodeBase64(std::string_view text);
// Inflates zlib or gzip data to exactly `size` bytes; nullopt when the data
// is damaged or holds another amount.
std::optional<std::string> inflateExactly(std::string_view data, std::size_t size);

// The gids of one layer; `error` says what is wrong when nothing is returned.
std::optional<std::vector<std::uint32_t>> decodeCsv(std::string_view text, std::size_t count, std::string& error);
std::optional<std::vector<std::uint32_t>> decodeBase64Layer(std::string_view text, std::string_view compression,
                                                            std::size_t count, std::string& error);

}  // namespace engine::tilemap::internal
