/*
 * Scores how unevenly the horizontal bands of a picture move sideways between two nearby frames.
 * measure takes pairs of frames across the clip, has bandScore rate each and averages the results.
 * suggestion and resultText turn that score into an amount and a sentence; they hold the same
 * three bounds separately, so a change to one must be made in the other.
 */
#include "Core/Engine/Analysis/RollingShutterAnalysis.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"

#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

namespace oryn::RollingShutterAnalysis {

namespace {

// Grey rows: (R + G + B) / 3, truncated.
std::vector<std::vector<int>> greyRows(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<int>> rows(size_t(rgb.height()), std::vector<int>(size_t(rgb.width())));
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            rows[size_t(y)][size_t(x)] = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
    }
    return rows;
}

} // namespace

std::optional<double> bandScore(const QImage& first, const QImage& second)
{
    // Both pictures are indexed with the same rows and columns below, so their sizes must match.
    if (first.isNull() || second.isNull() || first.size() != second.size() || first.height() < 5)
        return std::nullopt;
    const auto a = greyRows(first);
    const auto b = greyRows(second);
    const int h = int(a.size());
    const int w = int(a.front().size());
    // A band without texture matches at every shift: it says nothing about skew
    // and is left out (counted at the first shift, it would make a still picture
    // with a plain sky read as severely skewed).
    std::vector<double> shifts;
    // Multiplying before dividing makes the bands cover every row once: 68 rows split at 8, 17,
    // 25, 34 and so on. With fewer than 8 rows some bands are empty, cost 0 at each shift and drop
    // out like bands without texture.
    for (int j = 0; j < 8; ++j) {
        double best = std::numeric_limits<double>::infinity();
        double worst = 0;
        int bestShift = 0;
        for (int d = -10; d <= 10; ++d) {
            double cost = 0;
            // The column limits keep both x and x + d inside the picture.
            for (int r = h * j / 8; r < h * (j + 1) / 8; ++r)
                for (int x = std::max(0, -d); x < std::min(w, w - d); ++x)
                    cost += std::abs(a[size_t(r)][size_t(x)] - b[size_t(r)][size_t(x + d)]);
            worst = std::max(worst, cost);
            // Shifts are tried from -10 upwards, so the lowest of equally good ones is kept.
            if (cost < best) {
                best = cost;
                bestShift = d;
            }
        }
        if (worst > best)
            shifts.push_back(bestShift);
    }
    if (shifts.size() < 2)
        return 0.0;
    const double n = double(shifts.size());
    double mean = 0;
    for (double s : shifts)
        mean += s / n;
    double variance = 0;
    for (double s : shifts)
        variance += (s - mean) * (s - mean) / n;
    // Four bands at shift 0 and four at 6 have a mean of 3 and a deviation of 3, which scores 0.5.
    return std::min(std::sqrt(variance) / 6, 1.0);
}

std::expected<double, QString> measure(ClipPictureSampler& pictures, double frameInterval,
                                       const std::function<void(double)>& progress, const std::atomic<bool>* cancel)
{
    // An interval that is zero, negative or not finite is replaced by a thirtieth of a second.
    const double step = std::isfinite(frameInterval) && frameInterval > 0 ? frameInterval : 1.0 / 30.0;
    double sum = 0;
    int measured = 0;
    for (int k = 0; k < kPairs && pictures.isOpen(); ++k) {
        // Pairs already measured still count after a cancel, so the result is then their mean.
        if (cancel && cancel->load())
            break;
        // Pairs start at the middle of five equal parts: 1, 3, 5, 7 and 9 s in a clip of 10 s.
        const double t = pictures.durationSeconds() * (k + 0.5) / kPairs;
        const auto a = pictures.at(t);
        const auto b = a ? pictures.at(t + step) : std::nullopt;
        if (a && b) {
            // A pair that cannot be compared is not counted, so it does not pull the mean down; a
            // pair without texture counts as 0.
            if (const auto score = bandScore(*a, *b)) {
                sum += *score;
                ++measured;
            }
        }
        // Progress also moves on for pairs that failed, so it reaches 1 unless cancelled.
        if (progress)
            progress(double(k + 1) / kPairs);
    }
    if (measured == 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    return sum / measured;
}

RollingShutterAmount suggestion(double score)
{
    // The highest bound has to be tested first; a score of exactly 0.35 gives high.
    if (score >= 0.6)
        return RollingShutterAmount::extraHigh;
    if (score >= 0.35)
        return RollingShutterAmount::high;
    if (score >= 0.15)
        return RollingShutterAmount::medium;
    return RollingShutterAmount::low;
}

QString resultText(double score)
{
    const char* grade = score >= 0.6 ? "Severe rolling shutter detected"
        : score >= 0.35              ? "Significant rolling shutter"
        : score >= 0.15              ? "Moderate rolling shutter"
                                     : "Mild or no rolling shutter";
    // The percentage is cut, not rounded: 0.349 shows as 34% and so stays below the 0.35 bound it
    // did not reach.
    return QString::fromLatin1(grade) + QStringLiteral(" (skew score: ") + QString::number(int(score * 100))
        + QStringLiteral("%). Suggested: ") + rawValue(suggestion(score));
}

} // namespace oryn::RollingShutterAnalysis
