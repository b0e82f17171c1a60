// The evolution song, timed to the scene it plays under: a hushed A-minor
// opening while the old form's silhouette fades in and the particles gather
// (0 to 6.5 s), plucks on the dominant that quicken with the silhouettes'
// flicker and a rising swell (6.5 to 11.9 s), a crash and an A-major fanfare
// when the beam opens, and a chord that rings out under the reveal (to 18 s).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/evolution_assets.h"
#include "tools/assetgen/sound.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLength = 18.0;
constexpr double kFlickerStart = 6.5, kBeam = 11.9;

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

class Mix {
 public:
  Mix() : samples_(static_cast<std::size_t>(kLength * kSampleRate), 0.0) {}

  // Adds fn(t) (t from the note's start) over [start, start + length).
  template <class Fn>
  void add(double start, double length, Fn fn) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kSampleRate);
    const auto last = std::min(samples_.size(), static_cast<std::size_t>((start + length) * kSampleRate));
    for (std::size_t i = first; i < last; ++i) samples_[i] += fn(static_cast<double>(i) / kSampleRate - start);
  }

  // A plucked, bell-like note.
  void pluck(double start, int note, double gain, double decay = 4.0) {
    const double f = midi(note);
    add(start, 2.0, [=](double t) {
      const double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
      return gain * env * (std::sin(2 * kPi * f * t) + 0.35 * std::sin(4 * kPi * f * t) * std::exp(-t * 6));
    });
  }

  // A soft pad: detuned partials with a slow swell in and out.
  void pad(double start, double length, const std::vector<int>& notes, double gain) {
    for (int note : notes) {
      const double f = midi(note);
      add(start, length + 0.8, [=](double t) {
        const double env = std::min(1.0, t / 0.9) * std::clamp((length + 0.8 - t) / 0.8, 0.0, 1.0);
        double v = 0;
        for (int k = 1; k <= 5; ++k)
          v += (std::sin(2 * kPi * f * k * t) + std::sin(2 * kPi * f * k * 1.004 * t)) / (k * k);
        return gain * env * v;
      });
    }
  }

  // A brass-like chord tone: brighter as it swells.
  void brass(double start, double length, int note, double gain) {
    const double f = midi(note);
    add(start, length, [=](double t) {
      const double env = std::min(1.0, t / 0.05) * std::clamp((length - t) / 0.6, 0.0, 1.0) *
                         (0.75 + 0.25 * std::exp(-t * 2));
      const double vibrato = 1 + 0.003 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t);
      double v = 0;
      for (int k = 1; k <= 8; ++k) v += std::sin(2 * kPi * f * vibrato * k * t) * std::exp(-k * (1.1 - 0.5 * env));
      return gain * env * v;
    });
  }

  void bass(double start, double length, int note, double gain) {
    const double f = midi(note);
    add(start, length, [=](double t) {
      const double env = std::min(1.0, t / 0.02) * std::clamp((length - t) / 0.3, 0.0, 1.0);
      return gain * env * (std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t));
    });
  }

  void kick(double start, double gain) {
    add(start, 0.4, [=](double t) {
      const double phase = 2 * kPi * (45 * t + (120 - 45) * (1 - std::exp(-t * 25)) / 25);
      return gain * std::exp(-t * 9) * std::sin(phase);
    });
  }

  // Filtered noise: a swell (rising) or a crash (falling away).
  void noise(double start, double length, double gain, bool rising) {
    std::uint32_t seed = 0x9E3779B9u ^ static_cast<std::uint32_t>(start * 1000);
    double low = 0;
    add(start, length, [=](double t) mutable {
      seed = seed * 1664525u + 1013904223u;
      const double white = static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1;
      const double x = t / length;
      const double bright = rising ? 0.05 + 0.5 * x : 0.6 * std::exp(-t * 2);
      low += bright * (white - low);
      const double env = rising ? x * x : std::exp(-t * 1.6);
      return gain * env * (rising ? low : white * 0.5 + low * 0.5);
    });
  }

  std::vector<std::int16_t> finish() const {
    double peak = 1e-9;
    for (double v : samples_) peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double fade = std::clamp((kLength - t) / 1.5, 0.0, 1.0);
      out[i] = static_cast<std::int16_t>(std::lround(samples_[i] / peak * 0.85 * fade * 32000));
    }
    return out;
  }

 private:
  std::vector<double> samples_;
};

}  // namespace

std::vector<std::int16_t> synthEvolutionSong() {
  Mix mix;
  // MIDI notes of the chords.
  const std::vector<int> am{57, 60, 64}, f{53, 57, 60}, dm{50, 53, 57}, e7{52, 56, 59, 62}, a{57, 61, 64, 69};

  // The opening: a pad under slow plucks on the chord tones.
  mix.pad(0.0, 2.5, am, 0.05);
  mix.pad(2.5, 2.5, f, 0.05);
  mix.pad(5.0, 1.5, dm, 0.05);
  mix.bass(0.0, 2.5, 45, 0.18);
  mix.bass(2.5, 2.5, 41, 0.18);
  mix.bass(5.0, 1.5, 38, 0.18);
  const int arpeggio[] = {69, 72, 76, 72};
  for (int i = 0; i * 0.3125 < kFlickerStart - 1.0; ++i) {
    const double at = 1.0 + i * 0.3125;
    const int shift = at < 2.5 ? 0 : at < 5.0 ? -4 : -7;  // Am, F, Dm
    mix.pluck(at, arpeggio[i % 4] + shift, 0.16);
  }

  // The flicker: plucks on the dominant at the silhouettes' toggles, which
  // come 40 ms sooner each time, and a swell up to the beam.
  mix.pad(kFlickerStart, kBeam - kFlickerStart, e7, 0.06);
  mix.bass(kFlickerStart, kBeam - kFlickerStart, 40, 0.2);
  const int dominant[] = {76, 80, 83, 86};
  double at = kFlickerStart, interval = 500;
  for (int i = 0; at < kBeam - 0.05; ++i) {
    mix.pluck(at, dominant[i % 4], 0.13 + 0.05 * (at - kFlickerStart) / (kBeam - kFlickerStart), 7.0);
    if (i % 2 == 0) mix.kick(at, 0.25);
    at += interval / 1000;
    interval = std::max(50.0, interval - 40);
  }
  mix.noise(9.0, kBeam - 9.0, 0.25, true);

  // The beam: a crash, the fanfare, and the new form's chord ringing out.
  mix.noise(kBeam, 3.0, 0.3, false);
  mix.kick(kBeam, 0.5);
  for (int note : a) mix.brass(kBeam, 2.0, note, 0.07);
  mix.bass(kBeam, 6.0, 33, 0.22);
  const struct {
    double at, length;
    int note;
  } fanfare[] = {{12.4, 0.25, 69}, {12.65, 0.25, 73}, {12.9, 0.25, 76}, {13.15, 1.6, 81}, {14.9, 0.3, 78},
                 {15.2, 2.6, 81}};
  for (const auto& n : fanfare) mix.brass(n.at, n.length, n.note, 0.11);
  mix.pad(13.9, 1.2, {50, 54, 57, 62}, 0.05);  // D over the held A
  mix.pad(15.1, 2.5, a, 0.06);
  for (int i = 0; i < 8; ++i) mix.pluck(15.2 + i * 0.16, a[i % 4] + 12, 0.07, 5.0);
  return mix.finish();
}

}  // namespace assetgen
