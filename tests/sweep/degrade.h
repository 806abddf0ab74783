// What printing and scanning do to a symbol, simulated with OpenCV's filters. Sizes are in modules, so that one
// level means the same for every module size.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

namespace sweep {

// One point of degradation; the defaults change nothing. Applied in the order a label lives through: ink spreads and
// fades on the press, the label is laid on the scanner at a tilt, the optics blur it, the sensor samples it at its
// own resolution and adds noise.
struct Degradation
{
    // Bar growth in modules, shared by both edges of a bar; negative for thinner bars.
    double inkSpread = 0;
    // What is left of the contrast between bars and paper, 1 for all of it; the paper stays white.
    double contrast = 1;
    double rotationDegrees = 0;
    // Gaussian blur, its sigma in modules.
    double blur = 0;
    // The scanned size as a fraction of the drawn size, resampled by area.
    double scale = 1;
    // Additive Gaussian noise, its sigma in grey levels of 255.
    double noise = 0;

    bool operator==(const Degradation &) const = default;
};

// The grey picture after the degradation; noise is drawn from a generator seeded with seed.
cv::Mat Degrade(const cv::Mat &picture, int moduleDots, const Degradation &degradation, std::uint64_t seed);

} // namespace sweep
