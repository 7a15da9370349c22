#pragma once

#include "AI/Director/GhostPersona.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace oryn {

struct ChannelStyleProfile;
struct PerceptionGraph;

/// Five simulated viewers watch the cut before a real audience does. The engine
/// samples the perception graph's shots once per second of running time, keeps an
/// attention value per ghost, predicts where each ghost gives up and condenses the
/// ghosts into a retention curve. Rule-based and deterministic; it never edits the
/// timeline. Used on the main thread; a run replaces its results wholesale.
class AudienceGhostCursorEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(oryn::AudienceGhostCursorEngine::GhostStates ghostStates READ ghostStates NOTIFY ghostStatesChanged)
    Q_PROPERTY(oryn::AudienceGhostCursorEngine::GhostAttention currentFrameGhosts READ currentFrameGhosts NOTIFY
                   currentFrameGhostsChanged)
    Q_PROPERTY(QList<oryn::AudienceGhostCursorEngine::GhostDropOff> dropOffPredictions READ dropOffPredictions NOTIFY
                   dropOffPredictionsChanged)
    Q_PROPERTY(QList<oryn::AudienceGhostCursorEngine::RetentionPoint> retentionCurve READ retentionCurve NOTIFY
                   retentionCurveChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    /// One sample of one ghost; watching exactly when attention is above 0.15.
    struct GhostFrameState {
        qint64 frame = 0;
        double attention = 0;
        bool isWatching = false;
        bool operator==(const GhostFrameState&) const = default;
    };

    /// The first sample at which one ghost stopped watching.
    struct GhostDropOff {
        QUuid id;
        GhostPersona persona;
        qint64 predictedDropFrame = 0;
        /// "m:ss".
        QString dropTimecode;
        QString reason;
        /// The drop frame as a percentage (0 to 100) of the simulated length.
        double percentageOfVideo = 0;
        bool operator==(const GhostDropOff&) const = default;
    };

    /// One point of the audience curve: the share of the five ghosts watching (0 to 1,
    /// in steps of 0.2).
    struct RetentionPoint {
        qint64 frame = 0;
        double retainedPct = 0;
        bool operator==(const RetentionPoint&) const = default;
    };

    /// Samples by persona id, in frame order.
    using GhostStates = QHash<QString, QList<GhostFrameState>>;
    using GhostAttention = QHash<GhostPersona, double>;

    /// Most samples one ghost may take in a run; a longer cut is refused with an error.
    static constexpr qint64 kMaxSamplesPerGhost = 1'000'000;

    explicit AudienceGhostCursorEngine(QObject* parent = nullptr);
    ~AudienceGhostCursorEngine() override;

    static AudienceGhostCursorEngine& shared();

    const GhostStates& ghostStates() const { return m_ghostStates; }
    /// Attention per ghost at the playhead; no run writes it, so it stays empty.
    const GhostAttention& currentFrameGhosts() const { return m_currentFrameGhosts; }
    /// Ordered by drop frame; equal frames keep the persona order.
    const QList<GhostDropOff>& dropOffPredictions() const { return m_dropOffPredictions; }
    const QList<RetentionPoint>& retentionCurve() const { return m_retentionCurve; }
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    /// Empty after a run that published; the reason when a run refused the graph.
    const QString& lastError() const { return m_lastError; }

    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const AudienceGhostCursorEngine& other);
    /// Simulates the ghosts over `graph` at `fps` (below 1, or not a finite number,
    /// counts as 1). A graph without shots changes nothing. `style` has no effect.
    void computeGhostCursors(const PerceptionGraph& graph, double fps, const std::optional<ChannelStyleProfile>& style);
    /// Without a style profile, as the hub runs it.
    void computeGhostCursors(const PerceptionGraph& graph, double fps);

Q_SIGNALS:
    void ghostStatesChanged();
    void currentFrameGhostsChanged();
    void dropOffPredictionsChanged();
    void retentionCurveChanged();
    void isEnabledChanged();
    void lastErrorChanged();

private:
    void setLastError(const QString& error);

    GhostStates m_ghostStates;
    GhostAttention m_currentFrameGhosts;
    QList<GhostDropOff> m_dropOffPredictions;
    QList<RetentionPoint> m_retentionCurve;
    bool m_isEnabled = true;
    QString m_lastError;
};

} // namespace oryn
