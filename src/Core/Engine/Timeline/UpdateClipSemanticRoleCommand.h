#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

#include <optional>

namespace oryn {

class UpdateClipSemanticRoleCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipSemanticRoleCommand(const Timeline& timeline, const QString& clipID, const std::optional<QString>& role);
};

} // namespace oryn
