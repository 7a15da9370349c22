#pragma once

#include "Core/Models/Timeline/GapBehavior.h"

#include <QString>

namespace oryn {

/// One connected clip as the clip connections panel lists it: its anchor in the
/// storyline, its distance from the anchor's start, its role, gap behaviour and
/// whether it is enabled.
struct ClipConnection {
    QString id;
    QString name;
    QString anchorID;
    QString anchorName;
    qint64 offsetFrames = 0;
    QString role;
    GapBehavior gapBehavior = GapBehavior::follow;
    bool isEnabled = true;
    bool operator==(const ClipConnection&) const = default;
};

} // namespace oryn
