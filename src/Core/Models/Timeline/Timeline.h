#pragma once

#include "Core/Models/Captions/CaptionLane.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/AuditionGroup.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipList.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/MulticamClipGroup.h"
#include "Core/Models/Timeline/ProtectedRange.h"
#include "Core/Models/Timeline/SyncGroup.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One edited sequence: the primary storyline, the clips connected to it, markers
/// and the side tables that tie clips together or restrict edits.
///
/// Invariants the engine relies on: clip ids are unique across both clip lists,
/// and a clip is looked up in `primaryStoryline` first, then in `connectedClips`.
/// `durationFrames` is a floor kept by the engine; reading takes it as stored.
/// Equality over all fields is how the rest of the system tells that a timeline
/// changed.
struct Timeline {
    QString id;
    QString name;
    double frameRate = 30.0;
    qint64 durationFrames = 0;
    /// Both clip lists share clips between copies of the timeline one by one (see
    /// ClipList), so a copy costs a pointer per clip and an edit copies only the
    /// clips it changes.
    ClipList primaryStoryline;
    ClipList connectedClips;
    QList<Marker> markers;
    QList<SyncGroup> syncGroups;
    QList<ProtectedRange> protectedRanges;
    /// An empty list differs from none.
    std::optional<QList<TranscriptWord>> transcript;
    QList<AuditionGroup> auditionGroups;
    QList<MulticamClipGroup> multicamGroups;
    std::optional<double> bpm;
    /// Settings of the caption lanes that have any (see CaptionLane); none in
    /// timelines that never set one, so they are written as they were read.
    std::optional<QList<CaptionLane>> captionLanes;

    /// "Timeline 1" at 30 fps with nothing in it, made once per run with a fresh
    /// id that stays the same for the rest of the run.
    static const Timeline& empty();

    bool operator==(const Timeline&) const = default;
};

size_t qHash(const Timeline& timeline, size_t seed = 0);

Json toJson(const Timeline& timeline);
/// id, name, frameRate, durationFrames and the clip and marker lists are strict
/// (one unreadable clip or marker fails the timeline). The side tables, the
/// transcript, bpm and the caption lanes are tolerant: anything unreadable, including one bad
/// element, gives an empty list or none.
JsonStatus fromJson(const Json& j, Timeline& out);

} // namespace oryn
