#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace oryn {

/// What the auto colour preview draws: the timeline as it is, its media and
/// compound timelines, the clip the correction goes on and the playhead's frame.
struct AutoColorPreviewScene {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
    QMap<QString, Timeline> compounds;
    QString clipID;
    qint64 frame = 0;
};

} // namespace oryn
