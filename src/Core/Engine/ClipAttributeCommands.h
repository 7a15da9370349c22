#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/AudioSettings.h"
#include "Core/Models/Transform.h"

#include <QString>

#include <optional>

namespace oryn {

// Undoable edits of one clip's own attributes. Each edits the clip found by the
// lookup rule (storyline first) and nothing else: no other clip, no list order,
// no timeline length. A clip id that matches nothing gives after == before, with
// the name still computed from the arguments.

/// Upper-cases the first letter of every whitespace-separated word and
/// lower-cases the rest ("dialogue" -> "Dialogue").
QString capitalizedWords(const QString& text);

class UpdateClipSemanticRoleCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipSemanticRoleCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& role);
};

/// Flips the clip's protection (`constraints.protectedRegion`), which the
/// constraint solver honours.
class ToggleClipLockedCommand final : public TimelineSnapshotCommand {
public:
    ToggleClipLockedCommand(const Timeline& timeline, const QString& clipID);
};

class UpdateClipTransformCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipTransformCommand(const Timeline& timeline, const QString& clipID, const Transform& transform);
};

class UpdateClipAudioCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipAudioCommand(const Timeline& timeline, const QString& clipID, const AudioSettings& audio);
};

class SetClipNotesCommand final : public TimelineSnapshotCommand {
public:
    SetClipNotesCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& notes);
};

class SetClipColorLabelCommand final : public TimelineSnapshotCommand {
public:
    SetClipColorLabelCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& label);
};

class SetClipRatingCommand final : public TimelineSnapshotCommand {
public:
    SetClipRatingCommand(const Timeline& timeline, const QString& clipID, std::optional<qint64> rating);
};

class UpdateClipEnabledCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipEnabledCommand(const Timeline& timeline, const QString& clipID, bool disabled);
};

/// Sets speed and direction; a positive speed also sets the duration to the
/// source length divided by the speed (capped at 1,000,000,000, at least 1).
class SetClipSpeedCommand final : public TimelineSnapshotCommand {
public:
    SetClipSpeedCommand(const Timeline& timeline, const QString& clipID, double speed, bool reversed);
};

class SetClipTitleTextCommand final : public TimelineSnapshotCommand {
public:
    SetClipTitleTextCommand(const Timeline& timeline, const QString& clipID, const QString& text);
};

class RenameClipCommand final : public TimelineSnapshotCommand {
public:
    RenameClipCommand(const Timeline& timeline, const QString& clipID, const QString& name);
};

} // namespace oryn
