/*
 * Sets one clip's rating, an optional whole number, so having no rating is distinct from zero.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

#include <optional>

namespace oryn {

class SetClipRatingCommand final : public TimelineSnapshotCommand {
public:
    SetClipRatingCommand(const Timeline& timeline, const QString& clipID, std::optional<qint64> rating);
};

} // namespace oryn
