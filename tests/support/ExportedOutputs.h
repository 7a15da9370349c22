#pragma once

#include "Core/Engine/Audio/FileAudioClipSource.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Export/StoreExportRequest.h"
#include "support/ImageCompare.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <span>

namespace oryn::test {

/// What the user sees and hears of the store's timeline as the export makes it: its
/// render graph (overlays included) drawn at a few frames, and the export's mix (muted
/// roles out, the mixer's buses and master in) over its first frames.
struct ExportedOutputs {
    QList<QImage> pictures;
    QList<float> sound;
};

/// Whether two exports differ: a picture when at least `changedPixels` of its pixels
/// do, the sound when what it lost or gained is at least `changedSoundDB` against it.
struct OutputChange {
    bool picture = false;
    bool sound = false;
    bool any() const { return picture || sound; }
};

/// The export of `store`'s current timeline: the pictures at `frames`, drawn at
/// `size`, and the sound of its first `mixedFrames` frames. Each asset plays its
/// file, or the sound `standIns` gives for its id.
inline ExportedOutputs exportedOutputs(const EditorStore& store, std::span<const qint64> frames, QSize size,
                                       qint64 mixedFrames, const QHash<QString, QList<float>>& standIns = {})
{
    ExportedOutputs out;
    const std::optional<TimelineExportRequest> request = StoreExportRequest::make(store);
    if (!request || !request->pictures)
        return out;
    RenderGraphRenderer drawn(request->pictures, size);
    for (const qint64 frame : frames)
        out.pictures.append(drawn.renderFrame(frame));
    if (!request->soundTimeline)
        return out;
    TimelineAudioMix::Input input;
    input.timeline = &*request->soundTimeline;
    input.nested = request->soundNested;
    for (auto it = request->soundAssets.cbegin(); it != request->soundAssets.cend(); ++it)
        input.assetPaths.insert(it.key(),
                                standIns.contains(it.key()) ? QStringLiteral("stand-in:") + it.key() : it->filePath);
    const AudioPostModel post = AudioMixStore::mixerOf(store, request->soundTimeline->id);
    input.post = &post;
    input.sources = [standIns](const QString& path) -> std::unique_ptr<AudioClipSource> {
        if (path.startsWith(QStringLiteral("stand-in:")))
            return std::make_unique<MemoryAudioClipSource>(standIns.value(path.mid(9)));
        return std::make_unique<FileAudioClipSource>(path);
    };
    const double rate = request->soundTimeline->frameRate > 0 ? request->soundTimeline->frameRate : 30.0;
    if (auto mix = TimelineAudioMix::make(std::move(input)))
        out.sound =
            renderMix(**mix, 0, qint64(std::llround(double(mixedFrames) * TimelineAudioMix::kSampleRate / rate)));
    return out;
}

inline OutputChange compareOutputs(const ExportedOutputs& before, const ExportedOutputs& after, qint64 changedPixelsAt,
                                   double changedSoundDB)
{
    OutputChange change;
    for (qsizetype i = 0; i < std::min(before.pictures.size(), after.pictures.size()); ++i)
        change.picture = change.picture || changedPixels(after.pictures[i], before.pictures[i]) >= changedPixelsAt;
    change.picture = change.picture || before.pictures.size() != after.pictures.size();
    change.sound =
        differenceDB(after.sound, before.sound) > changedSoundDB || before.sound.size() != after.sound.size();
    return change;
}

/// Where two exports differ beyond a stated tolerance: a picture with more than
/// `pixels` of its pixels off by more than two levels, a sound whose difference is
/// louder than `soundDB` against it. Empty when they are the same; otherwise what
/// differs, for a failure message. An organising edit is held to this with the
/// tolerances at their defaults: the same picture and the same sound.
inline QString outputsDiffer(const ExportedOutputs& expected, const ExportedOutputs& actual, qint64 pixels = 0,
                             double soundDB = -90)
{
    QStringList out;
    if (expected.pictures.size() != actual.pictures.size())
        out << QStringLiteral("%1 pictures instead of %2").arg(actual.pictures.size()).arg(expected.pictures.size());
    for (qsizetype i = 0; i < std::min(expected.pictures.size(), actual.pictures.size()); ++i) {
        const qint64 n = changedPixels(actual.pictures[i], expected.pictures[i]);
        if (n > pixels)
            out << QStringLiteral("picture %1: %2 pixels differ").arg(i).arg(n);
    }
    if (expected.sound.size() != actual.sound.size())
        out << QStringLiteral("%1 sound samples instead of %2").arg(actual.sound.size()).arg(expected.sound.size());
    else if (!expected.sound.isEmpty() && differenceDB(actual.sound, expected.sound) > soundDB)
        out << QStringLiteral("the sound differs by %1 dB").arg(differenceDB(actual.sound, expected.sound), 0, 'f', 1);
    return out.join(QStringLiteral("; "));
}

} // namespace oryn::test
