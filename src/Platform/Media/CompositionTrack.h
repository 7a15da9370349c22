#pragma once

#include "Platform/Media/MediaTime.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One stretch of a composition track: `duration` of `sourcePath` from
/// `sourceStart`, shown from `targetStart`; an empty `sourcePath` is silence/black.
///
/// A retimed segment plays `sourceDuration` of source over its `duration`: less
/// source is slow motion, more is fast, zero holds the picture at `sourceStart`
/// (a freeze frame). A reversed segment plays its source range from the end back
/// to `sourceStart`. Sound follows a forward speed (resampled, so its pitch moves
/// with the speed); reversed and held sound is silent.
struct CompositionSegment {
    QString sourcePath;
    MediaTime sourceStart = MediaTime::zero();
    MediaTime targetStart = MediaTime::zero();
    MediaTime duration = MediaTime::zero();
    /// Absent: the source plays at its own speed (as long as `duration`).
    std::optional<MediaTime> sourceDuration;
    bool reversed = false;
    /// Slowed down and played forward, an output frame that falls between two source
    /// frames shows both, mixed by how near it is to each (frame blending); otherwise
    /// the nearest earlier frame.
    bool blendsFrames = false;

    bool isEmpty() const { return sourcePath.isEmpty(); }
    bool isRetimed() const { return sourceDuration.has_value() || reversed; }
    bool isHold() const { return sourceDuration && sourceDuration->value == 0; }
    /// Source consumed over the whole segment.
    MediaTime sourceLength() const { return sourceDuration.value_or(duration); }
    MediaTime targetEnd() const;
    /// Source seconds per target second (0 for a hold).
    double rate() const;
    /// The source instant (in seconds) on screen at `time`, a continuous mapping:
    /// `sourceStart` + offset × rate forward, the range's end − offset × rate reversed.
    double sourceSecondsAt(MediaTime time) const;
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
    /// Inserts `duration` at `at` that plays `sourceDuration` of `sourcePath` from
    /// `sourceStart` (zero: holds that picture), backwards when `reversed`. A split
    /// retimed segment keeps its mapping: each part plays its share of the source.
    bool insertRetimedRange(const QString& sourcePath, MediaTime sourceStart, MediaTime sourceDuration,
                            MediaTime duration, MediaTime at, bool reversed, bool blendsFrames = false);

    /// The segment covering `time` (start inclusive, end exclusive), or null.
    const CompositionSegment* segmentAt(MediaTime time) const;

    bool operator==(const CompositionTrack&) const = default;

private:
    bool insert(CompositionSegment inserted);

    Kind m_kind;
    QList<CompositionSegment> m_segments;
};

} // namespace oryn
