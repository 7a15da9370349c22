#pragma once

#include "Core/Models/PerceptionScene.h"
#include "Core/Models/PerceptionShot.h"
#include "Core/Models/TranscriptWord.h"

#include <QList>

namespace oryn {

/// The analysis result of one timeline, all in timeline frames. Only the parts
/// the editor store reads are here so far.
struct PerceptionGraph {
    QList<TranscriptWord> transcriptWords;
    QList<PerceptionShot> shots;
    QList<PerceptionScene> scenes;

    bool operator==(const PerceptionGraph&) const = default;
};

} // namespace oryn
