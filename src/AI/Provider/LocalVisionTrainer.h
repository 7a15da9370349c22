#pragma once

#include "Core/Models/LocalVision/LocalAIDraftSnapshot.h"
#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"
#include "Platform/Foundation/FileError.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace oryn {

/// One training example: an analysis, the ranking to agree with and the timeline to match.
struct TrainingSampleRecord {
    LocalAnalysisSnapshot analysis;
    QList<LocalVisionTeacherRankingItem> teacherRankings;
    QList<LocalAnalysisTimelineClip> humanOutcomeTimeline;
    qint64 topK = 1;
};

/// The weighted total, the mean top-K agreement and the mean human outcome of one
/// configuration over the records.
struct LocalVisionScoreBreakdown {
    double total = 0;
    double teacherAlignment = 0;
    double humanOutcome = 0;
    bool operator==(const LocalVisionScoreBreakdown&) const = default;
};

/// The configuration a grid search chose.
struct LocalVisionTrainingResult {
    LocalVisionModelConfig bestModel;
    double bestScore = 0;
    qint64 evaluatedModelCount = 0;
    double teacherAlignmentScore = 0;
    double humanOutcomeScore = 0;
};

/// Progress, cancel and parallelism of one training run.
struct LocalVisionTrainingControl {
    std::function<void(double fraction)> progress;
    const std::atomic<bool>* cancel = nullptr;
    /// Runs of candidates scored at once; 1 scores on the calling thread alone.
    int parallelRuns = 0;
    /// The time written into the candidates; the current time when invalid.
    QDateTime now;
};

/// Fits the in-house model by an exhaustive search in two stages: a grid of 10,935
/// scalings of the default weights (and the defaults themselves), then the 1,215
/// weightings in which some signals count against an item, around the grid's
/// choice. 12,151 configurations in all.
namespace LocalVisionTrainer {

inline constexpr qint64 kSignedCandidateCount = 15 * 81;
inline constexpr qint64 kEvaluatedModelCount = 10936 + kSignedCandidateCount;

std::expected<QList<TrainingSampleRecord>, FileError>
loadTrainingRecords(const QString& datasetPath, const LocalVisionRuntimeConfig& runtimeConfig);
/// The same records read from bytes already in memory.
std::expected<QList<TrainingSampleRecord>, FileError>
trainingRecordsFrom(const QByteArray& bytes, const QString& datasetPath, const LocalVisionRuntimeConfig& runtimeConfig);

LocalVisionTrainingResult train(const QList<TrainingSampleRecord>& records, double teacherWeight, double humanWeight);
/// As `train`; none when cancelled.
std::optional<LocalVisionTrainingResult> train(const QList<TrainingSampleRecord>& records, double teacherWeight,
                                               double humanWeight, const LocalVisionTrainingControl& control);

/// The score of one configuration, through the in-house ranking itself.
LocalVisionScoreBreakdown scoreBreakdown(const LocalVisionModelConfig& model,
                                         const QList<TrainingSampleRecord>& records, double teacherWeight,
                                         double humanWeight);
QList<LocalAIDraftClip> proposalFromRankings(const QList<LocalVisionTeacherRankingItem>& rankings,
                                             const LocalAnalysisSnapshot& analysis,
                                             const LocalVisionModelConfig& model);

/// The candidate configurations in search order (the baseline not included).
QList<LocalVisionModelConfig> candidateGrid(const std::optional<QString>& trainedAt);
/// The second stage's candidates: `chosen` with each mix of signs on its four
/// visual weights except all positive, over the grid's scalings, each weighting
/// scaled to a total magnitude of 1.
QList<LocalVisionModelConfig> signedCandidates(const LocalVisionModelConfig& chosen,
                                               const std::optional<QString>& trainedAt);

/// Trains on the active project's learning dataset and saves the best model.
std::expected<LocalVisionTrainingResult, FileError> trainFromLearningDatasetAndPersist();

} // namespace LocalVisionTrainer

} // namespace oryn
