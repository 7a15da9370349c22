#include "Core/Engine/Audio/BeatGrid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QList<BeatGridSubdivision> allBeatGridSubdivisions()
{
    return {BeatGridSubdivision::whole, BeatGridSubdivision::half, BeatGridSubdivision::quarter,
            BeatGridSubdivision::eighth, BeatGridSubdivision::sixteenth};
}

QString rawValue(BeatGridSubdivision subdivision)
{
    switch (subdivision) {
    case BeatGridSubdivision::whole: return QStringLiteral("1");
    case BeatGridSubdivision::half: return QStringLiteral("1/2");
    case BeatGridSubdivision::quarter: return QStringLiteral("1/4");
    case BeatGridSubdivision::eighth: return QStringLiteral("1/8");
    case BeatGridSubdivision::sixteenth: return QStringLiteral("1/16");
    }
    return {};
}

std::optional<BeatGridSubdivision> beatGridSubdivisionFromRawValue(const QString& raw)
{
    for (BeatGridSubdivision s : allBeatGridSubdivisions())
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

double stepInBeats(BeatGridSubdivision subdivision)
{
    switch (subdivision) {
    case BeatGridSubdivision::whole: return 4.0;
    case BeatGridSubdivision::half: return 2.0;
    case BeatGridSubdivision::quarter: return 1.0;
    case BeatGridSubdivision::eighth: return 0.5;
    case BeatGridSubdivision::sixteenth: return 0.25;
    }
    return 1.0;
}

namespace BeatGrid {

QList<BeatFrame> beatFrames(const BeatGridSettings& grid, qint64 from, qint64 to, double fps)
{
    QList<BeatFrame> lines;
    if (!grid.enabled || !(grid.bpm > 0) || !std::isfinite(grid.bpm) || !std::isfinite(fps))
        return lines;
    const double step = std::max(fps, 1.0) * 60.0 / grid.bpm * stepInBeats(grid.subdivision);
    if (!(step > 0) || !std::isfinite(step))
        return lines;
    const qint64 numerator = std::max<qint64>(1, grid.timeSignatureNumerator);
    const double offset = double(grid.offsetFrames);
    auto frameOf = [&](qint64 index) { return offset + double(index) * step; };
    // Lines before `from` are counted but not listed: start just before the first one
    // that can be in range.
    qint64 index = 0;
    if (double(from) > offset)
        index = std::max<qint64>(0, qint64(std::floor((double(from) - offset) / step)) - 1);
    for (; lines.size() < kMaxLines; ++index) {
        const double position = std::round(frameOf(index));
        if (position >= double(to))
            break;
        const qint64 frame = qint64(position);
        if (frame >= from)
            lines.push_back({frame, index, index % numerator == 0, index % (4 * numerator) == 0});
    }
    return lines;
}

QList<qint64> recentTaps(const QList<qint64>& tapsMs, qint64 nowMs)
{
    QList<qint64> kept;
    for (qint64 tap : tapsMs)
        if (nowMs - tap < kTapWindowMs)
            kept.push_back(tap);
    return kept;
}

std::optional<double> tappedTempo(const QList<qint64>& tapsMs)
{
    if (tapsMs.size() < 2)
        return std::nullopt;
    const double mean = double(tapsMs.last() - tapsMs.first()) / 1000.0 / double(tapsMs.size() - 1);
    if (!(mean > 0))
        return kMaxTempo;
    return std::clamp(60.0 / mean, kMinTempo, kMaxTempo);
}

std::optional<double> importedTempo(const QList<qint64>& frames, double fps)
{
    if (frames.size() < 2)
        return std::nullopt;
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 30.0;
    const qsizetype count = std::min<qsizetype>(frames.size() - 1, 8);
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(frames[i + 1] - frames[i]) / rate;
    const double mean = sum / double(count);
    if (mean < 0 || !std::isfinite(mean))
        return std::nullopt;
    if (mean == 0)
        return kMaxTempo;
    return std::clamp(60.0 / mean, kMinTempo, kMaxTempo);
}

} // namespace BeatGrid

} // namespace oryn
