#include "AI/Pacing/PacingGrade.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kZoneSeconds = 30.0;

// A random (version 4) UUID in its standard text form, from the process's fast
// generator: a grade makes one per beat and zone, thousands at a time.
QString newID()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toUpper();
}

PacingBeat::CutType cutTypeOf(const QString& kind)
{
    if (kind == u"cut")
        return PacingBeat::CutType::hard;
    if (kind == u"dissolve")
        return PacingBeat::CutType::dissolve;
    if (kind == u"wipe")
        return PacingBeat::CutType::wipe;
    return PacingBeat::CutType::aiSuggested;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

PacingGrade PacingGrade::of(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph,
                            double targetCPM)
{
    PacingGrade grade;
    grade.targetCPM = finiteOr(targetCPM, 6.0);
    const double fps = timeline ? std::max(finiteOr(timeline->frameRate, 1.0), 1.0) : 1.0;

    if (timeline) {
        if (graph && !graph->beats.isEmpty()) {
            grade.beats.reserve(graph->beats.size());
            for (const PerceptionBeat& b : graph->beats)
                grade.beats.append({newID(), double(b.frame) / fps, cutTypeOf(b.kind),
                                    std::max(std::min(finiteOr(b.strength, 0.1), 1.0), 0.1)});
        } else {
            for (const Clip& c : timeline->primaryStoryline)
                if (!ClipKind::isGap(c.type))
                    grade.beats.append({newID(), double(c.timelineStartFrame) / fps, PacingBeat::CutType::hard, 1.0});
        }
    }

    double end = 0;
    if (timeline && !timeline->primaryStoryline.isEmpty()) {
        const Clip& last = timeline->primaryStoryline.last();
        end = double(last.timelineStartFrame + last.durationFrames) / fps;
    }
    const double lastBeat = grade.beats.isEmpty() ? 0.0 : grade.beats.last().timeSeconds;
    // A span past any real length (a corrupt frame count) is held to a day, so the
    // zone list stays bounded.
    const double total = std::min(std::max(end, grade.beats.isEmpty() ? 0.0 : lastBeat) + 1.0, 86'400.0);

    // Beats in time order for counting; the list itself keeps its source order.
    QList<double> times;
    times.reserve(grade.beats.size());
    for (const PacingBeat& b : grade.beats)
        times.append(b.timeSeconds);
    std::sort(times.begin(), times.end());
    for (double start = 0; start < total; start += kZoneSeconds) {
        const double zoneEnd = std::min(start + kZoneSeconds, total);
        const auto from = std::lower_bound(times.cbegin(), times.cend(), start);
        const auto to = std::lower_bound(from, times.cend(), zoneEnd);
        const double rate = 2.0 * double(to - from);
        const PacingZone::ZoneRating rating = rate > 1.4 * grade.targetCPM ? PacingZone::ZoneRating::tooFast
            : rate < 0.6 * grade.targetCPM                                 ? PacingZone::ZoneRating::tooSlow
                                                                           : PacingZone::ZoneRating::onTarget;
        grade.zones.append({newID(), start, zoneEnd, rate, rating});
    }

    grade.overallCPM = double(grade.beats.size()) / std::max(total / 60.0, 1.0);
    for (const PacingZone& z : grade.zones)
        grade.peakCPM = std::max(grade.peakCPM, z.cutsPerMinute);
    const double pacingScore = graph ? finiteOr(graph->quality.pacingScore, 0.0) : 0.0;
    if (pacingScore > 0) {
        grade.rhythmScore = std::min(pacingScore, 1.0);
    } else if (!grade.zones.isEmpty()) {
        const auto onTarget = std::count_if(grade.zones.cbegin(), grade.zones.cend(), [](const PacingZone& z) {
            return z.rating == PacingZone::ZoneRating::onTarget;
        });
        grade.rhythmScore = double(onTarget) / double(grade.zones.size());
    }
    return grade;
}

QString PacingGrade::ratingLabel(PacingZone::ZoneRating rating)
{
    switch (rating) {
    case PacingZone::ZoneRating::tooFast: return QStringLiteral("Too Fast");
    case PacingZone::ZoneRating::onTarget: return QStringLiteral("On Target");
    case PacingZone::ZoneRating::tooSlow: return QStringLiteral("Too Slow");
    }
    return {};
}

} // namespace oryn
