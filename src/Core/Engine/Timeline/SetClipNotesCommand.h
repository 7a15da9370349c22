/*
 * Sets one clip's notes, passed as an optional so that absent notes differ from empty text.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

#include <optional>

namespace oryn {

class SetClipNotesCommand final : public TimelineSnapshotCommand {
public:
    SetClipNotesCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& notes);
};

} // namespace oryn
