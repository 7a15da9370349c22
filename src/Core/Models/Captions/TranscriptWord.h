#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// One recognised word of a timeline's speech, over timeline frames.
struct TranscriptWord {
    QString id;
    QString word;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    float confidence = 0;
    std::optional<QString> suggestedCorrection;
    bool needsReview = false;

    bool operator==(const TranscriptWord&) const = default;
};

size_t qHash(const TranscriptWord& word, size_t seed = 0);

Json toJson(const TranscriptWord& word);
/// Every key except "suggestedCorrection" is required.
JsonStatus fromJson(const Json& j, TranscriptWord& out);

} // namespace oryn
