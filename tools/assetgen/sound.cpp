/*
 * Synthesises a short click and a repeated three-note chime as sample vectors, then turns them
 * into MP3 bytes with LAME. The tones are summed as doubles around -1 to 1 and become 16-bit
 * values only at the end, through one clamping helper. The queued jobs do all this work when they
 * are run, so building the list costs little. Encoding failures surface as AssetError carrying the
 * output's path.
 */
#include "tools/assetgen/sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Full scale is 32000 rather than 32767, and the clamp comes first, so an overloud sum flattens at
// the peak instead of wrapping round.
std::int16_t toSample(double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000)); }

// A bell-like tone: a few inharmonic partials, each decaying on its own.
double bell(double t, double freq) {
  // Lets synthChime add every note to every sample: one that has not started yet contributes
  // silence. Without this, negative times would make the decay terms grow.
  if (t < 0) return 0;
  const double attack = std::min(1.0, t / 0.004);
  return attack * (0.6 * std::sin(2 * kPi * freq * t) * std::exp(-t * 3.2) +
                   0.25 * std::sin(2 * kPi * freq * 2.0 * t) * std::exp(-t * 5.5) +
                   0.12 * std::sin(2 * kPi * freq * 3.01 * t) * std::exp(-t * 9.0));
}

}  // namespace

std::vector<std::int16_t> synthClick() {
  const int n = kSampleRate * 60 / 1000;
  std::vector<std::int16_t> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The rise over 0.8 ms, about 35 samples, avoids a hard jump at the start; by the end of the
    // 60 ms the decay has fallen to roughly 0.005.
    const double env = std::exp(-t * 90) * std::min(1.0, t / 0.0008);
    out[i] = toSample(0.8 * env * (std::sin(2 * kPi * 2200 * t) + 0.3 * std::sin(2 * kPi * 4400 * t)));
  }
  return out;
}

std::vector<std::int16_t> synthChime(int times) {
  // Three rising notes, one chime every 1.75 s, with the last one ringing out.
  constexpr double kPeriod = 1.75, kTail = 1.2;
  const double notes[] = {1318.5, 1661.2, 1975.5};
  // One chime lasts 1.75 + 1.2 = 2.95 s, and six last 11.7 s.
  const double length = times * kPeriod + kTail;
  const int n = static_cast<int>(length * kSampleRate);
  std::vector<std::int16_t> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (int k = 0; k < times; ++k) {
      const double start = k * kPeriod;
      for (int j = 0; j < 3; ++j) v += bell(t - start - j * 0.14, notes[j]) * (j == 2 ? 0.9 : 0.7);
    }
    // Fade the very end so the file stops cleanly.
    const double fade = std::min(1.0, (length - t) / 0.3);
    // The three note weights add up to 2.3, so 0.45 brings a full overlap back to about 1;
    // toSample clamps what little may exceed it.
    out[i] = toSample(v * 0.45 * fade);
  }
  return out;
}

std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, const std::string& name) {
  struct Closer {
    void operator()(lame_global_flags* g) const { lame_close(g); }
  };
  std::unique_ptr<lame_global_flags, Closer> lame(lame_init());
  if (!lame) throw AssetError(name + ": cannot start the MP3 encoder");
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 128);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), 5);
  lame_set_bWriteVbrTag(lame.get(), 0);  // no tag frame: bytes depend on the samples only
  if (lame_init_params(lame.get()) < 0) throw AssetError(name + ": the MP3 encoder refused its settings");

  std::vector<std::uint8_t> out;
  // LAME's worst case is 1.25 bytes per sample plus 7200, so this size is tied to the chunk below:
  // raise one and the other must follow.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * 8192 + 7200));
  const int chunk = 8192;
  std::vector<short> pcm(chunk);
  for (std::size_t pos = 0; pos < samples.size(); pos += chunk) {
    const int count = static_cast<int>(std::min<std::size_t>(chunk, samples.size() - pos));
    std::copy(samples.begin() + pos, samples.begin() + pos + count, pcm.begin());
    const int written =
        lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), count, buffer.data(), static_cast<int>(buffer.size()));
    // Zero is normal here, since LAME holds samples back until it has a frame; only a negative
    // count is an error, and it must be caught before it is used as a length.
    if (written < 0) throw AssetError(name + ": MP3 encoding failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  // Brings out the samples still held inside the encoder; skipping it would cut off the end of the
  // sound.
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) throw AssetError(name + ": MP3 encoding failed");
  out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
  if (out.empty()) throw AssetError(name + ": the encoder produced nothing");
  return out;
}

void addSoundJobs(JobList& jobs) {
  jobs.push_back({"sounds/beep.mp3", [](const AssetTree& tree) {
                    tree.writeBytes("sounds/beep.mp3", encodeMp3(synthClick(), "sounds/beep.mp3"));
                  }});
  for (int times : {1, 3, 6}) {
    const std::string path = "sounds/voxaviceSound x" + std::to_string(times) + ".mp3";
    // path and times are captured by value because the job outlives this loop pass.
    jobs.push_back(
        {path, [path, times](const AssetTree& tree) { tree.writeBytes(path, encodeMp3(synthChime(times), path)); }});
  }
}

}  // namespace assetgen
