#pragma once

#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"

#include <QString>

#include <expected>

namespace oryn {

/// What one teacher run produced.
struct LocalOSSTeacherInferenceResult {
    LocalVisionTeacherRunMetadata metadata;
    LocalVisionTeacherOutputs outputs;
};

/// The teacher's refusal to run: its model file is missing.
struct LocalOSSTeacherError {
    QString domain;
    int code = 0;
    QString description;
};

/// The local teacher: a fixed weighting of the analysis signals that proposes a
/// ranking and, by milestone, trims and a full draft. Its model file is only tested
/// for existence, never opened.
namespace LocalOSSTeacherVision {

std::expected<LocalOSSTeacherInferenceResult, LocalOSSTeacherError>
infer(const LocalAnalysisSnapshot& analysis, const LocalVisionModelConfig& modelConfig,
      const LocalVisionRuntimeConfig& runtimeConfig);

/// A leading "~" replaced by the home folder.
QString expandedPath(const QString& path);

} // namespace LocalOSSTeacherVision

} // namespace oryn
