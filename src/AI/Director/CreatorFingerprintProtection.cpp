/*
 * Compares an edit's measured metrics with a channel's style profile and publishes the deviations
 * and one consistency score. A check gathers values from the graph and the timeline at once, then
 * starts a job for the media, whose result is merged in before everything goes to `publish`. The
 * scoring itself is in static functions without state, which share one distance: the gap between
 * edit and channel divided by the metric's spread. The setters signal only real changes, and
 * `checkFinished` comes last on each path that ends a check.
 */
#include "AI/Director/CreatorFingerprintProtection.h"

#include "AI/Director/BrandMeasurement.h"
#include "AI/Director/DirectorShots.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {

namespace {

using M = BrandMetric;

// Two descriptions and two pieces of advice, all UTF-8 literals. The advice runs against the
// description: an edit above the channel pairs `higher` with `reduce`, one below it pairs `lower`
// with `raise`.
struct MetricTexts {
    const char* higher;
    const char* lower;
    const char* raise;
    const char* reduce;
};

/// What to say when the edit is above or below the channel, and how to bring it back.
MetricTexts textsOf(BrandMetric metric)
{
    // There is no default case, so a compiler can point out a metric without texts. The empty
    // texts after the switch serve only a value outside the enumeration.
    switch (metric) {
    case M::pacing:
        return {"The edit cuts faster than the channel", "The edit cuts slower than the channel",
                "Cut more often to reach the channel's pace", "Hold shots longer to reach the channel's pace"};
    case M::cutLength:
        // Runs opposite to pacing: a higher value here means longer shots, so bringing it down
        // calls for more cuts.
        return {"Shots run longer than the channel's", "Shots are shorter than the channel's", "Let shots run longer",
                "Trim long shots or add cuts"};
    case M::colorWarmth:
        return {"The picture is warmer than the channel's", "The picture is cooler than the channel's",
                "Warm the grade toward the channel's look", "Cool the grade toward the channel's look"};
    case M::saturation:
        return {"Colours are more saturated than the channel's", "Colours are less saturated than the channel's",
                "Raise saturation toward the channel's look", "Lower saturation toward the channel's look"};
    case M::contrast:
        return {"The picture has more contrast than the channel's", "The picture has less contrast than the channel's",
                "Raise contrast toward the channel's look", "Lower contrast toward the channel's look"};
    case M::loudness:
        return {"The mix is louder than the channel's", "The mix is quieter than the channel's",
                "Raise the mix toward the channel's loudness", "Lower the mix toward the channel's loudness"};
    case M::musicPresence:
        return {"Music plays under more of the edit than on the channel",
                "Music plays under less of the edit than on the channel", "Add music under more of the edit",
                "Use music under less of the edit"};
    case M::silenceRatio:
        return {"The edit has more silence than the channel", "The edit has less silence than the channel",
                "Leave more pauses", "Tighten pauses or fill them with sound"};
    case M::brollFreq:
        return {"B-roll comes more often than on the channel", "B-roll comes less often than on the channel",
                "Add B-roll cutaways", "Use fewer B-roll cutaways"};
    case M::subjectDensity:
        return {"Subjects fill more of the frame than on the channel",
                "Subjects fill less of the frame than on the channel", "Frame subjects closer", "Frame subjects wider"};
    }
    return {"", "", "", ""};
}

QString formatted(double value)
{
    return DirectorShots::fixed(value, 2);
}

} // namespace

CreatorFingerprintProtection::CreatorFingerprintProtection(QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<BrandMeasurement::BrandMediaMeasures>>())
    , m_lastError(notCheckedText())
{
}

// Defined here, where JobSlot is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
CreatorFingerprintProtection::~CreatorFingerprintProtection() = default;

CreatorFingerprintProtection& CreatorFingerprintProtection::shared()
{
    static CreatorFingerprintProtection protection;
    return protection;
}

QString CreatorFingerprintProtection::notCheckedText()
{
    return QStringLiteral("Not checked");
}

// Both bounds belong to the milder side: 2.0 gives none, 2.5 and 3.0 a warning, 3.1 critical. NaN
// is tested by name because it fails every comparison and would otherwise end up as critical.
std::optional<BrandDeviationSeverity> BrandDeviation::severityFor(double sigma)
{
    if (std::isnan(sigma) || sigma <= 2)
        return std::nullopt;
    return sigma <= 3 ? BrandDeviationSeverity::warning : BrandDeviationSeverity::critical;
}

QList<BrandDeviation> CreatorFingerprintProtection::deviationsFor(const BrandMetricValues& measured,
                                                                  const ChannelStyleProfile& profile)
{
    QList<BrandDeviation> deviations;
    for (auto it = measured.cbegin(); it != measured.cend(); ++it) {
        const double channel = BrandMetrics::channelValue(it.key(), profile);
        const double edit = it.value();
        // A value that is not finite on either side has no meaningful distance, so the metric is
        // passed over rather than reported.
        if (!std::isfinite(channel) || !std::isfinite(edit))
            continue;
        // Dividing by the spread puts metrics of different units on one scale. With a channel
        // value of 3.0, an edit at 4.5 and a spread of 0.5, the distance is 1.5 / 0.5 = 3, a
        // warning.
        const double sigma = std::abs(edit - channel) / BrandMetrics::spread(it.key(), channel);
        const auto severity = BrandDeviation::severityFor(sigma);
        if (!severity)
            continue;
        const MetricTexts texts = textsOf(it.key());
        // A reported deviation is more than 2σ away, so the two values differ and false here means
        // below.
        const bool above = edit > channel;
        BrandDeviation deviation;
        deviation.id = newUuidString();
        deviation.metric = it.key();
        deviation.channelValue = channel;
        deviation.editValue = edit;
        deviation.deviationSigma = sigma;
        deviation.severity = *severity;
        // All four texts go into a single `arg` call, which fills the places in one pass, so a
        // percent sign inside a text is not taken for a place marker.
        deviation.description = QStringLiteral("%1: %2 against %3 (%4σ)")
                                    .arg(QString::fromUtf8(above ? texts.higher : texts.lower), formatted(edit),
                                         formatted(channel), DirectorShots::fixed(sigma, 1));
        deviation.suggestion = QString::fromUtf8(above ? texts.reduce : texts.raise);
        deviations.append(std::move(deviation));
    }
    return deviations;
}

// Skips the same values as `deviationsFor` but has no threshold, so small departures also lower
// the score.
std::optional<double> CreatorFingerprintProtection::consistencyOf(const BrandMetricValues& measured,
                                                                  const ChannelStyleProfile& profile)
{
    double sum = 0;
    qsizetype count = 0;
    for (auto it = measured.cbegin(); it != measured.cend(); ++it) {
        const double channel = BrandMetrics::channelValue(it.key(), profile);
        if (!std::isfinite(channel) || !std::isfinite(it.value()))
            continue;
        const double sigma = std::abs(it.value() - channel) / BrandMetrics::spread(it.key(), channel);
        // Falls smoothly from 1 at a perfect match: 2σ gives exp(−0.5), about 0.61, and 4σ gives
        // exp(−2), about 0.14. An edit with one metric at 0σ and one at 2σ scores about 0.80.
        sum += std::exp(-sigma * sigma / 8);
        ++count;
    }
    // Returning none avoids dividing by zero and keeps "nothing measured" apart from a score of 0.
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

void CreatorFingerprintProtection::setIsEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged();
}

void CreatorFingerprintProtection::setLastError(const QString& error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void CreatorFingerprintProtection::setIsChecking(bool checking)
{
    if (checking == m_isChecking)
        return;
    m_isChecking = checking;
    Q_EMIT isCheckingChanged();
}

void CreatorFingerprintProtection::cancel()
{
    m_slot->cancel();
    // Cancelling while idle sends no `checkFinished`; a listener hears of an end only for a check
    // that was running.
    if (m_isChecking) {
        setIsChecking(false);
        Q_EMIT checkFinished();
    }
}

void CreatorFingerprintProtection::check(const PerceptionGraph& graph, const Timeline& timeline,
                                         const std::optional<ChannelStyleProfile>& profile,
                                         const QHash<QString, MediaAsset>& assets)
{
    // The running job is cancelled before the state is reset, since its result would belong to a
    // check that no longer applies. `checkFinished` is sent even though no job was started, so a
    // caller waiting for the end still gets it.
    if (!m_isEnabled || !profile) {
        m_slot->cancel();
        setLastError(notCheckedText());
        setIsChecking(false);
        Q_EMIT checkFinished();
        return;
    }
    const double fps = DirectorShots::safeFps(timeline.frameRate);
    // Silence is judged by the threshold the profile itself gives, not by a fixed level.
    BrandMetricValues measured =
        BrandMeasurement::fromGraph(graph, fps, profile->asLearningThresholds().silenceDBThreshold);
    const BrandMetricValues fromTimeline = BrandMeasurement::fromTimeline(timeline);
    // Inserting replaces an existing key, so a metric that both sources provide keeps the
    // timeline's value.
    for (auto it = fromTimeline.cbegin(); it != fromTimeline.cend(); ++it)
        measured.insert(it.key(), it.value());
    const BrandMeasurement::BrandMediaPlan plan = BrandMeasurement::planFor(graph, fps);

    // Raised before the job starts, so that the lowering in `publish` always follows it. When a
    // check replaces a running one the flag is already up and no signal is sent.
    setIsChecking(true);
    // The work captures copies of the timeline, the assets and the plan, so the worker does not
    // depend on the caller's objects, which may change or go away meanwhile.
    m_slot->start(
        [timeline, assets, plan](JobContext& job) { return BrandMeasurement::fromMedia(timeline, assets, plan, job); },
        [this, measured, style = *profile](BrandMeasurement::BrandMediaMeasures media) {
            // Media values are merged last and win over those of the graph and the timeline.
            BrandMetricValues all = measured;
            for (auto it = media.values.cbegin(); it != media.values.cend(); ++it)
                all.insert(it.key(), it.value());
            publish(all, media.skipped, style);
        });
}

void CreatorFingerprintProtection::publish(const BrandMetricValues& measured, const QStringList& skipped,
                                           const ChannelStyleProfile& profile)
{
    const std::optional<double> consistency = consistencyOf(measured, profile);
    // Published ahead of the test for a score, because unreadable files matter most when nothing
    // could be measured.
    if (skipped != m_skippedMedia) {
        m_skippedMedia = skipped;
        Q_EMIT skippedMediaChanged();
    }
    if (!consistency) {
        setLastError(QStringLiteral("Nothing in the edit could be measured"));
        setIsChecking(false);
        Q_EMIT checkFinished();
        return;
    }
    QList<BrandMetric> unmeasured;
    // Walks the enumeration's cases, so the list comes out in their order and a new metric is
    // covered without a change here.
    for (const auto& c : EnumTraits<BrandMetric>::cases)
        if (!measured.contains(c.value))
            unmeasured.append(c.value);
    m_deviations = deviationsFor(measured, profile);
    // Sent without comparing lists: each deviation gets a fresh id, so a new non-empty list never
    // equals the old one.
    Q_EMIT deviationsChanged();
    // A mean of values between 0 and 1 is already in range; the clamp holds that against rounding.
    m_overallConsistency = std::clamp(*consistency, 0.0, 1.0);
    Q_EMIT overallConsistencyChanged();
    if (unmeasured != m_unmeasuredMetrics) {
        m_unmeasuredMetrics = std::move(unmeasured);
        Q_EMIT unmeasuredMetricsChanged();
    }
    setLastError({});
    // Lowered after the results are stored, so whoever reacts to the end of checking reads the new
    // values.
    setIsChecking(false);
    Q_EMIT checkFinished();
}

} // namespace oryn
