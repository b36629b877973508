/*
 * Measures rendered sound: level, clipping, jumps between neighbouring samples, and frequency
 * content. The two frequency measures share Spectrum, which also hands back its transform size,
 * because a caller needs sampleRate / size to turn a bin number into hertz. No state is kept
 * between calls. Ranges are half-open, and an end past the last sample is cut back to the sample
 * count.
 */
#include "signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tr::testing {

namespace {

// Magnitudes of a Hann-windowed, zero-padded radix-2 FFT of s[from, to).
std::vector<double> Spectrum(const std::vector<float>& s, std::size_t from, std::size_t to, std::size_t& size) {
  to = std::min(to, s.size());
  const std::size_t n = to > from ? to - from : 0;
  size = 1;
  while (size < n) size <<= 1;
  // Elements past n stay zero, which is the padding: 5 samples give a size of 8 with three zeros
  // at the end.
  std::vector<std::complex<double>> a(size);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
    a[i] = s[from + i] * w;
  }
  // Puts the input in bit-reversed order, as the in-place passes below need. With size 8, index 1
  // (001) trades places with 4 (100). The i < j test swaps each pair once; a second swap would
  // undo the first.
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into one of len. Both inputs are copied to
  // u and v before either slot is overwritten.
  for (std::size_t len = 2; len <= size; len <<= 1) {
    const double ang = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < size; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t j = 0; j < len / 2; ++j) {
        const auto u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
  // For real input the upper half of the bins mirrors the lower, so only the lower half is
  // returned.
  std::vector<double> mag(size / 2);
  for (std::size_t k = 0; k < mag.size(); ++k) mag[k] = std::abs(a[k]);
  return mag;
}

}  // namespace

std::vector<float> ToFloat(const std::vector<std::int16_t>& pcm) {
  std::vector<float> out(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
  return out;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  to = std::min(to, s.size());
  if (to <= from) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

double ClippedFraction(const std::vector<std::int16_t>& pcm) {
  if (pcm.empty()) return 0.0;
  const auto clipped = std::count_if(pcm.begin(), pcm.end(), [](std::int16_t v) { return v >= 32700 || v <= -32700; });
  return static_cast<double>(clipped) / static_cast<double>(pcm.size());
}

double StepPercentile(const std::vector<float>& s, double percentile) {
  if (s.size() < 2) return 0.0;
  std::vector<float> steps(s.size() - 1);
  for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::fabs(s[i + 1] - s[i]);
  // The rank is rounded down: the 0.5 percentile of 10 steps takes index 4. nth_element then puts
  // that value in place without a full sort.
  const auto k = static_cast<std::size_t>(percentile * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
  return steps[k];
}

double DominantHz(const std::vector<float>& s, int sampleRate, std::size_t from, std::size_t to, double loHz,
                  double hiHz) {
  std::size_t size = 0;
  const std::vector<double> mag = Spectrum(s, from, to, size);
  const double binHz = static_cast<double>(sampleRate) / static_cast<double>(size);
  // Starting at bin 1 ignores any constant offset and gives the peak a left neighbour for the
  // interpolation.
  const auto lo = std::max<std::size_t>(1, static_cast<std::size_t>(loHz / binHz));
  const auto hi = std::min(mag.size() - 2, static_cast<std::size_t>(hiHz / binHz));
  std::size_t best = lo;
  for (std::size_t k = lo; k <= hi; ++k) {
    if (mag[k] > mag[best]) best = k;
  }
  // Parabolic interpolation on the log magnitudes around the peak.
  const double a = std::log(mag[best - 1] + 1e-12), b = std::log(mag[best] + 1e-12),
               c = std::log(mag[best + 1] + 1e-12);
  // Log magnitudes 1, 3, 2 give a denom of -3 and an offset of 1/6 bin, towards the stronger right
  // neighbour. Three equal values give no offset.
  const double denom = a - 2.0 * b + c;
  const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
  return (static_cast<double>(best) + offset) * binHz;
}

// The weight is the squared magnitude, so strong bins dominate. Bin 0 is left out, and silence
// gives 0.
double SpectralCentroidHz(const std::vector<float>& s, int sampleRate, std::size_t from, std::size_t to, double maxHz) {
  std::size_t size = 0;
  const std::vector<double> mag = Spectrum(s, from, to, size);
  const double binHz = static_cast<double>(sampleRate) / static_cast<double>(size);
  double weighted = 0.0, total = 0.0;
  for (std::size_t k = 1; k < mag.size() && static_cast<double>(k) * binHz <= maxHz; ++k) {
    const double power = mag[k] * mag[k];
    weighted += power * static_cast<double>(k) * binHz;
    total += power;
  }
  return total > 0.0 ? weighted / total : 0.0;
}

}  // namespace tr::testing
