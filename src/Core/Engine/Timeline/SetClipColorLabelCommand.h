/*
 * Sets one clip's colour label; the optional lets a caller tell no label from an empty string.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

#include <optional>

namespace oryn {

class SetClipColorLabelCommand final : public TimelineSnapshotCommand {
public:
    SetClipColorLabelCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& label);
};

} // namespace oryn
