/*
 * Derives everything the insight view draws from the learning thresholds, the creator library, the
 * style profiler and the current timeline. Store signals only mark the cached drawing as stale;
 * the next drawing() call rebuilds it through compute(), which leans on the static helpers for
 * captions, bar fractions, the histogram and the closest curated profiles. applyYourStyle() goes
 * the other way, writing the profiler's result into the learning store as an override.
 */
#include "Creator/CreatorInsightModel.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Creator/UserStyleProfiler.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

const QColor& coolTint()
{
    static const QColor tint = ZODColor::literal(0.35, 0.65, 0.85);
    return tint;
}

} // namespace

// The editor is optional, and without one the histogram stays empty; the other three stores fall
// back to their shared instances. Stores passed in must outlive this model, which keeps using them
// after construction.
CreatorInsightModel::CreatorInsightModel(CreatorInsightStores stores, QObject* parent)
    : QObject(parent)
    , m_editor(stores.editor)
    , m_learning(stores.learning ? *stores.learning : LearningModuleStore::shared())
    , m_library(stores.library ? *stores.library : LocalCreatorStyleLibrary::shared())
    , m_profiler(stores.profiler ? *stores.profiler : UserStyleProfiler::shared())
{
    connect(&m_learning, &LearningModuleStore::changed, this, &CreatorInsightModel::invalidate);
    connect(&m_library, &LocalCreatorStyleLibrary::changed, this, &CreatorInsightModel::invalidate);
    for (auto signal : {&UserStyleProfiler::acceptedCountChanged, &UserStyleProfiler::isReadyChanged,
                        &UserStyleProfiler::profileChanged})
        connect(&m_profiler, signal, this, &CreatorInsightModel::invalidate);
    if (stores.editor) {
        connect(stores.editor, &EditorStore::projectChanged, this, &CreatorInsightModel::invalidate);
        connect(stores.editor, &EditorStore::timelineChanged, this, &CreatorInsightModel::invalidate);
        connect(stores.editor, &EditorStore::selectedTimelineIDChanged, this, &CreatorInsightModel::invalidate);
    }
}

// The flag is set before the signal so that a listener calling drawing() from its slot gets fresh
// values. Nothing is computed here, so a burst of store signals with no read in between costs one
// rebuild.
void CreatorInsightModel::invalidate()
{
    m_dirty = true;
    Q_EMIT changed();
}

// The returned reference points at the cache, whose contents are replaced by the first call after
// an invalidation; copy it to keep an older state.
const CreatorInsightDrawing& CreatorInsightModel::drawing() const
{
    if (m_dirty) {
        m_drawing = compute();
        m_dirty = false;
        ++m_computeCount;
    }
    return m_drawing;
}

// With no profile learnt yet, any existing override is left alone. The label set here is the one
// compute() reads back and compares with the user profiles' names and handles.
void CreatorInsightModel::applyYourStyle()
{
    const auto& profile = m_profiler.profile();
    if (!profile)
        return;
    m_learning.setThresholdOverride(profile->asLearningThresholds());
    m_learning.setThresholdOverrideLabel(QStringLiteral("Your Style"));
}

CreatorInsightDrawing CreatorInsightModel::compute() const
{
    CreatorInsightDrawing d;
    d.module = m_learning.activeModule();
    d.thresholds = m_learning.resolveThresholds();
    d.overrideLabel = m_learning.thresholdOverrideLabel();
    d.stats = statCaptions(d.thresholds);
    // The first user profile whose channel name or handle equals the label wins.
    for (const auto& p : m_library.userProfiles()) {
        if (p.channelName == d.overrideLabel || p.youtubeHandle == d.overrideLabel) {
            d.matchedProfile = p;
            break;
        }
    }
    d.rows = thresholdRows(d.thresholds);
    d.warmth = d.thresholds.colorWarmthBias;
    const std::optional<Timeline> timeline = m_editor ? m_editor->currentTimeline() : std::nullopt;
    // Without a timeline the list still has kHistogramBins zeros, so its length is the same in
    // both cases.
    d.histogram = timeline ? cutRateHistogram(timeline->primaryStoryline, timeline->frameRate)
                           : QList<double>(kHistogramBins, 0.0);
    const double rate = d.thresholds.cutsPerMinute;
    // Dividing by the span of all bins puts the target marker on the histogram's own axis, clamped
    // to its ends.
    d.targetPosition = std::isfinite(rate) ? std::clamp(rate / (kCutsPerMinutePerBin * kHistogramBins), 0.0, 1.0) : 0;
    for (const auto& p : closestProfiles(d.thresholds, m_library.curatedProfiles(), 3)) {
        d.comparison.append(
            {p,
             {comparisonPill(d.thresholds.pacingTargetMultiplier, p.pacingMultiplier, QStringLiteral("pace")),
              comparisonPill(d.thresholds.colorWarmthBias, p.colorWarmth, QStringLiteral("warmth")),
              comparisonPill(d.thresholds.loudnessTargetDB, p.loudnessTargetDB, QStringLiteral("vol"))}});
    }
    d.showsYourStyle = m_profiler.isReady() && m_profiler.profile().has_value();
    d.acceptedCount = m_profiler.acceptedCount();
    d.yourStyle = m_profiler.profile();
    return d;
}

// Drops the fraction towards zero, so -14.7 gives -14. Converting a double outside the qint64
// range is undefined behaviour, so NaN, infinities and huge values become 0 before the cast.
qint64 CreatorInsightModel::wholeNumber(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 9.0e15)
        return 0;
    return qint64(std::trunc(value));
}

QColor CreatorInsightModel::pacingColor(double pacing)
{
    if (pacing > 1.25)
        return ZODColor::warning();
    if (pacing < 0.9)
        return ZODColor::accent();
    return ZODColor::aiGreen();
}

// These cutoffs are not those of pacingColor(): 1.28 already has the warning colour but still
// reads "Fast".
QString CreatorInsightModel::pacingWord(double pacing)
{
    if (pacing > 1.3)
        return QStringLiteral("Very Fast");
    if (pacing > 1.1)
        return QStringLiteral("Fast");
    if (pacing > 0.9)
        return QStringLiteral("Moderate");
    return QStringLiteral("Slow");
}

QList<InsightLabel> CreatorInsightModel::statCaptions(const LearningThresholds& t)
{
    // The average cut length follows from the rate, 24 cuts per minute giving 2.5 s; a zero,
    // negative or NaN rate shows 2.0 s instead of dividing.
    const double avgCut = t.cutsPerMinute > 0 ? 60 / t.cutsPerMinute : 2.0;
    return {
        {QStringLiteral("↗ ") + CountText::of(wholeNumber(t.cutsPerMinute), u"cut") + QStringLiteral("/min"),
         pacingColor(t.pacingTargetMultiplier)},
        {QString::number(wholeNumber(t.musicPresenceTarget * 100)) + QStringLiteral("% music"), ZODColor::accent()},
        {QStringLiteral("◎ ") + QString::asprintf("%.1f", avgCut) + QStringLiteral("s avg"), ZODColor::textSecondary()},
    };
}

// Only the bar fraction is clamped, not the text: 150 cuts per minute fills the bar and still
// reads 150. Loudness is negated to get a rising scale, so -14 becomes (14 - 9) / 15, a third of
// the bar, and quieter targets fill more.
QList<InsightThresholdRow> CreatorInsightModel::thresholdRows(const LearningThresholds& t)
{
    const auto percent = [](double v) -> QString {
        return QString::number(wholeNumber(v * 100)) + QStringLiteral("%");
    };
    return {
        {QStringLiteral("Pacing"), thresholdFraction(t.pacingTargetMultiplier, 0.5, 1.8),
         pacingWord(t.pacingTargetMultiplier), pacingColor(t.pacingTargetMultiplier)},
        {QStringLiteral("Cuts / min"), thresholdFraction(t.cutsPerMinute, 4, 120),
         QString::number(wholeNumber(t.cutsPerMinute)), ZODColor::textPrimary()},
        {QStringLiteral("Hook"), thresholdFraction(t.hookDurationSecs, 3, 120),
         QString::number(wholeNumber(t.hookDurationSecs)) + QStringLiteral("s"), ZODColor::accent()},
        {QStringLiteral("Music"), thresholdFraction(t.musicPresenceTarget, 0, 1), percent(t.musicPresenceTarget),
         ZODColor::aiGreen()},
        {QStringLiteral("B-Roll"), thresholdFraction(t.brollCoverageRatio, 0, 0.9), percent(t.brollCoverageRatio),
         ZODColor::accent()},
        {QStringLiteral("Loudness"), thresholdFraction(-t.loudnessTargetDB, 9, 24),
         QString::number(wholeNumber(t.loudnessTargetDB)) + QStringLiteral(" LUFS"), ZODColor::warning()},
    };
}

// Maps lo..hi onto 0..1, so 1.15 between 0.5 and 1.8 gives 0.5. NaN needs its own test because it
// would pass through the min and max unchanged; it yields a full bar. The bounds must differ.
double CreatorInsightModel::thresholdFraction(double value, double lo, double hi)
{
    const double f = (value - lo) / (hi - lo);
    if (std::isnan(f))
        return 1;
    return std::max(std::min(f, 1.0), 0.0);
}

QColor CreatorInsightModel::warmthColor(double warmth)
{
    if (warmth > 0.1)
        return ZODColor::warning();
    if (warmth < -0.1)
        return coolTint();
    return ZODColor::textSecondary();
}

// Neutral is wider here than in warmthColor(): 0.12 reads "Neutral" but is already tinted as warm.
QString CreatorInsightModel::warmthWord(double warmth)
{
    if (warmth > 0.15)
        return QStringLiteral("Warm");
    if (warmth < -0.15)
        return QStringLiteral("Cool");
    return QStringLiteral("Neutral");
}

std::pair<double, double> CreatorInsightModel::warmthFill(double warmth, double width)
{
    const double w = std::isfinite(warmth) ? warmth : 0;
    const double a = (w + 1) / 2;
    const double fillWidth = std::max(std::abs(a * width - width / 2), 2.0);
    const double left = w < 0 ? a * width : width / 2;
    return {left, fillWidth};
}

// Counts each clip once, whatever its length, by the cut rate its own duration implies: 60 frames
// at 30 fps last 2 s, or 30 cuts per minute. A frame rate below 1 or not finite is read as 30.
QList<double> CreatorInsightModel::cutRateHistogram(const ClipList& clips, double fps)
{
    QList<double> bins(kHistogramBins, 0.0);
    const double rate = std::isfinite(fps) && fps >= 1 ? fps : 30.0;
    for (auto it = clips.cbegin(); it != clips.cend(); ++it) {
        const Clip& clip = *it;
        // Skipping empty durations also rules out a division by zero and a negative bin index.
        if (ClipKind::isGap(clip.type) || clip.durationFrames <= 0)
            continue;
        const double cutsPerMinute = 60.0 / (double(clip.durationFrames) / rate);
        // The last bin takes every faster clip as well. The cap is applied before the cast, so the
        // index stays in range.
        const auto bin =
            qsizetype(std::min(std::floor(cutsPerMinute / kCutsPerMinutePerBin), double(kHistogramBins - 1)));
        bins[bin] += 1;
    }
    return bins;
}

// Sums three differences scaled to comparable sizes; smaller is closer. Gaps of 0.2 in pacing, 3
// in loudness and 0.4 in warmth add 0.2 each, 0.6 in total.
double CreatorInsightModel::profileDistance(const LearningThresholds& t, const ChannelStyleProfile& p)
{
    return std::abs(t.pacingTargetMultiplier - p.pacingMultiplier)
        + std::abs(t.loudnessTargetDB - p.loudnessTargetDB) / 15 + std::abs(t.colorWarmthBias - p.colorWarmth) * 0.5;
}

QList<ChannelStyleProfile> CreatorInsightModel::closestProfiles(const LearningThresholds& t,
                                                                const QList<ChannelStyleProfile>& profiles,
                                                                qsizetype limit)
{
    QList<std::pair<double, qsizetype>> order;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const double d = profileDistance(t, profiles[i]);
        // NaN would break the strict ordering that sorting requires, so such a profile is ranked
        // last instead.
        order.append({std::isnan(d) ? std::numeric_limits<double>::infinity() : d, i});
    }
    // Sorts indices rather than whole profiles, and ties keep the order of the input list.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ChannelStyleProfile> out;
    for (qsizetype i = 0; i < std::min(limit, order.size()); ++i)
        out.append(profiles[order[i].second]);
    return out;
}

// The arrow describes the current thresholds relative to the reference: 1.2 against 1.0 points up.
// The 0.05 tolerance is absolute for every unit, so half a decibel already earns an arrow.
InsightLabel CreatorInsightModel::comparisonPill(double current, double reference, const QString& label)
{
    const double delta = current - reference;
    if (std::abs(delta) < 0.05)
        return {QStringLiteral("≈") + label, ZODColor::textSecondary()};
    return {(delta > 0 ? QStringLiteral("↑") : QStringLiteral("↓")) + label, ZODColor::accent()};
}

QColor CreatorInsightModel::confidenceColor(double score)
{
    if (score >= 0.75)
        return ZODColor::aiGreen();
    if (score >= 0.5)
        return ZODColor::accent();
    return ZODColor::warning();
}

// The percentage is rounded, unlike those made with wholeNumber(): 0.876 shows as 88%. A score
// that is not finite shows as 0%.
QString CreatorInsightModel::confidenceCaption(const ChannelStyleProfile& profile)
{
    const double score = std::isfinite(profile.confidenceScore) ? profile.confidenceScore : 0;
    return QString::asprintf("%.0f%% confident · ", score * 100) + CountText::of(profile.analysisCount, u"video");
}

QString CreatorInsightModel::yourStyleTitle(qint64 acceptedCount)
{
    return (QStringLiteral("Your Style (") + QString::number(acceptedCount) + QStringLiteral(" accepts)")).toUpper();
}

// Uses its own scale, separate from pacingWord(): 1.08 is "Fast" here and "Moderate" there.
QString CreatorInsightModel::yourStylePaceWord(double pacing)
{
    if (pacing < 0.88)
        return QStringLiteral("Slow");
    if (pacing < 1.05)
        return QStringLiteral("Moderate");
    if (pacing < 1.25)
        return QStringLiteral("Fast");
    return QStringLiteral("Very Fast");
}

// Neutral spans -0.3 to 0.3 inclusive, wider than in warmthWord(), so 0.2 is "Neutral" here but
// "Warm" there. Loudness loses its fraction: -14.6 reads -14 LUFS.
QString CreatorInsightModel::yourStyleDetail(const ChannelStyleProfile& profile)
{
    const double c = profile.colorWarmth;
    const QString warmth = c < -0.3 ? QStringLiteral("Cool")
        : c > 0.3                   ? QStringLiteral("Warm")
                                    : QStringLiteral("Neutral");
    return warmth + QStringLiteral(" · ") + QString::number(wholeNumber(profile.loudnessTargetDB))
        + QStringLiteral(" LUFS · ") + profile.preferredTransition + QStringLiteral(" cuts");
}

} // namespace oryn
