#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QString>

namespace oryn {

/// What the clip references of a line of several requests are read against: the
/// timeline, the selection and the inspector's clip as they were when the line was
/// typed. "Split clip 2 and mute clip 4" mutes the clip that was fourth, whatever
/// the split did to the count.
struct AICommandClipsAsTyped {
    Timeline timeline;
    QList<QString> selection;
    QString inspectorClip;
};

} // namespace oryn
