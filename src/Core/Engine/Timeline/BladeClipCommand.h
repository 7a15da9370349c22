#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QSet>
#include <QString>

namespace oryn {

/// Blades each named clip at the frame.
class BladeClipCommand final : public TimelineSnapshotCommand {
public:
    BladeClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, qint64 frame);
};

} // namespace oryn
