#pragma once

#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/Audio/LoudnessReport.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace oryn {

struct MediaAsset;

/// The normaliser's state: the chosen target and the rows of the last analysis.
///
/// Lives on the GUI thread. `analyze` measures every asset's file as bounded media
/// jobs (never on the GUI thread); each row appears as its file finishes, and the
/// rows are sorted by name when all are in. A new analysis or `cancel` drops the
/// measurements still running, and destroying the store cancels them without waiting.
/// Rows keep the target of the analysis that made them.
class AudioNormalizerStore : public QObject {
    Q_OBJECT
public:
    explicit AudioNormalizerStore(QObject* parent = nullptr);
    ~AudioNormalizerStore() override;

    const QList<ClipLoudnessResult>& results() const { return m_results; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    bool isApplying() const { return m_isApplying; }
    /// Files measured of the current analysis, 0…1.
    double progress() const;

    LoudnessTarget target() const { return m_target; }
    void setTarget(LoudnessTarget target);
    double customTargetLUFS() const { return m_customTargetLUFS; }
    void setCustomTargetLUFS(double lufs);
    double truePeakLimit() const { return m_truePeakLimit; }
    void setTruePeakLimit(double dbtp);
    NormalizeMode normalizeMode() const { return m_normalizeMode; }
    void setNormalizeMode(NormalizeMode mode);

    double effectiveTarget() const;
    QList<ClipLoudnessResult> selectedResults() const;
    /// Ticks or unticks a row; a row without a gain to apply (not measured, silent)
    /// cannot be ticked.
    void setSelected(const QString& rowId, bool selected);

    void analyze(const QList<MediaAsset>& assets);
    void cancel();
    /// Hands the ticked rows to `onApply` (once, possibly with none).
    void applyNormalization(const std::function<void(const QList<ClipLoudnessResult>&)>& onApply);

Q_SIGNALS:
    void changed();

private:
    void finishOne(const MediaAsset& asset, const LoudnessReport& report, const NormalizationSettings& settings);

    JobSlot<LoudnessReport> m_jobs{JobRegistry::media()};
    int m_total = 0;
    int m_finished = 0;

    QList<ClipLoudnessResult> m_results;
    bool m_isAnalyzing = false;
    bool m_isApplying = false;
    LoudnessTarget m_target = LoudnessTarget::youtube;
    double m_customTargetLUFS = -16.0;
    double m_truePeakLimit = -1.0;
    NormalizeMode m_normalizeMode = NormalizeMode::integrated;
};

} // namespace oryn
