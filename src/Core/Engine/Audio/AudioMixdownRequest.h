#pragma once

#include "Core/Engine/Audio/AudioMixdownStem.h"
#include "Core/Engine/Audio/MixOutputLayout.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/AudioStreamEncoder.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// Everything one mixdown needs, copied so it runs on a worker while the editor
/// goes on.
struct AudioMixdownRequest {
    Timeline timeline;
    /// The timelines its clips nest (a compound clip's), heard through those clips.
    QMap<QString, Timeline> nested;
    QHash<QString, QString> assetPaths;
    QHash<QString, qint64> assetFrames; ///< see TimelineAudioMix::Input
    AudioPostModel post = AudioPostModel::defaults();
    AudioStreamEncoder::Format format = AudioStreamEncoder::Format::wav24;
    MixOutputLayout layout = MixOutputLayout::stereo;
    int sampleRate = 48000;
    bool exportFullMix = true;
    bool exportStems = false;
    QList<AudioMixdownStem> stems;
    bool normalize = true;
    double targetLUFS = -14;
    /// The stretch of the timeline bounced, in 48 kHz samples: from `startSample`,
    /// `lengthSamples` long (to the end of the last sounding clip when none), as
    /// a movie's In and Out marks bound it. Normalisation measures this stretch.
    qint64 startSample = 0;
    std::optional<qint64> lengthSamples;
    /// The full mix's file; stems go beside it as "<name>_<Stem>.<extension>".
    QString destination;
    TimelineAudioMix::SourceFactory sources; ///< null: the files
};

} // namespace oryn
