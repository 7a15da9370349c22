/*
 * Reduces the pixels of a few frames to one set of colour figures and gathers clips of similar
 * hue. ofFile() chooses and decodes the frames and hands them to measure(), which pools their
 * pixels into running sums and derives the averages at the end; both fall back to neutral() when
 * there is nothing to measure. group() works on finished fingerprints alone, and outliersCount()
 * reads the deviations that group() stored. No state is kept between calls, and ids are fresh
 * UUIDs, so measuring one file twice gives two ids.
 */
#include "Core/Engine/Analysis/ColorFingerprintAnalysis.h"

#include "Core/Engine/Analysis/HueCircle.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::ColorFingerprintAnalysis {

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

ColorFingerprint neutral(const QString& name)
{
    ColorFingerprint f;
    f.id = newId();
    f.clipName = name;
    f.measured = false;
    return f;
}

ColorFingerprint measure(const QList<QImage>& pictures, const QString& name)
{
    double sumX = 0, sumY = 0, sumS = 0, sumL = 0, sumL2 = 0, sumR = 0, sumB = 0;
    qint64 n = 0;
    qint64 bins[12] = {};
    for (const QImage& picture : pictures) {
        if (picture.isNull())
            continue;
        // RGB32 fixes the layout at one QRgb per pixel, which the cast of the scan line below
        // relies on.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const double r = qRed(line[x]) / 255.0, g = qGreen(line[x]) / 255.0, b = qBlue(line[x]) / 255.0;
                const double hi = std::max({r, g, b});
                const double lo = std::min({r, g, b});
                const double l = (hi + lo) / 2.0;
                double s = 0;
                double h = 0;
                // Greys, black and white have lo == hi and keep s and h at 0; dividing for them
                // would be by zero.
                if (lo < hi) {
                    s = (hi - lo) / (1.0 - std::abs(2.0 * l - 1.0));
                    const double d = hi - lo;
                    // The brightest channel picks the sector. For r 1, g 0, b 0.5 the first case
                    // gives 60 × (−0.5 + 6) = 330; without the 6 the hue would be negative.
                    if (hi == r)
                        h = 60.0 * ((g - b) / d + (g < b ? 6.0 : 0.0));
                    else if (hi == g)
                        h = 60.0 * ((b - r) / d + 2.0);
                    else
                        h = 60.0 * ((r - g) / d + 4.0);
                }
                // Each pixel counts once here whatever its saturation, so greys fall in the first
                // bin, unlike in the weighted sums below.
                ++bins[std::min(11, int(h / 30.0))];
                const double radians = h * std::numbers::pi / 180.0;
                sumX += s * std::cos(radians);
                sumY += s * std::sin(radians);
                sumS += s;
                sumL += l;
                sumL2 += l * l;
                sumR += r;
                sumB += b;
                ++n;
            }
        }
    }
    if (n == 0)
        return neutral(name);
    ColorFingerprint f;
    f.id = newId();
    f.clipName = name;
    double hue = 0;
    // When the weighted vectors cancel out or all pixels are grey, the angle would be rounding
    // noise, so the hue stays 0.
    if (std::abs(sumX) > 1e-9 || std::abs(sumY) > 1e-9) {
        hue = std::atan2(sumY, sumX) * 180.0 / std::numbers::pi;
        if (hue < 0)
            hue += 360.0;
        // Rounding can lift 359.9999999999 to 360, so the wrap to 0 has to come after it; the hue
        // stays in 0 up to but not including 360.
        hue = std::round(hue * 1e9) / 1e9;
        if (hue >= 360.0)
            hue = 0;
    }
    f.avgHue = hue;
    f.avgSaturation = sumS / double(n);
    f.avgLuminance = sumL / double(n);
    // Ten times the standard deviation of lightness: half black and half white gives 5. max()
    // stops a variance just below zero from becoming NaN.
    f.contrastRatio = 10.0 * std::sqrt(std::max(0.0, sumL2 / double(n) - f.avgLuminance * f.avgLuminance));
    f.warmthBias = (sumR - sumB) / double(n);
    int best = 0;
    for (int k = 1; k < 12; ++k)
        if (bins[k] > bins[best])
            best = k;
    // The middle of the fullest bin: bin 4 spans 120 to 150 and gives 135. A tie keeps the lower
    // bin.
    f.dominantHue = 30.0 * best + 15.0;
    return f;
}

ColorFingerprint ofFile(const QString& path, const QString& name, const std::atomic<bool>* cancel)
{
    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return neutral(name);
    VideoFrameGenerator& generator = **opened;
    const std::optional<MediaTime> length = generator.duration();
    const double seconds = length ? length->seconds() : 0.0;
    if (!std::isfinite(seconds) || seconds <= 0)
        return neutral(name);
    generator.setMaximumSize(kPictureSize);
    // A quick look: the nearest key frame within a second after each time.
    generator.setTolerance(MediaTime::zero(), MediaTime::fromSeconds(std::min(1.0, seconds / (2.0 * kFrames))));
    generator.setPrefersKeyFrames(true);
    QList<QImage> pictures;
    for (int i = 0; i < kFrames; ++i) {
        // Cancelling ends the decoding only; the pictures already read are still measured.
        if (cancel && cancel->load())
            break;
        // A file of 100 s is read at 10, 30, 50, 70 and 90 s.
        const double at = seconds * (0.1 + 0.8 * i / double(kFrames - 1));
        auto image = generator.copyImage(MediaTime::fromSeconds(at));
        if (image && !image->isNull())
            pictures.append(std::move(*image));
        else if (generator.reachedEnd())
            break;
    }
    return pictures.isEmpty() ? neutral(name) : measure(pictures, name);
}

QList<SimilarityGroup> group(const QList<ColorFingerprint>& fingerprints, double threshold)
{
    QList<ColorFingerprint> remaining = fingerprints;
    QList<SimilarityGroup> groups;
    const double window = threshold * 360.0;
    while (!remaining.isEmpty()) {
        SimilarityGroup g;
        g.clips.append(remaining.takeFirst());
        // Members are compared with the seed, never with each other, so groups do not chain: at a
        // window of 54, hues 0, 50 and 100 give {0, 50} and {100}.
        const double seedHue = g.clips.first().avgHue;
        for (qsizetype i = 0; i < remaining.size();) {
            if (HueCircle::distance(remaining[i].avgHue, seedHue) < window)
                g.clips.append(remaining.takeAt(i));
            else
                ++i;
        }
        double mean = 0;
        for (const ColorFingerprint& f : g.clips)
            mean += f.avgLuminance;
        mean /= double(g.clips.size());
        double deviation = 0;
        for (const ColorFingerprint& f : g.clips)
            deviation += std::abs(f.avgLuminance - mean);
        g.avgDeviation = deviation / double(g.clips.size());
        g.id = newId();
        // Numbered before the sort below, so the names follow seed order and not the order
        // returned.
        g.name = QStringLiteral("Group %1").arg(groups.size() + 1);
        for (ColorFingerprint& f : g.clips)
            f.similarGroupID = g.id;
        groups.append(std::move(g));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const SimilarityGroup& a, const SimilarityGroup& b) {
        return a.avgDeviation > b.avgDeviation;
    });
    return groups;
}

int outliersCount(const QList<SimilarityGroup>& groups)
{
    int n = 0;
    // A group of one clip has deviation 0 and is never counted; a group over the limit counts with
    // all its clips.
    for (const SimilarityGroup& g : groups)
        if (g.avgDeviation > 0.1)
            n += int(g.clips.size());
    return n;
}

} // namespace oryn::ColorFingerprintAnalysis
