#pragma once

#include "Core/Models/Video/RollingShutterConfig.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QObject>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The rolling-shutter panel's measurement: the skew score of the clip's pictures
/// (see `RollingShutterAnalysis`), its grade and the amount it suggests.
///
/// The measurement runs on a worker of the job registry and samples only the part
/// of the file the clip shows; progress and the result come back on the GUI
/// thread, where the store lives. A clip whose pictures cannot be read gets no
/// score: `failureMessage()` says so. A newer run or `cancel()` drops a running one.
class RollingShutterStore : public QObject {
    Q_OBJECT
public:
    explicit RollingShutterStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~RollingShutterStore() override;

    /// The correction being edited; starts at the defaults.
    const RollingShutterConfig& config() const { return m_config; }
    void setConfig(const RollingShutterConfig& config);
    /// "Apply Suggested Correction": the suggested amount becomes the preset amount.
    void applySuggestion();

    bool isAnalyzing() const { return m_isAnalyzing; }
    double analysisProgress() const { return m_progress; }
    const std::optional<QString>& analysisResult() const { return m_result; }
    const std::optional<RollingShutterAmount>& suggestedAmount() const { return m_suggested; }
    const std::optional<double>& score() const { return m_score; }
    const std::optional<QString>& failureMessage() const { return m_failure; }

    /// Measures `source`; nothing happens without one.
    void analyzeClip(const std::optional<ClipAnalysisSource>& source);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<double, QString>>> m_slot;
    RollingShutterConfig m_config;
    bool m_isAnalyzing = false;
    double m_progress = 0;
    std::optional<QString> m_result;
    std::optional<RollingShutterAmount> m_suggested;
    std::optional<double> m_score;
    std::optional<QString> m_failure;
};

} // namespace oryn
