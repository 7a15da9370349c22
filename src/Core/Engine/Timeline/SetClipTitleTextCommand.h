/*
 * Changes one clip's title text, which is a plain string here, not an optional.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SetClipTitleTextCommand final : public TimelineSnapshotCommand {
public:
    SetClipTitleTextCommand(const Timeline& timeline, const QString& clipID, const QString& text);
};

} // namespace oryn
