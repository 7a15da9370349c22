#pragma once

// A transcript word of the tests: "word", spoken over the given timeline frames,
// with an id of its own start.

#include "Core/Models/Captions/TranscriptWord.h"

#include <QString>

namespace oryn::test {

inline TranscriptWord spokenWord(qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = QStringLiteral("w%1").arg(start);
    w.word = QStringLiteral("word");
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

} // namespace oryn::test
