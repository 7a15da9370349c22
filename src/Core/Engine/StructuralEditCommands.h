#pragma once

#include "Core/Engine/TimelineEditMode.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Engine/TimelineTrimEdge.h"
#include "Core/Models/Clip.h"

#include <QList>
#include <QSet>
#include <QString>

namespace oryn {

// Commands that add, split, move, trim, delete or re-home clips. Each computes
// its `after` timeline in its constructor; most wrap one TimelineEngine
// operation and take its result unchanged.

/// Appends a clip to the storyline (which is then packed) or to the connected clips.
class AddClipCommand final : public TimelineSnapshotCommand {
public:
    AddClipCommand(const Timeline& timeline, const Clip& clip, bool primaryStoryline);
};

class MoveClipCommand final : public TimelineSnapshotCommand {
public:
    MoveClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame, qint64 layerIndex,
                    TimelineEditMode mode);
};

class BatchMoveClipsCommand final : public TimelineSnapshotCommand {
public:
    BatchMoveClipsCommand(const Timeline& timeline, const QList<QString>& clipIDs, const QString& anchoredClipID,
                          qint64 toFrame, qint64 destinationLayerIndex, TimelineEditMode mode);
};

class SlideClipCommand final : public TimelineSnapshotCommand {
public:
    SlideClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame);
};

class SlipClipCommand final : public TimelineSnapshotCommand {
public:
    SlipClipCommand(const Timeline& timeline, const QString& clipID, qint64 deltaFrames);
};

class TrimClipCommand final : public TimelineSnapshotCommand {
public:
    TrimClipCommand(const Timeline& timeline, const QString& clipID, TimelineTrimEdge edge, qint64 toFrame,
                    bool ripple);
};

class RollTrimCommand final : public TimelineSnapshotCommand {
public:
    RollTrimCommand(const Timeline& timeline, const QString& leftClipID, const QString& rightClipID,
                    qint64 boundaryFrame);
};

/// Blades each named clip at the frame.
class BladeClipCommand final : public TimelineSnapshotCommand {
public:
    BladeClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, qint64 frame);
};

/// Blades every clip, storyline and connected, that strictly contains the frame.
class BladeAllCommand final : public TimelineSnapshotCommand {
public:
    BladeAllCommand(const Timeline& timeline, qint64 frame);
};

class DeleteClipCommand final : public TimelineSnapshotCommand {
public:
    DeleteClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, TimelineEditMode mode);
};

class DetachAudioCommand final : public TimelineSnapshotCommand {
public:
    DetachAudioCommand(const Timeline& timeline, const QString& clipID);
};

/// Moves a connected clip into the storyline (lane 0, unattached), then packs it.
class PromoteClipToStorylineCommand final : public TimelineSnapshotCommand {
public:
    PromoteClipToStorylineCommand(const Timeline& timeline, const QString& clipID);
};

/// Moves a storyline clip to lane 1, attached at its own start; the storyline is
/// not packed here.
class DemoteClipFromStorylineCommand final : public TimelineSnapshotCommand {
public:
    DemoteClipFromStorylineCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
