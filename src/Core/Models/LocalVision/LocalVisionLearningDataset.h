#pragma once

#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One pipeline run with teacher outputs: both proposals and the human's timeline.
struct LocalVisionLearningSample {
    QString createdAtISO8601;
    LocalAnalysisSnapshot analysis;
    QList<LocalVisionTeacherRankingItem> inHouseRankings;
    std::optional<LocalVisionTeacherOutputs> teacherOutputs;
    QList<LocalAnalysisTimelineClip> humanOutcomeTimeline;
    double inHouseEditDelta = 0;
    double teacherEditDelta = 0;
};

/// "vision_learning_dataset.json": the samples, oldest first.
struct LocalVisionLearningDataset {
    QString schemaVersion = QStringLiteral("vision-learning-v1");
    QList<LocalVisionLearningSample> samples;
};

/// One example of a training dataset named on the command line: an analysis and
/// the media files a person preferred.
struct LocalVisionTrainingSample {
    LocalAnalysisSnapshot analysis;
    QList<QString> preferredMediaFileURLs;
    std::optional<qint64> topK;
};

/// A training dataset file; read, never written by this system.
struct LocalVisionTrainingDataset {
    QString schemaVersion;
    QList<LocalVisionTrainingSample> samples;
};

Json toJson(const LocalVisionLearningSample& value);
JsonStatus fromJson(const Json& j, LocalVisionLearningSample& out);
Json toJson(const LocalVisionLearningDataset& value);
JsonStatus fromJson(const Json& j, LocalVisionLearningDataset& out);
Json toJson(const LocalVisionTrainingSample& value);
JsonStatus fromJson(const Json& j, LocalVisionTrainingSample& out);
Json toJson(const LocalVisionTrainingDataset& value);
JsonStatus fromJson(const Json& j, LocalVisionTrainingDataset& out);

} // namespace oryn
