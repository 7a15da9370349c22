/*
 * Measures how energetic the cut is in each stretch of an energy budget and reports how closely it
 * matches. For each allocation, analyzeCompliance() gathers its shots, measure() turns them into
 * one value per dimension, and closeness() scores these against the targets. The scores feed
 * suggestions, hotspots and an overall mean, all collected in a local report that is published in
 * one step. The setters for the error and the busy flag signal only real changes.
 */
#include "AI/Director/EnergyBudgetSystem.h"

#include "AI/Director/DirectorShots.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using D = EnergyDimension;
using Report = EnergyComplianceReport;

// Truncates to a whole percent and shows a value that is not finite as 0, since casting it to an
// integer would be undefined.
QString percent(double value)
{
    return QString::number(static_cast<qint64>(std::isfinite(value) ? std::trunc(value * 100) : 0.0));
}

// 1 is an exact match and 0 a gap of 1 or more: target 0.9 and actual 0.6 give 0.7.
double closeness(double target, double actual)
{
    return 1 - std::min(std::abs(target - actual), 1.0);
}

using FrameRange = std::pair<qint64, qint64>;

/// The frames under title clips and caption entries, merged into disjoint ranges in order.
QList<FrameRange> textRanges(const Timeline& timeline)
{
    QList<FrameRange> ranges;
    // Clips without a positive length cover no frames and are left out.
    const auto add = [&ranges](const Clip& clip) {
        if (clip.durationFrames > 0)
            ranges.append({clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames});
    };
    for (const Clip& clip : timeline.primaryStoryline)
        if (ClipKind::isTitle(clip.type))
            add(clip);
    for (const Clip& clip : timeline.connectedClips)
        if (ClipKind::isTitle(clip.type) || CaptionLaneEdits::isCaptionEntry(clip))
            add(clip);
    // Ordering by start lets the merge below compare each range with the last merged one only.
    std::sort(ranges.begin(), ranges.end());
    QList<FrameRange> merged;
    for (const auto& range : ranges) {
        // Touching ranges join as well: 0–50 and 50–80 become 0–80. Taking the larger end keeps
        // 0–100 whole when 20–40 lies inside it. Without merging, textShare() would count
        // overlapping frames twice.
        if (!merged.isEmpty() && range.first <= merged.last().second)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged.append(range);
    }
    return merged;
}

// The fraction of the span under text: a range of 80–130 in a span of 0–100 covers 20 frames,
// giving 0.2.
double textShare(const QList<FrameRange>& ranges, const DirectorShots::ShotFrameSpan& span)
{
    const qint64 length = span.end - span.start;
    if (length <= 0)
        return 0;
    qint64 covered = 0;
    // A range outside the span would give a negative overlap, which the floor of 0 discards.
    for (const auto& [start, end] : ranges)
        covered += std::max<qint64>(0, std::min(end, span.end) - std::max(start, span.start));
    return static_cast<double>(covered) / static_cast<double>(length);
}

// A dimension missing from the map was not measured, which differs from a measured 0.
struct Measured {
    QMap<D, double> values;
};

// Needs at least one shot, because the averages divide by their number; the caller skips empty
// stretches.
Measured measure(const QList<PerceptionShot>& shots, double fps, const std::optional<double>& textDensity)
{
    const auto n = static_cast<double>(shots.size());
    double frames = 0;
    double motion = 0;
    double music = 0;
    double bright = 0;
    for (const auto& shot : shots) {
        frames += static_cast<double>(shot.endFrame) - static_cast<double>(shot.startFrame);
        motion += DirectorShots::measure(shot.motionLevel);
        // Each shot counts as 1 or 0, so the result is a share of shots, not of time: three loud
        // shots out of four give 0.75.
        music += (shot.audioPresent && shot.audioRMS > -25) ? 1 : 0;
        bright += (shot.luminanceBand == LuminanceBand::highmid || shot.luminanceBand == LuminanceBand::bright) ? 1 : 0;
    }
    // Feeds the cutting pace, which peaks at one shot every two seconds: 3 shots over 10 seconds
    // give 3 / 5 = 0.6, and 5 or more give 1.
    const double seconds = frames / DirectorShots::safeFps(fps);
    // No running time between the cuts (or a reversed shot) is as fast as cutting gets.
    const double cuts = seconds > 0 ? std::min(n / (0.5 * seconds), 1.0) : 1.0;
    Measured m;
    m.values.insert(D::cutFrequency, cuts);
    m.values.insert(D::motionEffects, motion / n);
    m.values.insert(D::musicIntensity, std::min(music / n, 1.0));
    m.values.insert(D::colorContrast, std::min(bright / n, 1.0));
    if (textDensity)
        m.values.insert(D::textDensity, *textDensity);
    // Derived from the cutting pace rather than from actual transitions, so it never exceeds 0.7.
    m.values.insert(D::transitionForce, std::min(0.7 * cuts, 1.0));
    return m;
}

// The six targets are matched by position, so the tables in defaultAllocations() must keep this
// order.
EnergyAllocation allocation(const char* id, double start, double end, double target, std::array<double, 6> t)
{
    return {QString::fromLatin1(id),
            start,
            end,
            target,
            {{D::cutFrequency, t[0]},
             {D::motionEffects, t[1]},
             {D::musicIntensity, t[2]},
             {D::colorContrast, t[3]},
             {D::textDensity, t[4]},
             {D::transitionForce, t[5]}}};
}

} // namespace

EnergyBudgetSystem::EnergyBudgetSystem(QObject* parent)
    : QObject(parent)
    , m_allocations(defaultAllocations())
{
}

EnergyBudgetSystem::~EnergyBudgetSystem() = default;

EnergyBudgetSystem& EnergyBudgetSystem::shared()
{
    static EnergyBudgetSystem system;
    return system;
}

// The stretches run end to start from 0 to 1. The number before the braces is the overall target,
// judged separately from the six dimension targets.
QList<EnergyAllocation> EnergyBudgetSystem::defaultAllocations()
{
    return {
        allocation("hook", 0, 0.1, 0.9, {0.9, 0.7, 0.8, 0.8, 0.3, 0.6}),
        allocation("setup", 0.1, 0.25, 0.5, {0.4, 0.3, 0.4, 0.5, 0.5, 0.3}),
        allocation("development", 0.25, 0.5, 0.6, {0.5, 0.5, 0.5, 0.6, 0.6, 0.4}),
        allocation("build", 0.5, 0.7, 0.75, {0.7, 0.6, 0.7, 0.7, 0.4, 0.5}),
        allocation("peak", 0.7, 0.85, 0.95, {0.9, 0.8, 0.9, 0.9, 0.3, 0.8}),
        allocation("resolution", 0.85, 1.0, 0.4, {0.3, 0.2, 0.3, 0.4, 0.4, 0.2}),
    };
}

void EnergyBudgetSystem::setLastError(const QString& error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void EnergyBudgetSystem::setIsAnalyzing(bool analyzing)
{
    if (m_isAnalyzing == analyzing)
        return;
    m_isAnalyzing = analyzing;
    Q_EMIT isAnalyzingChanged();
}

void EnergyBudgetSystem::analyzeCompliance(const PerceptionGraph& graph, double fps, const Timeline* timeline)
{
    setLastError({});
    setIsAnalyzing(true);
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    // Without shots the run ends with an error and the previous report stays in place; the busy
    // flag still has to be cleared on this path.
    if (shots.isEmpty()) {
        setLastError(QStringLiteral("No shots in timeline — add clips before running energy compliance analysis."));
        setIsAnalyzing(false);
        return;
    }
    const qint64 runningTime = DirectorShots::runningTime(shots);
    const QList<FrameRange> text = timeline ? textRanges(*timeline) : QList<FrameRange>{};

    Report report;
    for (const auto& a : m_allocations) {
        const auto span = DirectorShots::fractionSpan(a.startPct, a.endPct, runningTime);
        QList<PerceptionShot> inside;
        for (const auto& shot : shots)
            if (DirectorShots::startsIn(shot, span))
                inside.append(shot);
        // A stretch without shots gets no row and so does not weigh on the overall compliance.
        if (inside.isEmpty())
            continue;
        // A timeline without text gives 0, which is judged against the target; no timeline gives
        // no value, and the dimension is left out.
        const std::optional<double> textDensity =
            timeline ? std::optional<double>(textShare(text, span)) : std::nullopt;
        const Measured m = measure(inside, fps, textDensity);

        // The two zeros are the actual intensity and the compliance, filled in after the
        // dimensions have been summed.
        Report::EnergyAllocationReport row{a.id, a.startPct, a.endPct, a.targetIntensity, 0, 0, {}};
        double sum = 0;
        for (D dimension : allCases<D>()) {
            const auto found = m.values.constFind(dimension);
            if (found == m.values.cend())
                continue;
            const double target = a.targetFor(dimension);
            const double actual = *found;
            const double compliance = closeness(target, actual);
            row.dimensionCompliance.insert(dimension, {target, actual, compliance});
            sum += actual;
            // A gap above 0.4 earns a suggestion, and one above 0.6 makes it urgent. Target 0.9
            // with actual 0.25 gives a compliance of 0.35, hence an "Increase" at priority 1.
            if (compliance < 0.6) {
                const QString name = displayName(dimension);
                report.suggestions.append(
                    {QUuid::createUuid(), a.id, dimension,
                     (actual < target ? QStringLiteral("Increase ") : QStringLiteral("Decrease ")) + name,
                     name + QStringLiteral(" is at ") + percent(actual) + QStringLiteral("% but target is ")
                         + percent(target) + QStringLiteral("% for the ") + a.id + QStringLiteral(" segment"),
                     compliance < 0.4 ? 1 : 2});
            }
        }
        // Divides by the dimensions actually measured, six with a timeline and five without, so
        // missing text does not drag the mean down.
        row.actualIntensity = sum / static_cast<double>(m.values.size());
        // Compares the mean with the overall target, so a dimension that is too high can offset
        // one that is too low here, although both may still raise suggestions.
        row.compliance = closeness(a.targetIntensity, row.actualIntensity);
        // Only excess makes a hotspot: a target of 0.4 is passed by an actual 0.75, with an excess
        // of 0.35.
        if (row.actualIntensity > a.targetIntensity + 0.3) {
            const double excess = row.actualIntensity - a.targetIntensity;
            report.hotspots.append({QUuid::createUuid(), span.start, span.end, excess,
                                    QStringLiteral("Energy ") + percent(excess) + QStringLiteral("% over budget in ")
                                        + a.id + QStringLiteral(" — risk of front-loading intensity")});
        }
        report.allocations.append(std::move(row));
    }
    // Guards the division; with no rows the overall compliance keeps its initial value. Stretches
    // weigh equally, whatever their length.
    if (!report.allocations.isEmpty()) {
        double sum = 0;
        for (const auto& row : report.allocations)
            sum += row.compliance;
        report.overallCompliance = sum / static_cast<double>(report.allocations.size());
    }
    // Stability keeps suggestions of equal priority in allocation order, then dimension order.
    std::stable_sort(report.suggestions.begin(), report.suggestions.end(),
                     [](const auto& x, const auto& y) { return x.priority < y.priority; });
    // Published before the busy flag drops, so a listener waiting for the end of the analysis
    // finds the new report.
    m_complianceReport = std::move(report);
    Q_EMIT complianceReportChanged();
    setIsAnalyzing(false);
}

void EnergyBudgetSystem::adoptStateOf(const EnergyBudgetSystem& other)
{
    if (&other == this)
        return;
    // Allocations are taken over without a signal, and the busy flag is not copied. The report and
    // the error are announced only if they differ.
    m_allocations = other.m_allocations;
    if (m_complianceReport != other.m_complianceReport) {
        m_complianceReport = other.m_complianceReport;
        Q_EMIT complianceReportChanged();
    }
    if (m_lastError != other.m_lastError) {
        m_lastError = other.m_lastError;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace oryn
