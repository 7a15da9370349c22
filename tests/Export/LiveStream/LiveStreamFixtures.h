#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QSize>

namespace oryn::test {

/// The programmes live streams are tested with.
namespace LiveStreamFixtures {

/// The length of the card every live stream test plays from: one file, made once,
/// of which each timeline takes what it needs.
constexpr int kCardSeconds = 20;

/// A project whose one timeline plays `file` (30 fps, with sound, `fileSeconds`
/// long) for `seconds` from its start, in a frame of `size`.
inline Project oneClipProject(const QString& file, int seconds, QSize size, int fileSeconds = kCardSeconds)
{
    MediaAsset asset;
    asset.id = QStringLiteral("m");
    asset.name = QStringLiteral("card");
    asset.filePath = file;
    asset.frameRate = 30;
    asset.durationFrames = fileSeconds * 30;
    asset.hasAudio = true;
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.sourceOutFrame = seconds * 30;
    clip.durationFrames = seconds * 30;
    Timeline t;
    t.id = QStringLiteral("t1");
    t.name = QStringLiteral("Main");
    t.frameRate = 30;
    t.primaryStoryline = {clip};
    t.durationFrames = seconds * 30;
    Project p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Show");
    p.width = size.width();
    p.height = size.height();
    p.mediaAssets = {asset};
    p.timelines = {t};
    return p;
}

} // namespace LiveStreamFixtures

} // namespace oryn::test
