#pragma once

#include "Core/Models/Export/CompressionReport.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The compression analyzer panel's state: the last report and the artifact filter.
///
/// An analysis reads the selected clip's packets and samples its pictures (see
/// `CompressionAnalysis`) on a worker of the job registry; progress and the report
/// come back on the GUI thread. Without a clip the report is the placeholder; a
/// clip whose video cannot be read gets no report but `failureMessage()`. A newer
/// run or `cancel()` drops a running one.
class VideoCompressionStore : public QObject {
    Q_OBJECT
public:
    explicit VideoCompressionStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~VideoCompressionStore() override;

    bool isAnalyzing() const { return m_isAnalyzing; }
    double progress() const { return m_progress; }
    const std::optional<CompressionReport>& report() const { return m_report; }
    const std::optional<QString>& failureMessage() const { return m_failure; }
    const QString& selectedArtifactType() const { return m_filter; }
    void setSelectedArtifactType(const QString& filter);
    /// "All" then every artifact kind's label.
    static QStringList artifactFilters();
    /// The report's zones that pass the filter, in report order.
    QList<ArtifactZone> filteredZones() const;

    void analyze(const std::optional<ClipAnalysisSource>& source);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<CompressionReport, QString>>> m_slot;
    bool m_isAnalyzing = false;
    double m_progress = 0;
    std::optional<CompressionReport> m_report;
    std::optional<QString> m_failure;
    QString m_filter = QStringLiteral("All");
};

} // namespace oryn
