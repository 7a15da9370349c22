#pragma once

#include "Core/Models/Generative/AudioGenerationRequest.h"
#include "Core/Models/Generative/GenerativeStatus.h"

#include <QDateTime>

namespace oryn {

/// One row of the studio's audio list; looked up by `id`, never by value.
///
/// `durationSeconds` is the requested length, kept as the row's summary. A
/// completed row has fetched its file into the project: `assetID`, `localPath`
/// and `probedDurationSeconds` (the file's real length) say what was imported,
/// and the remote `outputURL` is kept for reference only.
struct AudioGenerationResult {
    QString id;
    AudioGenerationRequest request;
    GenerativeStatus status = GenerativeStatus::queued;
    std::optional<QUrl> outputURL;
    std::optional<QList<float>> waveformAmplitudes;
    double durationSeconds = 0;
    QDateTime createdAt;
    std::optional<QString> error;
    std::optional<QString> assetID;
    std::optional<QString> localPath;
    std::optional<double> probedDurationSeconds;
};

} // namespace oryn
