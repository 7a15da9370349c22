#pragma once

#include "AI/Learning/RetentionRisk.h"
#include "Core/Engine/Timeline/ClipQualityReport.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class InHouseWorkflowRouter;
class JobContext;
template <class T>
class JobSlot;

/// What one quality scan found: a report per measured clip, and how many clips
/// had media that could not be read.
struct InHouseQualityScanOutcome {
    QMap<QString, ClipQualityReport> reports;
    qint64 unreadable = 0;
    bool cancelled = false;
};

/// The in-house workflow's two background analyses of one window.
///
/// The quality scan measures the storyline's media clips one after another in one
/// job on the session's job registry, shows its progress in the analysis strip
/// and the banner, and merges its reports into the store once, when every clip is
/// done; a cancel (the strip's Stop, or a newer scan) merges nothing. The
/// retention-risk analysis reads the perception graph off the GUI thread and
/// marks the first five risks as one undo step.
///
/// Main thread only; the work captures values, never this object.
class InHouseAnalysisRuns : public QObject {
    Q_OBJECT
public:
    /// Measures one file: the report, none for media that cannot be read.
    using QualityMeasure = std::function<std::optional<ClipQualityReport>(const QString& clipID, const QString& path,
                                                                          const JobContext& job)>;

    static constexpr qsizetype kMaxRetentionMarkers = 5;

    explicit InHouseAnalysisRuns(InHouseWorkflowRouter& router);
    ~InHouseAnalysisRuns() override;

    static InHouseAnalysisRuns& of(InHouseWorkflowRouter& router);

    void startQualityScan();
    void startRetentionRisks();
    /// Stops a running quality scan; nothing it measured is kept.
    void cancelQualityScan();
    bool isScanning() const { return m_scanning; }

    /// Replaces the file measure (the clip quality analyzer by default), for tests.
    void setQualityMeasure(QualityMeasure measure) { m_measure = std::move(measure); }

    /// A report's score: the mean of exposure (1 when normal, else 0.45), sharpness and stability.
    static double qualityScore(const ClipQualityReport& report);
    /// "Pacing slows significantly" and the other reasons' labels.
    static QString riskLabel(RetentionRiskReason reason);

Q_SIGNALS:
    /// A quality scan ended (finished, cancelled or replaced).
    void qualityScanEnded();
    void retentionRisksEnded();

private:
    void finishQualityScan(const InHouseQualityScanOutcome& outcome);
    void finishRetentionRisks(const QList<RetentionRisk>& risks, double fps);

    InHouseWorkflowRouter& m_router;
    QualityMeasure m_measure;
    std::unique_ptr<JobSlot<InHouseQualityScanOutcome>> m_scan;
    std::unique_ptr<JobSlot<QList<RetentionRisk>>> m_risks;
    bool m_scanning = false;
    qint64 m_scanClips = 0;
};

} // namespace oryn
