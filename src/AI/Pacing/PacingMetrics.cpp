#include "AI/Pacing/PacingMetrics.h"

#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

const QColor kGreen = QColor::fromRgbF(0.2f, 0.75f, 0.35f);
const QColor kAmber = QColor::fromRgbF(0.95f, 0.72f, 0.1f);
const QColor kRed = QColor::fromRgbF(0.85f, 0.25f, 0.25f);

} // namespace

PacingMetrics PacingMetrics::of(const QList<Clip>& clips, double fps)
{
    PacingMetrics m;
    if (clips.isEmpty()) {
        m.color = ZODColor::textDisabled();
        return m;
    }
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 1.0;
    QList<double> lengths;
    lengths.reserve(clips.size());
    double sum = 0;
    for (const Clip& c : clips) {
        lengths.append(double(c.durationFrames) / rate);
        sum += lengths.last();
    }
    const double n = double(lengths.size());
    const double mean = sum / n;
    double squares = 0;
    for (const double length : lengths)
        squares += (length - mean) * (length - mean);
    const double cv = std::sqrt(squares / n) / std::max(mean, 0.001);
    const double percent = std::round(cv * 100.0);
    m.cvPercent = std::isfinite(percent) ? qint64(std::clamp(percent, -1.0e15, 1.0e15)) : 0;
    const double raw = 1.0 - (cv - 0.3) / 1.2;
    m.score = std::isnan(raw) ? 0.0 : std::clamp(raw, 0.0, 1.0);
    m.averageSeconds = mean;
    m.label = labelFor(m.score);
    m.color = m.score >= 0.7 ? kGreen : m.score >= 0.4 ? kAmber : kRed;
    return m;
}

QString PacingMetrics::labelFor(double score)
{
    if (score >= 0.7)
        return QStringLiteral("Consistent");
    return score >= 0.4 ? QStringLiteral("Variable") : QStringLiteral("Erratic");
}

QColor PacingMetrics::variationColor(qint64 cvPercent)
{
    if (cvPercent <= 29)
        return kGreen;
    return cvPercent <= 69 ? ZODColor::aiGold() : kRed;
}

std::optional<double> PacingMetrics::styleTargetScore(const QString& overrideLabel,
                                                      const std::optional<LearningThresholds>& override)
{
    if (overrideLabel.isEmpty() || !override)
        return std::nullopt;
    const double target = (override->pacingTargetMultiplier - 0.7) / 0.9;
    return std::isnan(target) ? 0.0 : std::clamp(target, 0.0, 1.0);
}

QList<Clip> PacingMetrics::storylineClips(const std::optional<Timeline>& timeline)
{
    QList<Clip> clips;
    if (!timeline)
        return clips;
    for (const Clip& c : timeline->primaryStoryline)
        if (!ClipKind::isGap(c.type))
            clips.append(c);
    return clips;
}

} // namespace oryn
