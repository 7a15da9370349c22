#pragma once

#include <QList>

#include <optional>

namespace oryn {

/// What an edit does to the editor store's beat frames: analysis results kept in
/// timeline frames beside the timeline value. An edit that moves the whole timeline
/// (a leader put in front) shifts them with the music; the beat grid replaces them.
/// The store records the frames before and after with the edit's undo step.
struct BeatFramesChange {
    qint64 shift = 0;
    std::optional<QList<qint64>> replacement;

    static BeatFramesChange shifting(qint64 frames) { return {frames, std::nullopt}; }
    static BeatFramesChange replacing(QList<qint64> frames) { return {0, std::move(frames)}; }

    /// The frames after the change (shifts saturate instead of wrapping).
    QList<qint64> appliedTo(const QList<qint64>& frames) const;

    bool operator==(const BeatFramesChange&) const = default;
};

} // namespace oryn
