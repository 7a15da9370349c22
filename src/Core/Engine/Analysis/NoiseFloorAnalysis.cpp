/*
 * Reduces a picture to a luma and a chroma floor in dB, and a luma floor to denoise amounts.
 * measure fetches one picture from the sampler and hands it to floors; isClean and suggestion work
 * from the luma number alone.
 */
#include "Core/Engine/Analysis/NoiseFloorAnalysis.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"

#include <QImage>
#include <QList>

#include <algorithm>
#include <cmath>

namespace oryn::NoiseFloorAnalysis {

std::pair<double, double> floors(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    // The step must not reach 0, or the loops below would never end. A width of 160 gives 10, and
    // the rows use the same step.
    const int step = w > 15 ? w / 16 : 1;
    const auto luma = [&](int x, int y) {
        const QRgb p = rgb.pixel(x, y);
        return 0.2126 * qRed(p) / 255.0 + 0.7152 * qGreen(p) / 255.0 + 0.0722 * qBlue(p) / 255.0;
    };
    const auto chroma = [&](int x, int y) {
        const QRgb p = rgb.pixel(x, y);
        const double yv = luma(x, y);
        return std::abs(qRed(p) / 255.0 - yv) + std::abs(qBlue(p) / 255.0 - yv);
    };
    // The median, not the mean: the few points on an edge or a line of detail
    // measure the picture, not its noise, and the median passes them over.
    QList<double> lumas, chromas;
    // The outermost pixels are left out because each sample reads its four neighbours.
    for (int y = 1; y < h - 1; y += step) {
        for (int x = 1; x < w - 1; x += step) {
            lumas.append(std::abs(4 * luma(x, y) - luma(x - 1, y) - luma(x + 1, y) - luma(x, y - 1) - luma(x, y + 1)));
            chromas.append(
                std::abs(4 * chroma(x, y) - chroma(x - 1, y) - chroma(x + 1, y) - chroma(x, y - 1) - chroma(x, y + 1)));
        }
    }
    const auto median = [](QList<double>& values) {
        // With no samples the floor becomes 20·log10(0.01) = -40 dB.
        if (values.isEmpty())
            return 0.01;
        const auto middle = values.begin() + values.size() / 2;
        // This reorders the list just enough to put the middle value in place; an even count takes
        // the upper of the two middle values.
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    const double lumaMean = median(lumas);
    const double chromaMean = median(chromas);
    // The lower limit keeps a flat picture's 0 away from the logarithm.
    const auto dB = [](double mean) { return 20 * std::log10(std::max(mean, 0.000001)); };
    return {dB(lumaMean), dB(chromaMean)};
}

std::expected<std::pair<double, double>, QString> measure(ClipPictureSampler& pictures)
{
    const auto picture = pictures.isOpen() ? pictures.at(pictures.durationSeconds() * 0.4) : std::nullopt;
    if (!picture)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    return floors(*picture);
}

bool isClean(double lumaFloor)
{
    return lumaFloor < kCleanLumaFloor;
}

std::pair<double, double> suggestion(double lumaFloor)
{
    // The bounds are strict: exactly -20 gives 0.5 for luma and 0.6 for chroma.
    const double luma = lumaFloor < -20 ? 0.2 : lumaFloor < -12 ? 0.5 : 0.8;
    return {luma, std::min(luma * 1.2, 1.0)};
}

} // namespace oryn::NoiseFloorAnalysis
