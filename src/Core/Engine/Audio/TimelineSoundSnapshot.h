#pragma once

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace oryn {

struct MediaAsset;

/// What a renderer needs to build the timeline mix on its own thread: a copy of
/// the timeline, the files of its assets and its mixer, where on the timeline
/// the rendered programme starts (48 kHz samples) and the gain it is heard at.
struct TimelineSoundSnapshot {
    Timeline timeline;
    QHash<QString, QString> assetPaths;
    /// Asset id -> frames of media at the timeline's rate, where known (how far a
    /// transition's sound may read past a clip's edge, as its picture does).
    QHash<QString, qint64> assetFrames;
    AudioPostModel post = AudioPostModel::defaults();
    /// The timelines its clips nest (a compound clip's), heard through those clips.
    QMap<QString, Timeline> nested;
    qint64 startSample = 0;
    /// Gain at the master after everything else: a loudness normalisation's.
    double masterGainDB = 0.0;
    /// A gain over the whole rendered mix (an export's audio treatment), 0 … 1.
    float level = 1.0f;

    /// Adds an asset's file and length (set `timeline` first: the length is
    /// counted in its frames).
    void addAsset(const QString& id, const MediaAsset& asset);
};

} // namespace oryn
