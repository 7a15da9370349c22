/*
 * Simulates how a set of built-in viewer personas would keep watching a cut. For each persona
 * walk() steps through the sorted shots, nudging an attention value by engagement() and noting the
 * first time it falls to the watching threshold. The samples of all personas are then merged by
 * retention() into one curve. computeGhostCursors() builds everything in locals and publishes it
 * at the end, so a refused cut leaves the earlier results in place.
 */
#include "AI/Director/AudienceGhostCursorEngine.h"

#include "AI/Director/DirectorShots.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Attention of exactly 0.15 counts as no longer watching; both tests in walk() rely on that.
constexpr double kWatchingThreshold = 0.15;

// Shorter shots score higher, and each bound belongs to the slower group: a shot of exactly 3
// seconds gives 0.5, not 0.8.
double pace(double lengthSecs)
{
    if (lengthSecs < 3)
        return 0.8;
    if (lengthSecs < 6)
        return 0.5;
    if (lengthSecs < 12)
        return 0.2;
    return -0.2;
}

// Density of exactly 0.5 gives 0.1 and exactly 0.3 gives -0.2, as both comparisons are strict.
double presenceBase(double subjectDensity)
{
    if (subjectDensity > 0.5)
        return 0.3;
    if (subjectDensity > 0.3)
        return 0.1;
    return -0.2;
}

/// How strongly one shot holds one ghost at a sample `progress` of the way in.
double engagement(const GhostPersona& persona, const PerceptionShot& shot, double fps, double progress)
{
    const double density = DirectorShots::measure(shot.subjectDensity);
    const double motion = DirectorShots::measure(shot.motionLevel);
    const double rms = DirectorShots::level(shot.audioRMS);

    // With sensitivities of 1, a 4-second shot of density 0.6, motion 0.4 and sound at -20 adds
    // 0.15 for pace, 0.095 for the picture, 0.045 for sound and 0.03 for presence, 0.32 in all.
    double e = pace(DirectorShots::lengthSeconds(shot, fps)) * persona.pacingSensitivity * 0.3;
    e += (density * 0.3 + motion * 0.5) * persona.visualSensitivity * 0.25;
    e += (shot.audioPresent && rms > -30) ? 0.045 : -0.015;
    // Presence weighs four times as much for this persona, in both directions: a shot without a
    // subject costs it 0.08 instead of 0.02.
    const bool fan = persona.id == QLatin1String("personality_fan");
    e += presenceBase(density) * (fan ? 0.4 : 0.1);
    // Only the first tenth of the running time can be penalised for a weak hook. Density 0.2 and
    // motion 0.1 without loud sound give a hook of 0.1, which takes off 0.45 times the persona's
    // hook dependency.
    if (progress < 0.1) {
        const double hook = density * 0.3 + motion * 0.4 + (rms > -25 ? 0.3 : 0.0);
        if (hook < 0.4)
            e -= (1 - hook) * persona.hookDependency * 0.5;
    }
    return e;
}

QString dropReason(const GhostPersona& persona, const PerceptionShot* shot, double seconds, double fps)
{
    const QString& id = persona.id;
    if (id == QLatin1String("speed_watcher")) {
        // No shot at this frame counts as length 0, which selects the second text.
        const double length = shot ? DirectorShots::lengthSeconds(*shot, fps) : 0.0;
        return length > 8 ? QStringLiteral("Pacing too slow — long shot without cuts")
                          : QStringLiteral("Lost interest — energy dropped below threshold");
    }
    if (id == QLatin1String("deep_diver"))
        return QStringLiteral("Content depth insufficient — no new information presented");
    if (id == QLatin1String("casual_browser"))
        return seconds < 30 ? QStringLiteral("Hook didn't convince — decided not to commit")
                            : QStringLiteral("Reached decision point — content didn't sustain interest");
    // The null test comes first, so a gap between shots reads as a frame without motion and the
    // pointer is not followed.
    if (id == QLatin1String("visual_seeker"))
        return (!shot || DirectorShots::measure(shot->motionLevel) < 0.2)
            ? QStringLiteral("Visual monotony — static frame sequence")
            : QStringLiteral("Visual variety dropped — B-roll or transitions needed");
    if (id == QLatin1String("personality_fan"))
        return (!shot || DirectorShots::measure(shot->subjectDensity) < 0.3)
            ? QStringLiteral("Creator not visible — personality fan needs face time")
            : QStringLiteral("Personal connection lost — too much B-roll without presenter");
    // Catches persona ids that have no wording of their own above.
    return QStringLiteral("Attention dropped below retention threshold");
}

struct GhostWalk {
    QList<AudienceGhostCursorEngine::GhostFrameState> samples;
    std::optional<AudienceGhostCursorEngine::GhostDropOff> dropOff;
};

GhostWalk walk(const GhostPersona& persona, const QList<PerceptionShot>& shots, double fps, qint64 step, qint64 length)
{
    GhostWalk result;
    double attention = 1.0;
    // Loyalty starts at the persona's bias and drifts with engagement. It is not clamped itself;
    // it only sets the floor for attention below.
    double loyalty = persona.retentionBias;
    // Lost at every sample that a shot covers: a bias of 0.6 costs 0.0008 each time.
    const double decay = (1 - persona.retentionBias) * 0.002;
    const double safeFps = DirectorShots::safeFps(fps);
    // One sample at frame 0 and one at each further step below the length: length 100 and step 30
    // give 99 / 30 + 1 = 4, at 0, 30, 60 and 90.
    if (length >= 1)
        result.samples.reserve(static_cast<qsizetype>((length - 1) / step + 1));
    for (qint64 f = 0; f < length; f += step) {
        const qsizetype index = DirectorShots::coveringShot(shots, f);
        const PerceptionShot* shot = index >= 0 ? &shots[index] : nullptr;
        // In a gap between shots attention and loyalty stand still, but a sample is still
        // recorded.
        if (shot) {
            const double e = engagement(persona, *shot, fps, static_cast<double>(f) / static_cast<double>(length));
            const double raw = std::max(attention + 0.01 * e - decay, 0.0);
            loyalty += 0.005 * e;
            // Loyalty holds attention up: at 0.6 the floor is 0.18, above the watching threshold,
            // so a drop needs loyalty of 0.5 or less. The cap of 1 comes last and wins over the
            // floor.
            attention = std::min(std::max(raw, 0.3 * loyalty), 1.0);
        }
        result.samples.append({f, attention, attention > kWatchingThreshold});
        // Only the first fall is kept as the drop-off. Later samples may rise above the threshold
        // again and then count as watching.
        if (attention <= kWatchingThreshold && !result.dropOff) {
            const double seconds = static_cast<double>(f) / safeFps;
            AudienceGhostCursorEngine::GhostDropOff drop;
            drop.id = QUuid::createUuid();
            drop.persona = persona;
            drop.predictedDropFrame = f;
            drop.dropTimecode = DirectorShots::minutesSeconds(static_cast<qint64>(seconds));
            drop.reason = dropReason(persona, shot, seconds, fps);
            drop.percentageOfVideo = static_cast<double>(f) / static_cast<double>(length) * 100;
            result.dropOff = drop;
        }
        if (f > length - step)
            break; // the next step would overflow or pass the end
    }
    return result;
}

QList<AudienceGhostCursorEngine::RetentionPoint> retention(const AudienceGhostCursorEngine::GhostStates& states,
                                                           qint64 step, qint64 length)
{
    QList<AudienceGhostCursorEngine::RetentionPoint> curve;
    // Whole steps only: length 100 and step 30 give 3 points although each ghost has 4 samples, so
    // the started last step has no point.
    const qint64 points = length > 0 ? length / step : 0;
    const auto& personas = GhostPersona::builtInPersonas();
    curve.reserve(static_cast<qsizetype>(points));
    for (qint64 i = 0; i < points; ++i) {
        const qint64 frame = i * step;
        int watching = 0;
        for (const auto& persona : personas) {
            const auto& samples = states.value(persona.id);
            // Samples are taken at multiples of the step, so sample i sits at this frame.
            const auto found = std::lower_bound(
                samples.cbegin(), samples.cend(), frame,
                [](const AudienceGhostCursorEngine::GhostFrameState& s, qint64 f) { return s.frame < f; });
            // A persona without a sample at or after this frame counts as not watching.
            if (found != samples.cend() && found->isWatching)
                ++watching;
        }
        // Four watching ghosts give 0.8. The divisor is a literal, so it has to change together
        // with the number of built-in personas.
        curve.append({frame, watching / 5.0});
    }
    return curve;
}

} // namespace

AudienceGhostCursorEngine::AudienceGhostCursorEngine(QObject* parent)
    : QObject(parent)
{
}

AudienceGhostCursorEngine::~AudienceGhostCursorEngine() = default;

AudienceGhostCursorEngine& AudienceGhostCursorEngine::shared()
{
    static AudienceGhostCursorEngine engine;
    return engine;
}

void AudienceGhostCursorEngine::setIsEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged();
}

void AudienceGhostCursorEngine::setLastError(const QString& error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void AudienceGhostCursorEngine::computeGhostCursors(const PerceptionGraph& graph, double fps)
{
    computeGhostCursors(graph, fps, std::nullopt);
}

void AudienceGhostCursorEngine::computeGhostCursors(const PerceptionGraph& graph, double fps,
                                                    const std::optional<ChannelStyleProfile>& style)
{
    Q_UNUSED(style) // the ghosts watch the cut as it is, whoever made it
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    // Without shots nothing is touched: earlier results and the last error stay as they are.
    if (shots.isEmpty())
        return;
    const qint64 step = DirectorShots::framesPerSecondStep(fps);
    const qint64 length = DirectorShots::runningTime(shots);
    // Checked before any samples are stored, since memory grows with the count. Dividing length -
    // 1 and adding 1 rounds up without a sum that could overflow.
    if (length >= 1 && (length - 1) / step + 1 > kMaxSamplesPerGhost) {
        setLastError(QStringLiteral("The cut is too long to simulate: more than %1 samples per viewer")
                         .arg(kMaxSamplesPerGhost));
        return;
    }

    GhostStates states;
    QList<GhostDropOff> drops;
    for (const auto& persona : GhostPersona::builtInPersonas()) {
        // A running time below one frame still gives every persona an entry, only with no samples.
        GhostWalk ghost = length >= 1 ? walk(persona, shots, fps, step, length) : GhostWalk{};
        states.insert(persona.id, std::move(ghost.samples));
        if (ghost.dropOff)
            drops.append(*ghost.dropOff);
    }
    // Stable, so ghosts that drop at the same frame keep the order of the built-in personas.
    std::stable_sort(drops.begin(), drops.end(), [](const GhostDropOff& a, const GhostDropOff& b) {
        return a.predictedDropFrame < b.predictedDropFrame;
    });
    QList<RetentionPoint> curve = retention(states, step, length);

    // A run that got this far clears the message of an earlier refusal.
    setLastError({});
    m_ghostStates = std::move(states);
    // Each signal follows its own assignment, so a listener here still reads the previous
    // drop-offs and curve; those are announced by their own signals next.
    Q_EMIT ghostStatesChanged();
    m_dropOffPredictions = std::move(drops);
    Q_EMIT dropOffPredictionsChanged();
    m_retentionCurve = std::move(curve);
    Q_EMIT retentionCurveChanged();
}

// Copies another engine's results and settings member by member and emits only for those that
// differ, so listeners of this engine hear of real changes alone. The other engine is left
// untouched.
void AudienceGhostCursorEngine::adoptStateOf(const AudienceGhostCursorEngine& other)
{
    if (&other == this)
        return;
    if (m_ghostStates != other.m_ghostStates) {
        m_ghostStates = other.m_ghostStates;
        Q_EMIT ghostStatesChanged();
    }
    if (m_currentFrameGhosts != other.m_currentFrameGhosts) {
        m_currentFrameGhosts = other.m_currentFrameGhosts;
        Q_EMIT currentFrameGhostsChanged();
    }
    if (m_dropOffPredictions != other.m_dropOffPredictions) {
        m_dropOffPredictions = other.m_dropOffPredictions;
        Q_EMIT dropOffPredictionsChanged();
    }
    if (m_retentionCurve != other.m_retentionCurve) {
        m_retentionCurve = other.m_retentionCurve;
        Q_EMIT retentionCurveChanged();
    }
    if (m_isEnabled != other.m_isEnabled) {
        m_isEnabled = other.m_isEnabled;
        Q_EMIT isEnabledChanged();
    }
    if (m_lastError != other.m_lastError) {
        m_lastError = other.m_lastError;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace oryn
