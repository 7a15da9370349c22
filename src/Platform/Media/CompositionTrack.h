#pragma once

#include "Platform/Media/MediaTime.h"

#include <QList>
#include <QString>

namespace oryn {

/// One stretch of a composition track: `duration` of `sourcePath` from
/// `sourceStart`, shown from `targetStart`; an empty `sourcePath` is silence/black.
struct CompositionSegment {
    QString sourcePath;
    MediaTime sourceStart = MediaTime::zero();
    MediaTime targetStart = MediaTime::zero();
    MediaTime duration = MediaTime::zero();

    bool isEmpty() const { return sourcePath.isEmpty(); }
    MediaTime targetEnd() const;
    bool operator==(const CompositionSegment&) const = default;
};

/// Exact time arithmetic at the finer of the two timescales.
MediaTime addTimes(MediaTime a, MediaTime b);
MediaTime subtractTimes(MediaTime a, MediaTime b);

/// A track of a composition: segments that tile the track from 0 without holes.
///
/// Insertion follows the usual editing semantics:
///
///     before:  [A----][B----]          insert X at a time inside A
///     after:   [A-][X---][A-][B----]   A is split, everything later moves later
///
///     before:  [A----]                 insert X after the end
///     after:   [A----][empty][X---]    the hole becomes an empty segment
class CompositionTrack {
public:
    enum class Kind { video, audio };

    explicit CompositionTrack(Kind kind = Kind::video)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    const QList<CompositionSegment>& segments() const { return m_segments; }
    bool hasMedia() const;

    /// End of the last segment (0 for an empty track).
    MediaTime duration() const;

    /// Inserts `duration` of `sourcePath` from `sourceStart` at `at`. False (and no
    /// change) for an invalid or negative time or a duration that is not positive.
    bool insertTimeRange(const QString& sourcePath, MediaTime sourceStart, MediaTime duration, MediaTime at);

    /// The segment covering `time` (start inclusive, end exclusive), or null.
    const CompositionSegment* segmentAt(MediaTime time) const;

    bool operator==(const CompositionTrack&) const = default;

private:
    Kind m_kind;
    QList<CompositionSegment> m_segments;
};

} // namespace oryn
