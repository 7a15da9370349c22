#pragma once

#include "AI/Director/NarrativeFlowIssue.h"
#include "AI/Director/NarrativeGap.h"
#include "AI/Director/NarrativeSegment.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

struct ChannelStyleProfile;
struct PerceptionGraph;

/// Reads the story of the cut from its perception graph: a beat per shot, the beats
/// that are missing, problems of flow and a narrative score from 0 to 1. Rule-based
/// and deterministic; it never edits the timeline. Used on the main thread; a run
/// replaces its results wholesale, and a failed run keeps the previous ones.
class NarrativeIntelligenceEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::NarrativeSegment> segments READ segments NOTIFY segmentsChanged)
    Q_PROPERTY(QList<oryn::NarrativeGap> gaps READ gaps NOTIFY gapsChanged)
    Q_PROPERTY(QList<oryn::NarrativeFlowIssue> flowIssues READ flowIssues NOTIFY flowIssuesChanged)
    Q_PROPERTY(double narrativeScore READ narrativeScore NOTIFY narrativeScoreChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    explicit NarrativeIntelligenceEngine(QObject* parent = nullptr);
    ~NarrativeIntelligenceEngine() override;

    static NarrativeIntelligenceEngine& shared();

    const QList<NarrativeSegment>& segments() const { return m_segments; }
    const QList<NarrativeGap>& gaps() const { return m_gaps; }
    const QList<NarrativeFlowIssue>& flowIssues() const { return m_flowIssues; }
    double narrativeScore() const { return m_narrativeScore; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// Empty when the last run succeeded.
    const QString& lastError() const { return m_lastError; }

    /// Classifies every shot of `graph`. `fps` only converts the key beats' lengths to
    /// seconds: at 0 or below (or not a number) no beat is reported as too brief.
    /// `style` is accepted and not consulted.
    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const NarrativeIntelligenceEngine& other);
    void analyzeNarrative(const PerceptionGraph& graph, double fps, const std::optional<ChannelStyleProfile>& style);
    /// Without a style profile, as the hub runs it.
    void analyzeNarrative(const PerceptionGraph& graph, double fps);

Q_SIGNALS:
    void segmentsChanged();
    void gapsChanged();
    void flowIssuesChanged();
    void narrativeScoreChanged();
    void isAnalyzingChanged();
    void lastErrorChanged();

private:
    void setLastError(const QString& error);
    void setIsAnalyzing(bool analyzing);

    QList<NarrativeSegment> m_segments;
    QList<NarrativeGap> m_gaps;
    QList<NarrativeFlowIssue> m_flowIssues;
    double m_narrativeScore = 0;
    bool m_isAnalyzing = false;
    QString m_lastError;
};

} // namespace oryn
