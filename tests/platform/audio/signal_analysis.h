#pragma once
// Measurements the audio tests make on rendered sound: level, clipping, seams, and the
// strongest frequency of a stretch.

#include <cstdint>
#include <vector>

namespace tr::testing {

std::vector<float> ToFloat(const std::vector<std::int16_t>& pcm);
double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX);
double ClippedFraction(const std::vector<std::int16_t>& pcm);
// The given percentile (0..1) of |s[i+1] - s[i]|.
double StepPercentile(const std::vector<float>& s, double percentile);
// Strongest frequency between loHz and hiHz in s[from, to), by FFT with interpolation.
double DominantHz(const std::vector<float>& s, int sampleRate, std::size_t from, std::size_t to, double loHz,
                  double hiHz);
// Magnitude-weighted mean frequency of s[from, to) up to maxHz.
double SpectralCentroidHz(const std::vector<float>& s, int sampleRate, std::size_t from, std::size_t to, double maxHz);

}  // namespace tr::testing
