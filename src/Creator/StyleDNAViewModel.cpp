/*
 * Compares the current edit's style metrics with the learning targets and supplies the texts,
 * colours and sizes for showing the result. Changes in the learning store or the editor only mark
 * the cached drawing as stale; the next drawing() call recomputes it. The static helpers turn
 * scores and gaps into display values and guard against NaN and out-of-range input.
 */
#include "Creator/StyleDNAViewModel.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"

#include <cmath>

namespace oryn {

StyleDNAViewModel::StyleDNAViewModel(EditorStore* editor, LearningModuleStore& learning, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_learning(learning)
{
    connect(&m_learning, &LearningModuleStore::changed, this, &StyleDNAViewModel::invalidate);
    // Without an editor only the learning store triggers updates.
    if (editor) {
        connect(editor, &EditorStore::projectChanged, this, &StyleDNAViewModel::invalidate);
        connect(editor, &EditorStore::timelineChanged, this, &StyleDNAViewModel::invalidate);
        connect(editor, &EditorStore::selectedTimelineIDChanged, this, &StyleDNAViewModel::invalidate);
    }
}

// The flag is set before the signal, so a listener that calls drawing() at once gets fresh values.
// Several changes in a row cost one computation if nobody reads in between.
void StyleDNAViewModel::invalidate()
{
    m_dirty = true;
    Q_EMIT changed();
}

// The reference points at the cache, so its content changes with the next recomputation.
const StyleDNADrawing& StyleDNAViewModel::drawing() const
{
    if (m_dirty) {
        m_drawing = compute(m_editor.data(), m_learning);
        m_dirty = false;
        ++m_computeCount;
    }
    return m_drawing;
}

// Goes through drawing(), so a stale suggestion is recomputed before it is used. Without a
// suggestion nothing happens.
void StyleDNAViewModel::switchToSuggestion()
{
    if (const auto& suggestion = drawing().suggestion)
        m_learning.setActive(suggestion->key);
}

StyleDNADrawing StyleDNAViewModel::compute(const EditorStore* editor, const LearningModuleStore& learning)
{
    StyleDNADrawing d;
    const std::optional<Timeline> timeline = editor ? editor->currentTimeline() : std::nullopt;
    // With no editor or no timeline, the metrics come from an empty clip list at 30 fps.
    d.current = timeline
        ? StyleDNAMetrics::from(timeline->primaryStoryline + timeline->connectedClips, timeline->frameRate)
        : StyleDNAMetrics::from(ClipList(), 30.0);
    d.target = StyleDNAMetrics::from(learning.resolveThresholds());
    // An override's label takes precedence over the active module's name.
    d.targetLabel = learning.thresholdOverrideLabel().isEmpty() ? learning.activeModule().displayName
                                                                : learning.thresholdOverrideLabel();
    d.score = styleDNAMatchScore(d.current, d.target);
    const auto ranked =
        learning.rankModules(d.current.pacing, d.current.loudness, d.current.bRoll, d.current.colorWarmth);
    if (!ranked.isEmpty()) {
        const auto& best = ranked.constFirst();
        // Only the first ranked module is considered: if it is already active, or scores exactly
        // 0.7 or less, there is no suggestion.
        if (best.module.key != learning.activeModuleKey() && best.matchScore > 0.7)
            d.suggestion =
                StyleDNASuggestion{best.module.key, best.module.displayName, best.module.icon, best.matchScore};
    }
    return d;
}

QString StyleDNAViewModel::scoreText(double score)
{
    const double percent = score * 100;
    // Truncates, so 0.799 reads "79% match" and stays below the green limit in scoreColor(). The
    // clamp keeps the value within what qint64 can hold.
    const qint64 whole = std::isfinite(percent) ? qint64(std::trunc(std::clamp(percent, -1e15, 1e15))) : 0;
    return QString::number(whole) + QStringLiteral("% match");
}

QColor StyleDNAViewModel::scoreColor(double score)
{
    if (score >= 0.8)
        return ZODColor::green();
    if (score >= 0.6)
        return ZODColor::yellow();
    // NaN fails both comparisons above and ends here as well.
    return ZODColor::aiPurple();
}

QString StyleDNAViewModel::gapLabel(double gap)
{
    const double magnitude = std::abs(gap) * 100;
    const qint64 p = std::isfinite(magnitude) ? qint64(std::trunc(std::min(magnitude, 1e15))) : 0;
    if (p < 5)
        return QStringLiteral("Done");
    // `p` is a magnitude, so the sign comes from the gap: 0.126 reads "+12%" and -0.126 reads
    // "-12%".
    return (gap > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(p) + QStringLiteral("%");
}

QColor StyleDNAViewModel::gapColor(double gap)
{
    const double p = std::abs(gap) * 100;
    // The same limit as in gapLabel(), so a finite gap is green exactly when its label is "Done".
    if (p < 5)
        return ZODColor::green();
    if (p < 20)
        return ZODColor::yellow();
    return ZODColor::aiPurple();
}

QString StyleDNAViewModel::shortLabel(StyleDNAMetrics::Dimension dimension)
{
    using D = StyleDNAMetrics::Dimension;
    switch (dimension) {
    case D::pacing: return QStringLiteral("PACE");
    case D::loudness: return QStringLiteral("LOUD");
    case D::bRoll: return QStringLiteral("BROLL");
    case D::colorWarmth: return QStringLiteral("WARM");
    case D::hookStrength: return QStringLiteral("HOOK");
    case D::speechDuck: return QStringLiteral("DUCK");
    }
    // Reached only by a value outside the enum's listed dimensions.
    return {};
}

double StyleDNAViewModel::radarValue(double value)
{
    // Catches NaN along with zero and negative values.
    if (!(value > 0))
        return 0;
    return std::min(value, 1.0);
}

double StyleDNAViewModel::barWidth(double value, double width)
{
    // Tested first because NaN < 1 is false, which would otherwise draw a full bar.
    if (std::isnan(value))
        return 2;
    const double w = value < 1 ? width * value : width;
    // Keeps at least 2 units visible: at width 120, 0.5 gives 60, while 0.01 gives 1.2 and is
    // raised to 2.
    return std::isfinite(w) ? std::max(w, 2.0) : 2.0;
}

} // namespace oryn
