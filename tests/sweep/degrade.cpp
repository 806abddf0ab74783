// Every filter is OpenCV's. Ink spread moves bar edges by fractions of a pixel: the picture is stretched sideways
// into sub-pixels, bars are widened or narrowed there by morphology, and the stretch is undone by averaging, which
// leaves an edge pixel as grey as the part of it the ink covers, as a scanner would see it.
#include "degrade.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace sweep {
namespace {

// Sub-pixels per pixel: with 24, a spread of any twelfth of a module moves each edge by a whole number of
// sub-pixels at every module size.
constexpr int SUB_PIXELS = 24;

cv::Mat SpreadInk(const cv::Mat &picture, double growthDots)
{
    const int shift = static_cast<int>(std::lround(growthDots / 2 * SUB_PIXELS));
    cv::Mat fine;
    cv::resize(picture, fine, cv::Size(picture.cols * SUB_PIXELS, picture.rows), 0, 0, cv::INTER_NEAREST);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * std::abs(shift) + 1, 1));
    // Bars are dark: eroding the picture spreads them, dilating it thins them.
    if (shift > 0) {
        cv::erode(fine, fine, kernel);
    } else {
        cv::dilate(fine, fine, kernel);
    }
    cv::Mat out;
    cv::resize(fine, out, picture.size(), 0, 0, cv::INTER_AREA);
    return out;
}

cv::Mat Rotated(const cv::Mat &picture, double degrees)
{
    const cv::Point2f centre(static_cast<float>(picture.cols - 1) / 2, static_cast<float>(picture.rows - 1) / 2);
    cv::Mat out;
    cv::warpAffine(picture, out, cv::getRotationMatrix2D(centre, degrees, 1.0), picture.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(255));
    return out;
}

cv::Mat WithNoise(const cv::Mat &picture, double sigma, std::uint64_t seed)
{
    cv::Mat noisy;
    picture.convertTo(noisy, CV_16S);
    cv::Mat noise(picture.size(), CV_16S);
    cv::RNG random(seed);
    random.fill(noise, cv::RNG::NORMAL, 0, sigma);
    noisy += noise;
    cv::Mat out;
    noisy.convertTo(out, CV_8U);
    return out;
}

} // namespace

cv::Mat Degrade(const cv::Mat &picture, int moduleDots, const Degradation &degradation, std::uint64_t seed)
{
    cv::Mat image = picture.clone();
    if (degradation.inkSpread != 0) {
        image = SpreadInk(image, degradation.inkSpread * moduleDots);
    }
    if (degradation.contrast != 1) {
        image.convertTo(image, CV_8U, degradation.contrast, 255 * (1 - degradation.contrast));
    }
    if (degradation.rotationDegrees != 0) {
        image = Rotated(image, degradation.rotationDegrees);
    }
    if (degradation.blur > 0) {
        cv::GaussianBlur(image, image, cv::Size(), degradation.blur * moduleDots, 0, cv::BORDER_REPLICATE);
    }
    if (degradation.scale != 1) {
        cv::resize(image, image, cv::Size(), degradation.scale, degradation.scale, cv::INTER_AREA);
    }
    if (degradation.noise > 0) {
        image = WithNoise(image, degradation.noise, seed);
    }
    return image;
}

} // namespace sweep
