#pragma once

#include "AI/Director/RetentionRiskWithFix.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

struct ChannelStyleProfile;
struct PerceptionGraph;

/// Turns the channel learner's drop-off risks of a cut into repair proposals: one
/// fix per risk, by its kind, with the AI edits that would carry it out and the sum
/// of the expected retention gains. Rule-based and deterministic; it never edits
/// the timeline nor runs the edits. Used on the main thread.
class PredictiveRetentionOptimizer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::RetentionRiskWithFix> risks READ risks NOTIFY risksChanged)
    Q_PROPERTY(qint64 fixesApplied READ fixesApplied NOTIFY fixesAppliedChanged)
    Q_PROPERTY(double projectedRetentionLift READ projectedRetentionLift NOTIFY projectedRetentionLiftChanged)
    Q_PROPERTY(bool isOptimizing READ isOptimizing NOTIFY isOptimizingChanged)

public:
    explicit PredictiveRetentionOptimizer(QObject* parent = nullptr);
    ~PredictiveRetentionOptimizer() override;

    static PredictiveRetentionOptimizer& shared();

    const QList<RetentionRiskWithFix>& risks() const { return m_risks; }
    qint64 fixesApplied() const { return m_fixesApplied; }
    /// The plain sum of the current fixes' lifts; it can exceed 1 with many risks.
    double projectedRetentionLift() const { return m_projectedRetentionLift; }
    bool isOptimizing() const { return m_isOptimizing; }

    /// Replaces the risks and the projected lift with those of `graph`. A frame rate
    /// below 1 (or not a number) counts as 1; the style goes to the learner unchanged.
    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const PredictiveRetentionOptimizer& other);
    void analyzeAndProposeFixes(const PerceptionGraph& graph, double fps,
                                const std::optional<ChannelStyleProfile>& style);

    /// The repair of one risk at a safe frame rate.
    static RetentionFix fixFor(const RetentionRisk& risk, double fps);

Q_SIGNALS:
    void risksChanged();
    void fixesAppliedChanged();
    void projectedRetentionLiftChanged();
    void isOptimizingChanged();

private:
    QList<RetentionRiskWithFix> m_risks;
    qint64 m_fixesApplied = 0;
    double m_projectedRetentionLift = 0;
    bool m_isOptimizing = false;
};

} // namespace oryn
