#pragma once

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline.h"

#include <QHash>
#include <QString>

namespace oryn {

/// What a renderer needs to build the timeline mix on its own thread: a copy of
/// the timeline, the files of its assets and its mixer, where on the timeline
/// the rendered programme starts (48 kHz samples) and the gain it is heard at.
struct TimelineSoundSnapshot {
    Timeline timeline;
    QHash<QString, QString> assetPaths;
    AudioPostModel post = AudioPostModel::defaults();
    qint64 startSample = 0;
    /// Gain at the master after everything else: a loudness normalisation's.
    double masterGainDB = 0.0;
    /// A gain over the whole rendered mix (an export's audio treatment), 0 … 1.
    float level = 1.0f;
};

} // namespace oryn
