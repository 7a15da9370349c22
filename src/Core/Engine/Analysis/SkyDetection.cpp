#include "Core/Engine/Analysis/SkyDetection.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Vision/SkyDetector.h"

#include <algorithm>
#include <numeric>

namespace oryn::SkyDetection {

SkyDetectionResult judge(const QList<double>& topCoverages, const QList<double>& areas, const QList<QImage>& masks)
{
    SkyDetectionResult out;
    if (topCoverages.isEmpty())
        return out;
    const auto mean = [](const QList<double>& v) {
        return v.isEmpty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    QList<double> overlaps;
    for (qsizetype i = 1; i < masks.size(); ++i)
        overlaps.append(SkyDetector::overlap(masks.at(i - 1), masks.at(i)));
    const double stability = overlaps.isEmpty() ? 1.0 : mean(overlaps);
    const double coverage = mean(topCoverages);
    out.confidence = std::clamp(coverage * stability, 0.0, 1.0);
    out.found = coverage >= 0.5 && mean(areas) >= 0.08 && out.confidence >= 1.0 / 3.0;
    return out;
}

SkyDetectionResult detect(ClipPictureSampler& pictures, const std::function<bool(double)>& progress)
{
    SkyDetectionResult out;
    if (!pictures.isOpen()) {
        out.failure = ClipPictureSampler::unreadableMessage();
        return out;
    }
    QList<double> coverages, areas;
    QList<QImage> masks;
    const double span = pictures.durationSeconds();
    for (int i = 0; i < kSamples; ++i) {
        if (progress && !progress(double(i) / kSamples))
            return {};
        const double at = span * (i + 0.5) / kSamples;
        const std::optional<QImage> frame = pictures.at(at);
        if (!frame || frame->isNull())
            continue;
        const SkyDetector::Found found = SkyDetector::find(*frame);
        coverages.append(found.topCoverage);
        areas.append(found.area);
        masks.append(found.mask);
    }
    if (coverages.isEmpty()) {
        out.failure = ClipPictureSampler::unreadableMessage();
        return out;
    }
    if (progress)
        progress(1.0);
    return judge(coverages, areas, masks);
}

} // namespace oryn::SkyDetection
