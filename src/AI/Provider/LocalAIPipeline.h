#pragma once

#include "Core/Models/LocalVision/LocalAIDraftSnapshot.h"
#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"
#include "Platform/Foundation/FileError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace oryn {

class ImportedMediaItem;
struct LocalOSSTeacherInferenceResult;

/// How many frames the signals sample, at what size, into what signature grid.
struct VisualAnalysisTuning {
    QList<double> framePositions;
    QSize largestDecodedFrame;
    int signatureSide = 0;

    static VisualAnalysisTuning forMode(AppPerformanceMode mode);
};

/// One clip of the current timeline as handed to the driver.
struct LocalAnalysisTimelineClipInput {
    QUuid id;
    QString mediaFileURL;
    QString mediaName;
    double sourceStart = 0;
    double sourceEnd = 0;
    QString laneID;
};

/// The policy guard's refusal of a provider that is not local.
struct LocalVisionPolicyError {
    /// The offending value, trimmed and lower-cased.
    QString provider;
    QString description() const;
};

/// A run stopped by its caller.
struct LocalAIPipelineCancelled {
    QString description() const { return QStringLiteral("Cancelled"); }
};

/// Why a driver run failed: the policy guard, the file system, or a cancel.
struct LocalAIPipelineError {
    std::variant<LocalVisionPolicyError, FileError, LocalAIPipelineCancelled> error;
    QString description() const;
};

/// What a driver run wrote and decided.
struct LocalAIPipelineResult {
    QString analysisURL;
    QString aiDraftURL;
    QString generatedAtISO8601;
    QString engineID;
    QString engineVersion;
    QString sourcePolicy;
    QString runtimeMode;
    QString activeMilestone;
    LocalVisionTakeoverStatus takeoverStatus;
};

/// Progress (0 to 1) and cancel for a driver run on a worker.
struct LocalAIPipelineRunControl {
    std::function<void(double fraction)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

/// One scored media item.
struct DraftCandidate {
    LocalAnalysisMediaItem media;
    double score = 0;
    double suggestedDuration = 0;
};

/// One entry of the in-house ranking.
struct LocalVisionDraftRanking {
    QString mediaFileURL;
    QString mediaName;
    double score = 0;
};

/// The local vision pipeline: measured signals, the in-house draft, the teacher blend
/// and the driver that writes "analysis.json" and "ai_draft.json". Everything is
/// synchronous on the caller's thread and touches no GUI object, so callers run it
/// on a worker.
namespace LocalAIPipeline {

// ---- files ----------------------------------------------------------------

/// The given folder, else the folder of the active project's project file.
std::expected<QString, FileError> resolvedOutputDirectoryURL(const std::optional<QString>& folder);
/// The path of `fileName` beside the active project's project file.
std::expected<QString, FileError> projectStateFile(const QString& fileName);

std::expected<void, FileError> save(const LocalAnalysisSnapshot& record, const QString& path);
std::expected<void, FileError> save(const LocalAIDraftSnapshot& record, const QString& path);
std::expected<void, FileError> save(const LocalVisionModelConfig& record, const QString& path);
/// Writes "vision_model.json" beside the active project's project file.
std::expected<void, FileError> saveModelConfig(const LocalVisionModelConfig& config);
/// The active project's model configuration, or the built-in default. Never fails.
LocalVisionModelConfig loadModelConfig();

// ---- signals --------------------------------------------------------------

/// The sampling times of a file of `durationSeconds` (non-finite read as 0).
QList<double> framePositions(double durationSeconds, const VisualAnalysisTuning& tuning);
/// The signatures of the frames that could be decoded, in position order.
QList<QByteArray> frameSignatures(const QString& filePath, double durationSeconds, const VisualAnalysisTuning& tuning);
LocalVisualSignals visualSignals(const QList<QByteArray>& signatures, qint64 width, qint64 height, double frameRate);
LocalAudioEnergyProfile audioEnergyProfile(const QList<float>& samples);
LocalAnalysisMediaItem analyseMediaItem(const ImportedMediaItem& item, const VisualAnalysisTuning& tuning);
/// Every item analysed, in parallel on the media pool, in input order; none when
/// cancelled part way.
std::optional<QList<LocalAnalysisMediaItem>> analyseMediaItems(const QList<ImportedMediaItem>& items,
                                                               const VisualAnalysisTuning& tuning,
                                                               const LocalAIPipelineRunControl& control = {});

// ---- scoring and pacing ---------------------------------------------------

QList<DraftCandidate> rankedDraftCandidates(const LocalAnalysisSnapshot& analysis,
                                            const LocalVisionModelConfig& config);
QList<LocalVisionDraftRanking> rankMediaForDraft(const LocalAnalysisSnapshot& analysis,
                                                 const LocalVisionModelConfig& config);
/// The in-house draft with the active project's model configuration.
LocalAIDraftSnapshot draft(const LocalAnalysisSnapshot& analysis);
/// The in-house draft with a given configuration, built at `now`.
LocalAIDraftSnapshot draftWithConfig(const LocalAnalysisSnapshot& analysis, const LocalVisionModelConfig& config,
                                     const QDateTime& now);
QList<LocalPacingSuggestion> buildPacingSuggestions(const LocalAnalysisSnapshot& analysis,
                                                    const QList<LocalAIDraftClip>& draftTimeline,
                                                    const LocalVisionModelConfig& config);
/// "%.2f" in the C locale.
QString twoDecimals(double value);

// ---- blend and driver -----------------------------------------------------

enum class PrimaryEngine { inHouse, teacher };

LocalAIDraftSnapshot draftWithProviderContext(const LocalAIDraftSnapshot& inHouseDraft,
                                              const LocalVisionRuntimeConfig& runtimeConfig,
                                              PrimaryEngine providerUsedPrimary,
                                              const LocalOSSTeacherInferenceResult* teacherResult);

/// "local_runtime_only", unless ORYN_VISION_PROVIDER names a provider that is not local.
std::expected<QString, LocalVisionPolicyError> resolveSourcePolicy();

std::expected<LocalAIPipelineResult, LocalAIPipelineError> generateArtifacts(
    const QList<ImportedMediaItem>& mediaItems, const QList<LocalAnalysisTimelineClipInput>& timelineClips,
    const LocalProjectSetupSummary& projectSetup, const std::optional<QString>& outputDirectoryURL,
    AppPerformanceMode performanceMode, const QDateTime& generatedAt, const LocalAIPipelineRunControl& control = {});

} // namespace LocalAIPipeline

} // namespace oryn
