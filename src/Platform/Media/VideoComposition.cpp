/*
 * Answers what drawing and mixing need at a given moment: a layer's transform, whether an
 * instruction is active, a track's chain or volume. It also builds a composition from one media
 * file. Transforms are inserted in time order, which the lookup relies on to stop early; chains
 * and audio parameters are searched by track index, and the first match wins.
 */
#include "Platform/Media/VideoComposition.h"
#include "Platform/Media/AudioMix.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QPainter>

#include <algorithm>

namespace oryn {

void VideoLayerInstruction::setTransform(const QTransform& transform, MediaTime at)
{
    auto it = std::upper_bound(transforms.begin(), transforms.end(), at,
                               [](MediaTime t, const std::pair<MediaTime, QTransform>& e) { return t < e.first; });
    transforms.insert(it, {at, transform});
}

// The latest set point at or before the time holds; before the first one the result is the
// identity.
QTransform VideoLayerInstruction::transformAt(MediaTime time) const
{
    QTransform current;
    for (const auto& [at, transform] : transforms) {
        if (time < at)
            break;
        current = transform;
    }
    return current;
}

// The end is exclusive: with stretches 0–2 s and 2–4 s, time 2 s belongs to the second alone, and
// a zero duration contains nothing.
bool VideoCompositionInstruction::contains(MediaTime time) const
{
    const MediaTime end = addTimes(start, duration);
    return start <= time && time < end;
}

// The reference points into `layerChains`, so adding a chain for another track may invalidate it.
VideoLayerChain& VideoComposition::chain(int trackIndex)
{
    for (VideoLayerChain& c : layerChains) {
        if (c.trackIndex == trackIndex)
            return c;
    }
    VideoLayerChain made;
    made.trackIndex = trackIndex;
    layerChains.append(std::move(made));
    return layerChains.last();
}

const VideoLayerChain* VideoComposition::chainOf(int trackIndex) const
{
    for (const VideoLayerChain& c : layerChains) {
        if (c.trackIndex == trackIndex)
            return &c;
    }
    return nullptr;
}

bool VideoComposition::hasLayerSteps() const
{
    return std::any_of(layerChains.begin(), layerChains.end(),
                       [](const VideoLayerChain& c) { return !c.steps.isEmpty(); });
}

void VideoComposition::paintOverlays(QPainter& painter, QSize size, MediaTime compositionTime) const
{
    for (const Overlay& overlay : overlays) {
        // Calling an empty std::function would throw.
        if (overlay)
            overlay(painter, size, compositionTime);
    }
}

QTransform aspectFitTransform(QSizeF source, QSizeF frame)
{
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    const double scale = std::min(frame.width() / source.width(), frame.height() / source.height());
    const double w = source.width() * scale;
    const double h = source.height() * scale;
    // Points are scaled first, then moved, so the offset is in frame units: 1920×1080 into
    // 1080×1080 scales by 0.5625 and moves down 236.25.
    return QTransform::fromTranslate((frame.width() - w) / 2.0, (frame.height() - h) / 2.0).scale(scale, scale);
}

float AudioMix::volumeAt(int trackIndex, MediaTime time) const
{
    for (const AudioMixInputParameters& p : inputParameters) {
        if (p.trackIndex == trackIndex)
            return gain * p.volume.valueAt(time);
    }
    // A track without parameters of its own still gets the overall gain.
    return gain;
}

MediaTime Composition::duration() const
{
    MediaTime longest = MediaTime::zero();
    for (const auto* tracks : {&videoTracks, &audioTracks})
        for (const CompositionTrack& t : *tracks)
            longest = std::max(longest, t.duration());
    return longest;
}

Composition Composition::forFile(const QString& filePath)
{
    Composition c;
    // Both tracks are added before the file is read, so they exist, though empty, when it fails to
    // load or has no positive duration.
    c.videoTracks.append(CompositionTrack(CompositionTrack::Kind::video));
    c.audioTracks.append(CompositionTrack(CompositionTrack::Kind::audio));
    const auto info = loadMediaFileInfo(filePath);
    if (!info || !info->duration || *info->duration <= MediaTime::zero())
        return c;
    if (!info->videoTracks.isEmpty())
        c.videoTracks[0].insertTimeRange(filePath, MediaTime::zero(), *info->duration, MediaTime::zero());
    if (!info->audioTracks.isEmpty())
        c.audioTracks[0].insertTimeRange(filePath, MediaTime::zero(), *info->duration, MediaTime::zero());
    return c;
}

} // namespace oryn
