#pragma once

#include "AI/Director/EnergyAllocation.h"
#include "AI/Director/EnergyComplianceReport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct Timeline;

/// Checks whether the cut spends its energy where the budget says: six dimensions
/// measured per allocation from the shots that start in it, scored against their
/// targets, with hotspots and corrections. Rule-based and deterministic; it never
/// edits the timeline. Used on the main thread; a failed run keeps the last report.
class EnergyBudgetSystem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::EnergyAllocation> allocations READ allocations CONSTANT)
    Q_PROPERTY(std::optional<oryn::EnergyComplianceReport> complianceReport READ complianceReport NOTIFY
                   complianceReportChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    explicit EnergyBudgetSystem(QObject* parent = nullptr);
    ~EnergyBudgetSystem() override;

    static EnergyBudgetSystem& shared();

    /// hook, setup, development, build, peak, resolution.
    static QList<EnergyAllocation> defaultAllocations();

    const QList<EnergyAllocation>& allocations() const { return m_allocations; }
    const std::optional<EnergyComplianceReport>& complianceReport() const { return m_complianceReport; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// Empty when the last run succeeded.
    const QString& lastError() const { return m_lastError; }

    /// Measures the shots of `graph` against the budget; a frame rate below 1 (or not
    /// a number) counts as 1. Text density is the share of each allocation's frames
    /// under title clips and caption entries of `timeline`; without a timeline it is
    /// left out of the report, the intensity and the suggestions.
    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const EnergyBudgetSystem& other);
    void analyzeCompliance(const PerceptionGraph& graph, double fps, const Timeline* timeline = nullptr);

Q_SIGNALS:
    void complianceReportChanged();
    void isAnalyzingChanged();
    void lastErrorChanged();

private:
    void setLastError(const QString& error);
    void setIsAnalyzing(bool analyzing);

    QList<EnergyAllocation> m_allocations;
    std::optional<EnergyComplianceReport> m_complianceReport;
    bool m_isAnalyzing = false;
    QString m_lastError;
};

} // namespace oryn
