#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class UpdateClipEnabledCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipEnabledCommand(const Timeline& timeline, const QString& clipID, bool disabled);
};

} // namespace oryn
