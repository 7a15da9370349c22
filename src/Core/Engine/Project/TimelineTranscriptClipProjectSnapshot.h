#pragma once

#include "Core/Engine/Project/TranscriptTokenProjectSnapshot.h"

#include <QList>

namespace oryn {

/// The transcript of one clip in `project.json`.
struct TimelineTranscriptClipProjectSnapshot {
    QUuid clipID;
    QString clipName;
    /// ISO-8601 text, carried and never parsed.
    QString generatedAtISO8601;
    QList<TranscriptTokenProjectSnapshot> tokens;

    bool operator==(const TimelineTranscriptClipProjectSnapshot&) const = default;
};

Json toJson(const TimelineTranscriptClipProjectSnapshot& value);
JsonStatus fromJson(const Json& j, TimelineTranscriptClipProjectSnapshot& out);

} // namespace oryn
