#pragma once

#include "AI/Director/EmotionalArcTarget.h"
#include "AI/Director/EmotionalReading.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

namespace oryn {

struct PerceptionGraph;
struct PerceptionShot;

/// Compares how the cut's feeling develops with a target arc: six intensities per
/// shot, averaged over each stretch of the arc; every channel more than 0.15 off
/// its target is reported, and the larger misses get a proposed fix. Rule-based
/// and deterministic; it never edits the timeline. Used on the main thread.
class EmotionalArcComposer : public QObject {
    Q_OBJECT
    Q_PROPERTY(oryn::EmotionalArcTarget targetArc READ targetArc CONSTANT)
    Q_PROPERTY(QList<oryn::EmotionalReading> currentReadings READ currentReadings NOTIFY currentReadingsChanged)
    Q_PROPERTY(
        QList<oryn::EmotionalArcComposer::EmotionalDeviation> deviations READ deviations NOTIFY deviationsChanged)
    Q_PROPERTY(
        QList<oryn::EmotionalArcComposer::EmotionalSuggestion> suggestions READ suggestions NOTIFY suggestionsChanged)

public:
    enum class SuggestionAction {
        addCut,
        slowDown,
        addBRoll,
        addMusic,
        removeSilence,
        addTransition,
        colorShift,
        resequence
    };

    /// A channel of one stretch of the arc that strays from its target.
    struct EmotionalDeviation {
        QUuid id;
        QString segment;
        EmotionalChannel channel = EmotionalChannel::curiosity;
        double targetIntensity = 0;
        double actualIntensity = 0;
        /// Actual minus target: negative below the target.
        double deviation = 0;
        /// Twice the size of the miss, at most 1.
        double severity = 0;
        qint64 startFrame = 0;
        qint64 endFrame = 0;
        bool operator==(const EmotionalDeviation&) const = default;
    };

    /// A proposed fix for a stretch; nothing applies it here.
    struct EmotionalSuggestion {
        QUuid id;
        EmotionalChannel channel = EmotionalChannel::curiosity;
        SuggestionAction action = SuggestionAction::addCut;
        QString description;
        QString targetSegment;
        qint64 startFrame = 0;
        qint64 endFrame = 0;
        /// 1 is the most urgent, then 2 and 3.
        int priority = 3;
        bool operator==(const EmotionalSuggestion&) const = default;
    };

    explicit EmotionalArcComposer(QObject* parent = nullptr);
    ~EmotionalArcComposer() override;

    static EmotionalArcComposer& shared();

    const EmotionalArcTarget& targetArc() const { return m_targetArc; }
    const QList<EmotionalReading>& currentReadings() const { return m_currentReadings; }
    /// Most severe first; equal ones in stretch order, then channel order.
    const QList<EmotionalDeviation>& deviations() const { return m_deviations; }
    /// Most urgent first; equal ones in stretch order, then channel order.
    const QList<EmotionalSuggestion>& suggestions() const { return m_suggestions; }

    /// Reads every shot of `graph` and measures it against the target arc. A frame
    /// rate below 1 (or not a number) counts as 1. A graph without shots changes nothing.
    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const EmotionalArcComposer& other);
    void analyzeAgainstTarget(const PerceptionGraph& graph, double fps);

    /// The reading of one shot of a cut `totalFrames` long (below 1 counts as 1).
    static EmotionalReading deriveEmotionalReading(const PerceptionShot& shot, qint64 totalFrames, double fps);

Q_SIGNALS:
    void currentReadingsChanged();
    void deviationsChanged();
    void suggestionsChanged();

private:
    EmotionalArcTarget m_targetArc;
    QList<EmotionalReading> m_currentReadings;
    QList<EmotionalDeviation> m_deviations;
    QList<EmotionalSuggestion> m_suggestions;
};

template <>
struct EnumTraits<EmotionalArcComposer::SuggestionAction> {
    using A = EmotionalArcComposer::SuggestionAction;
    static constexpr std::array<EnumCase<A>, 8> cases{{
        {A::addCut, "Add Cut"},
        {A::slowDown, "Slow Down"},
        {A::addBRoll, "Add B-Roll"},
        {A::addMusic, "Add Music"},
        {A::removeSilence, "Remove Silence"},
        {A::addTransition, "Add Transition"},
        {A::colorShift, "Color Shift"},
        {A::resequence, "Resequence"},
    }};
};

} // namespace oryn
