#pragma once

#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>

/// The learning dataset beside the active project's project file: one sample per
/// pipeline run that had teacher outputs.
namespace oryn::LocalVisionLearningStore {

/// "vision_learning_dataset.json" beside the active project's project file.
std::expected<QString, FileError> datasetPath();
/// The dataset on disk, or the empty one. Never fails.
LocalVisionLearningDataset loadDataset();
/// Appends one sample, keeps the newest `maxCount` and returns how many are stored.
/// Holds a lock file for the read-modify-write, so two processes lose nothing.
std::expected<qint64, FileError> appendSampleAndReturnCount(const LocalVisionLearningSample& sample, qint64 maxCount);
/// Whether automatic training is due after an append that left `count` samples.
bool autoTrainingDue(const LocalVisionRuntimeConfig& config, qint64 count);

} // namespace oryn::LocalVisionLearningStore
