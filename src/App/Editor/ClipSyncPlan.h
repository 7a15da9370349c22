#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct MediaAsset;

/// Which selected clips a synchronise compares by sound, and where each must
/// start to play in step with the reference.
///
/// The reference is the first selected video clip with media (else the first
/// selected audio clip with media); every other selected video or audio clip
/// with media is compared with it. Clips without media, of other types, whose
/// asset is known to have no sound, or that play backwards, are not moved.
struct ClipSyncPlan {
    /// One clip's media and where its source sits on the timeline.
    struct Source {
        QString clipID;
        QString path;
        qint64 start = 0;
        qint64 sourceIn = 0;
        double speed = 1.0;
    };

    /// Every selected id, in timeline order: the clips the edit disables.
    QList<QString> selectedIDs;
    std::optional<Source> reference;
    QList<Source> others;
    double frameRate = 30.0;

    /// The plan for `selected` (in timeline order) of a timeline at `frameRate`.
    static ClipSyncPlan make(const QList<Clip>& selected, const QList<MediaAsset>& assets, double frameRate);

    /// The start frame at which `other` plays its sound in step with the
    /// reference, given the offset found between their files (seconds to add to
    /// a time in the other file to reach the same sound in the reference file).
    ///
    ///   reference   |----[ref]--------|          a sound at file time t
    ///   other          |---[other]--------|     the same sound at t - offset
    ///   aligned     |----[ref]--------|
    ///                   |---[other]----|        both reach it on one frame
    qint64 alignedStart(const Source& other, double offsetSeconds) const;
};

} // namespace oryn
