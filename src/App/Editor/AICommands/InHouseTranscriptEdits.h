#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QList>

namespace oryn {

/// The pure edits behind the transcript rename and the trim to the in/out marks.
namespace InHouseTranscriptEdits {

/// Each storyline video or audio clip named after the first three meaningful
/// words (longer than two letters, not a stop word) that start within three
/// seconds of its start; `renamed` counts the clips whose name changed.
Timeline smartRenamed(const Timeline& timeline, const QList<TranscriptWord>& words, qint64& renamed);

/// `timeline` cut down to [in, out): storyline clips wholly outside leave the
/// storyline (laid end to end, it has no room for them), connected clips wholly
/// outside are disabled where they are; clips across an edge are trimmed to it,
/// their source following; enabled clips and the markers inside the range move so
/// the range starts at 0; the duration becomes out − in. Needs in < out.
///
///   before   |--a--|---b---|--c--|        in=3, out=9
///               [in       out)
///   after    (a cut to its part after in) b (c cut at out), starting at 0
Timeline trimmedToRange(const Timeline& timeline, qint64 in, qint64 out);

} // namespace InHouseTranscriptEdits

} // namespace oryn
