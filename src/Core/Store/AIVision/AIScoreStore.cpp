/*
 * Turns a perception graph into weighted 0–100 scores, a letter grade and advice, and keeps the
 * results. `score` is a pure calculation apart from fresh ids and the time stamp; `scoreClip` and
 * `scoreAllClips` call it, pass the outcome through `add`, and emit `changed()` once at the end.
 * The dimension table drives the calculation, and its order is tied to the array of scores built
 * there.
 */
#include "Core/Store/AIVision/AIScoreStore.h"

#include <QUuid>

#include <algorithm>
#include <array>

namespace oryn {

namespace {

struct Catalogue {
    const char* name;
    double weight;
    const char* icon;
    const char* color;
    double threshold;
    const char* recommendation;
};

// The order must match `scores` in `score()`, and entry 0 must stay the framing-based one, since
// that index is skipped when nobody is in the picture. The weights add up to 1.0, which the
// overall score relies on when all six count.
constexpr std::array<Catalogue, 6> kDimensions{{
    {"Visual Clarity", 0.25, "eye", "blue", 60, "Improve subject framing \u2014 tighten composition or use reframe."},
    {"Exposure", 0.2, "sun.max", "yellow", 65, "Adjust exposure \u2014 luminance is outside balanced range."},
    {"Audio Clarity", 0.2, "waveform", "accent", 60, "Audio quality is low \u2014 apply noise reduction or de-hum."},
    {"Stability", 0.15, "camera.metering.center.weighted", "purple", 60,
     "High camera motion detected \u2014 consider video stabilization."},
    {"Color Grading", 0.1, "paintpalette", "orange", 60,
     "Color consistency is low \u2014 apply color matching across clips."},
    {"Pacing Fit", 0.1, "metronome", "green", 60,
     "Pacing needs improvement \u2014 review cut rhythm against audio beats."},
}};

// Mid tones rate best. Against the exposure threshold of 65, `dark` (40) and `bright` (42) draw
// advice, while `lowmid` sits exactly on it and does not.
double exposureOf(LuminanceBand band)
{
    switch (band) {
    case LuminanceBand::dark: return 40;
    case LuminanceBand::lowmid: return 65;
    case LuminanceBand::mid: return 90;
    case LuminanceBand::highmid: return 82;
    case LuminanceBand::bright: return 42;
    }
    return 0;
}

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Scores are not rounded first: 89.9 is still a "B".
QString AIScoreResult::grade(double score)
{
    if (score >= 90)
        return QStringLiteral("A");
    if (score >= 80)
        return QStringLiteral("B");
    if (score >= 70)
        return QStringLiteral("C");
    if (score >= 60)
        return QStringLiteral("D");
    return QStringLiteral("F");
}

QString AIScoreResult::gradeColor() const
{
    const QString g = grade(overallScore);
    if (g == QLatin1String("A"))
        return QStringLiteral("systemGreen");
    if (g == QLatin1String("B"))
        return QStringLiteral("green");
    if (g == QLatin1String("C"))
        return QStringLiteral("accent");
    if (g == QLatin1String("D"))
        return QStringLiteral("orange");
    return QStringLiteral("red");
}

AIScoreStore::AIScoreStore(QObject* parent)
    : QObject(parent)
{
}

QString AIScoreStore::noGraphMessage()
{
    return QStringLiteral("Run Analyze first to enable perception-based scoring.");
}

AIScoreResult AIScoreStore::score(const QString& clipName, const PerceptionGraph& graph,
                                  const std::optional<Clip>& clip)
{
    QList<PerceptionShot> shots;
    for (const PerceptionShot& shot : graph.shots) {
        // Shots are half-open [start, end); so is the clip's place on the timeline.
        const bool overlaps = !clip
            || (shot.startFrame < clip->timelineStartFrame + clip->durationFrames
                && clip->timelineStartFrame < shot.endFrame);
        if (overlaps)
            shots.append(shot);
    }
    const PerceptionQualitySummary& q = graph.quality;
    double exposure = q.colorScore * 100;
    double stability = q.framingScore * 100;
    // Averages over the chosen shots replace the summary values; the emptiness test also keeps the
    // divisions from dividing by zero. One `mid` and one `dark` shot give (90 + 40) / 2 = 65 for
    // exposure, and motion levels 0.1 and 0.5 give a stability of 70.
    if (!shots.isEmpty()) {
        double light = 0, motion = 0;
        for (const PerceptionShot& shot : shots) {
            light += exposureOf(shot.luminanceBand);
            motion += shot.motionLevel;
        }
        exposure = light / double(shots.size());
        stability = (1.0 - motion / double(shots.size())) * 100;
    }
    const std::array<double, 6> scores{q.framingScore * 100, exposure,           q.audioScore * 100, stability,
                                       q.colorScore * 100,   q.pacingScore * 100};
    // Visual clarity is judged on the framing of the people in frame: where the
    // graph found nobody at all there is nothing to judge, and a zero would read
    // as an F for a sharp picture. It is left out, and the other dimensions share
    // its weight.
    const bool nobodyToFrame = graph.subjects.isEmpty() && !(q.framingScore > 0);
    double weights = 1.0;
    if (nobodyToFrame) {
        // Summing from index 1 gives 0.75, so exposure then counts for 0.2 / 0.75, about 27% of
        // the total.
        weights = 0;
        for (size_t i = 1; i < kDimensions.size(); ++i)
            weights += kDimensions[i].weight;
    }
    AIScoreResult result;
    result.id = newID();
    result.clipName = clipName;
    for (size_t i = 0; i < kDimensions.size(); ++i) {
        if (i == 0 && nobodyToFrame)
            continue;
        const Catalogue& c = kDimensions[i];
        QualityDimension d;
        d.id = newID();
        d.name = QString::fromUtf8(c.name);
        d.score = scores[i];
        // The table's own weight is stored, even when the overall score below uses the rescaled
        // share.
        d.weight = c.weight;
        d.icon = QString::fromUtf8(c.icon);
        d.color = QString::fromUtf8(c.color);
        // A score of exactly 0 gets no advice, nor does one equal to its threshold.
        if (d.score > 0 && d.score < c.threshold)
            d.recommendation = QString::fromUtf8(c.recommendation);
        result.overallScore += d.score * d.weight / weights;
        if (d.recommendation)
            result.topRecommendations.append(*d.recommendation);
        result.dimensions.append(d);
    }
    std::sort(result.topRecommendations.begin(), result.topRecommendations.end());
    result.analyzedAt = QDateTime::currentDateTime();
    return result;
}

// Emits nothing itself, so that a batch ends in a single signal from the caller. The selection is
// a copy, not a reference into the list.
void AIScoreStore::add(const AIScoreResult& result)
{
    m_results.prepend(result);
    m_selected = result;
}

void AIScoreStore::scoreClip(const QString& clipName, const std::optional<PerceptionGraph>& graph,
                             const std::optional<Clip>& clip)
{
    m_isScoring = true;
    m_progress = 1.0;
    if (graph) {
        add(score(clipName, *graph, clip));
        m_status.clear();
    } else {
        // Earlier results and the selection stay as they were; only the message changes.
        m_status = noGraphMessage();
    }
    m_isScoring = false;
    Q_EMIT changed();
}

void AIScoreStore::scoreAllClips(const QList<Clip>& clips, const std::optional<PerceptionGraph>& graph)
{
    // An empty list returns before the message is touched, and without a signal.
    if (clips.isEmpty())
        return;
    m_isScoring = true;
    m_progress = 1.0;
    if (graph) {
        // Each result is prepended, so clips A then B leave B first in the list and selected.
        for (const Clip& clip : clips)
            add(score(clip.name, *graph, clip));
        m_status.clear();
    } else {
        m_status = noGraphMessage();
    }
    m_isScoring = false;
    Q_EMIT changed();
}

void AIScoreStore::selectResult(const QString& id)
{
    for (const AIScoreResult& result : m_results) {
        if (result.id == id) {
            // Choosing the result already shown emits no signal.
            if (m_selected && m_selected->id == id)
                return;
            m_selected = result;
            Q_EMIT changed();
            return;
        }
    }
}

} // namespace oryn
