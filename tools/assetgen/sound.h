// The game's sounds, synthesised and encoded as MP3.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/job.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono 16-bit samples.
std::vector<std::int16_t> synthClick();
// The device chime, rung `times` times.
std::vector<std::int16_t> synthChime(int times);
// Encodes mono samples as constant-bitrate MP3 (no tags); throws AssetError.
std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, const std::string& name);

void addSoundJobs(JobList& jobs);

}  // namespace assetgen
