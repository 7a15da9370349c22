#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SetColorGradeCommand final : public TimelineSnapshotCommand {
public:
    SetColorGradeCommand(const Timeline& timeline, const QString& clipID, double exposure, double contrast,
                         double brightness, double highlights, double shadows, double saturation, double hue);

    /// The same change on one clip in place, for an edit of many clips that
    /// builds one snapshot of its own.
    static void applyTo(Clip& clip, double exposure, double contrast, double brightness, double highlights,
                        double shadows, double saturation, double hue);
};

} // namespace oryn
