#include "TimelineCanvas/MediaStripMath.h"

#include "Core/Models/Timeline/Clip.h"

#include <algorithm>
#include <cmath>

namespace oryn::MediaStripMath {

SourceSpan sourceSpan(const Clip& clip, qint64 assetDurationFrames)
{
    if (assetDurationFrames <= 0)
        return {};
    const double total = double(assetDurationFrames);
    const double in = std::clamp(double(clip.sourceInFrame) / total, 0.0, 1.0);
    qint64 out = clip.sourceOutFrame > clip.sourceInFrame
        ? clip.sourceOutFrame
        : clip.sourceInFrame + std::max<qint64>(clip.durationFrames, 1);
    const double end = std::clamp(double(out) / total, in, 1.0);
    return {in, end};
}

QList<float> waveformColumns(const QList<float>& samples, SourceSpan span, int columns)
{
    QList<float> out;
    const qsizetype n = samples.size();
    if (n == 0 || columns <= 0)
        return out;
    out.resize(columns);
    const double first = span.begin * double(n);
    const double width = std::max((span.end - span.begin) * double(n), 1e-9);
    for (int i = 0; i < columns; ++i) {
        qsizetype a = qsizetype(std::floor(first + width * double(i) / columns));
        qsizetype b = qsizetype(std::floor(first + width * double(i + 1) / columns));
        a = std::clamp<qsizetype>(a, 0, n - 1);
        b = std::clamp<qsizetype>(std::max(b, a + 1), a + 1, n);
        float peak = 0;
        for (qsizetype k = a; k < b; ++k)
            peak = std::max(peak, samples[k]);
        out[i] = peak;
    }
    return out;
}

double waveformScale(const QList<float>& samples)
{
    float largest = 0;
    for (float v : samples)
        largest = std::max(largest, v);
    return largest > 0.01f ? 1.0 / double(largest) : 1.0;
}

QList<qsizetype> filmstripIndices(qsizetype frameCount, SourceSpan span, int tiles)
{
    QList<qsizetype> out;
    if (frameCount <= 0 || tiles <= 0)
        return out;
    out.reserve(tiles);
    for (int i = 0; i < tiles; ++i) {
        const double t = span.begin + (span.end - span.begin) * (double(i) + 0.5) / double(tiles);
        out.append(std::clamp<qsizetype>(qsizetype(std::floor(t * double(frameCount))), 0, frameCount - 1));
    }
    return out;
}

} // namespace oryn::MediaStripMath
