/*
 * Scores each shot on six emotional channels with fixed weights, then compares the averages over
 * each stretch of the target arc with that stretch's targets. Shots are sorted by start frame
 * first, and the readings keep that order, which the binary searches in analyzeAgainstTarget()
 * depend on. Misses become deviations, and the larger ones also become suggestions worded by the
 * two fix tables. Results are built in local lists and replace the members one at a time, each
 * followed by its signal.
 */
#include "AI/Director/EmotionalArcComposer.h"

#include "AI/Director/DirectorShots.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using C = EmotionalChannel;
using Action = EmotionalArcComposer::SuggestionAction;

double intensity(double sum)
{
    return std::isnan(sum) ? 0.0 : std::clamp(sum, 0.0, 1.0);
}

// Truncates instead of rounding, so 0.257 gives "25", and 0.29 gives "28" because its product with
// 100 falls just below 29.
QString percentOf(double amount)
{
    return QString::number(static_cast<qint64>(std::trunc(amount * 100)));
}

// `amount` is the size of the shortfall as a positive number; only the excitement text quotes it.
std::pair<Action, QString> underTargetFix(C channel, double amount)
{
    switch (channel) {
    case C::curiosity:
        return {Action::addBRoll,
                QStringLiteral("Add unexpected B-roll or visual pattern interrupt to build curiosity")};
    case C::excitement:
        return {Action::addCut,
                QStringLiteral("Increase cut frequency and add motion — energy is ") + percentOf(amount)
                    + QStringLiteral("% below target")};
    case C::satisfaction:
        return {Action::addTransition,
                QStringLiteral("Add a smooth payoff transition — satisfaction is lagging behind the arc target")};
    case C::tension:
        return {Action::removeSilence, QStringLiteral("Add suspenseful silence gaps or reduce audio to build tension")};
    case C::humor:
        return {Action::resequence,
                QStringLiteral("Reorder clips to place quick juxtapositions or unexpected reveals here")};
    case C::empathy:
        return {Action::slowDown,
                QStringLiteral("Slow pacing and let subject moments breathe — empathy needs face time")};
    }
    // Reached only by a value outside the six channels, since every case above returns.
    return {Action::addCut, {}};
}

// Counterpart for channels above target, with `amount` as the positive excess; only the tension
// text quotes it.
std::pair<Action, QString> overTargetFix(C channel, double amount)
{
    switch (channel) {
    case C::curiosity:
        return {Action::resequence, QStringLiteral("Too much novelty — anchor the audience with familiar framing")};
    case C::excitement:
        return {Action::slowDown, QStringLiteral("Energy peaks too early — save some intensity for later segments")};
    case C::satisfaction:
        return {Action::addCut, QStringLiteral("Resolution arrives too soon — add a complication before the payoff")};
    case C::tension:
        return {Action::addMusic,
                QStringLiteral("Tension is ") + percentOf(amount)
                    + QStringLiteral("% over target — add music or B-roll relief")};
    case C::humor:
        return {Action::resequence,
                QStringLiteral("Comic density too high — space out humorous moments for bigger impact")};
    case C::empathy:
        return {Action::addCut, QStringLiteral("Lingering too long — tighten cuts to maintain overall pace")};
    }
    return {Action::addCut, {}};
}

} // namespace

// The target arc is fixed here; afterwards only adoptStateOf() replaces it.
EmotionalArcComposer::EmotionalArcComposer(QObject* parent)
    : QObject(parent)
    , m_targetArc(EmotionalArcTarget::standardNarrative())
{
}

EmotionalArcComposer::~EmotionalArcComposer() = default;

EmotionalArcComposer& EmotionalArcComposer::shared()
{
    static EmotionalArcComposer composer;
    return composer;
}

// Depends on its arguments alone and touches no engine state, so one shot can be scored without
// running an analysis.
EmotionalReading EmotionalArcComposer::deriveEmotionalReading(const PerceptionShot& shot, qint64 totalFrames,
                                                              double fps)
{
    const double duration = DirectorShots::lengthSeconds(shot, fps);
    // The shot's start as a fraction of the cut; the floor of 1 avoids dividing by zero. A start
    // at frame 240 of 1200 gives 0.2, which no longer earns the opening bonus for curiosity below.
    const double position =
        static_cast<double>(shot.startFrame) / (totalFrames < 1 ? 1.0 : static_cast<double>(totalFrames));
    const bool speaking = shot.lipSyncFlag == PerceptionLipSyncFlag::ok;
    const bool dim = shot.luminanceBand == LuminanceBand::dark || shot.luminanceBand == LuminanceBand::lowmid;

    EmotionalReading reading;
    reading.id = QStringLiteral("emo_") + QString::number(shot.startFrame);
    reading.startFrame = shot.startFrame;
    reading.endFrame = shot.endFrame;
    auto& ch = reading.channels;
    // Low confidence raises curiosity. With confidence 0.8, motion 0.5 and a position of 0.1, the
    // sum is 0.1 + 0.15 + 0.3 = 0.55.
    ch.insert(C::curiosity,
              intensity(0.5 * (1 - shot.confidence) + 0.3 * shot.motionLevel + (position < 0.2 ? 0.3 : 0.0)));
    // Shorter shots excite more, in steps at 3 and 6 seconds. Motion 0.6, audio at -15 and a
    // length of 4 seconds give 0.3 + 0.3 + 0.15 = 0.75.
    ch.insert(C::excitement,
              intensity(0.5 * shot.motionLevel + (shot.audioRMS > -20 ? 0.3 : 0.1)
                        + (duration < 3       ? 0.3
                               : duration < 6 ? 0.15
                                              : 0.0)));
    ch.insert(C::satisfaction,
              intensity(0.3 * shot.subjectDensity + (shot.audioPresent ? 0.2 : 0.0)
                        + (position > 0.7       ? 0.3
                               : position > 0.5 ? 0.15
                                                : 0.0)));
    // Silence builds tension: a shot without audio, or quieter than -35 dB.
    const bool audible = shot.audioPresent && !(shot.audioRMS < -35);
    // A sparse, silent, dim shot scores highest: density 0.5 without audio in a dark band gives
    // 0.15 + 0.4 + 0.2 = 0.75. A NaN loudness counts as audible, because the comparison with -35
    // is then false.
    ch.insert(C::tension, intensity(0.3 * (1 - shot.subjectDensity) + (audible ? 0.0 : 0.4) + (dim ? 0.2 : 0.0)));
    ch.insert(C::humor, intensity(0.15 * shot.motionLevel + (duration < 2 ? 0.3 : 0.05) + (speaking ? 0.2 : 0.0)));
    ch.insert(C::empathy,
              intensity(0.4 * shot.subjectDensity + (speaking ? 0.25 : 0.0) + (shot.dominantWarmth > 0.2 ? 0.2 : 0.0)
                        + (duration > 5 ? 0.15 : 0.0)));
    return reading;
}

void EmotionalArcComposer::analyzeAgainstTarget(const PerceptionGraph& graph, double fps)
{
    // Sorting is required by the searches by start frame below, and it also fixes the order of the
    // published readings.
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    if (shots.isEmpty())
        return;
    const qint64 runningTime = DirectorShots::runningTime(shots);

    QList<EmotionalReading> readings;
    readings.reserve(shots.size());
    for (const auto& shot : shots)
        readings.append(deriveEmotionalReading(shot, runningTime, fps));
    m_currentReadings = std::move(readings);
    // Listeners called directly by this signal still see the deviations and suggestions of the
    // previous run.
    Q_EMIT currentReadingsChanged();

    QList<EmotionalDeviation> deviations;
    QList<EmotionalSuggestion> suggestions;
    for (const auto& segment : m_targetArc.segments) {
        const auto span = DirectorShots::fractionSpan(segment.startPct, segment.endPct, runningTime);
        // Readings follow the shots' start order, so a stretch's readings are one run.
        const auto byStart = [](const EmotionalReading& r, qint64 f) { return r.startFrame < f; };
        const auto first = std::lower_bound(m_currentReadings.cbegin(), m_currentReadings.cend(), span.start, byStart);
        // The range is half open: a shot starting exactly at span.end is left to the next stretch.
        // The start frame alone decides, so a shot running past the end still counts wholly here.
        const auto last = std::lower_bound(first, m_currentReadings.cend(), span.end, byStart);
        // No shot starts in this stretch, so there is nothing to average and it reports no miss.
        if (first >= last)
            continue;
        for (C channel : allCases<C>()) {
            const double target = segment.targets.value(channel, 0.5);
            double sum = 0;
            qsizetype count = 0;
            for (auto it = first; it != last; ++it) {
                if (const auto found = it->channels.constFind(channel); found != it->channels.cend()) {
                    sum += *found;
                    ++count;
                }
            }
            // A channel that no reading carries counts as 0.5, the same neutral level as a missing
            // target.
            const double actual = count > 0 ? sum / static_cast<double>(count) : 0.5;
            const double d = actual - target;
            // Written as a negation so that a NaN difference is skipped too.
            if (!(std::abs(d) > 0.15))
                continue;
            // A target of 0.9 with an actual 0.6 gives a deviation of -0.3 and a severity of 0.6;
            // a miss of 0.5 or more reaches the cap of 1.
            deviations.append({QUuid::createUuid(), segment.id, channel, target, actual, d,
                               std::min(2 * std::abs(d), 1.0), span.start, span.end});
            std::optional<std::pair<Action, QString>> fix;
            double amount = 0;
            int basePriority = 3;
            // Shortfalls need more than 0.2 and excesses more than 0.25 to earn a fix. Smaller
            // misses past 0.15 stay in the deviations without a suggestion.
            if (d < -0.2) {
                amount = -d;
                basePriority = 2;
                fix = underTargetFix(channel, amount);
            } else if (d > 0.25) {
                amount = d;
                fix = overTargetFix(channel, amount);
            }
            // A miss above 0.4 is priority 1 in either direction; otherwise a shortfall gets 2 and
            // an excess 3. So -0.45 gives 1, -0.3 gives 2 and 0.3 gives 3.
            if (fix)
                suggestions.append({QUuid::createUuid(), channel, fix->first, fix->second, segment.id, span.start,
                                    span.end, amount > 0.4 ? 1 : basePriority});
        }
    }
    std::stable_sort(deviations.begin(), deviations.end(),
                     [](const auto& a, const auto& b) { return a.severity > b.severity; });
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const auto& a, const auto& b) { return a.priority < b.priority; });
    // The last signal, suggestionsChanged, goes out when all three lists belong to the same run.
    m_deviations = std::move(deviations);
    Q_EMIT deviationsChanged();
    m_suggestions = std::move(suggestions);
    Q_EMIT suggestionsChanged();
}

void EmotionalArcComposer::adoptStateOf(const EmotionalArcComposer& other)
{
    if (&other == this)
        return;
    // Copied without a signal, as the property is declared constant.
    m_targetArc = other.m_targetArc;
    if (m_currentReadings != other.m_currentReadings) {
        m_currentReadings = other.m_currentReadings;
        Q_EMIT currentReadingsChanged();
    }
    // Every analysis gives its deviations and suggestions fresh ids, so non-empty lists from two
    // separate runs differ, and are announced, even when their numbers match.
    if (m_deviations != other.m_deviations) {
        m_deviations = other.m_deviations;
        Q_EMIT deviationsChanged();
    }
    if (m_suggestions != other.m_suggestions) {
        m_suggestions = other.m_suggestions;
        Q_EMIT suggestionsChanged();
    }
}

} // namespace oryn
