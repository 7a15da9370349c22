#pragma once

#include "Core/Models/Captions/TranscriptDisplayWord.h"

#include <QList>
#include <QString>

namespace oryn {

/// A run of transcript words without a pause longer than 0.7 s.
struct TranscriptSegment {
    QString id;
    QString speakerLabel;
    QList<TranscriptDisplayWord> words;
    double startSeconds = 0;
    double endSeconds = 0;

    bool operator==(const TranscriptSegment&) const = default;
};

} // namespace oryn
