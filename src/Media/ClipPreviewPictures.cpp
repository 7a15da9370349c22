/*
 * Builds what the viewer plays for a single file: its composition plus a render graph that draws
 * it with one grade. A call to rebuild turns its arguments into a key and, when the key is new,
 * starts a job that runs build. There the file becomes an asset, a clip and, through timelineOf, a
 * one-clip timeline for the graph builder. The finished item lands in m_item and is announced by
 * changed; reset undoes both the item and the key.
 */
#include "Media/ClipPreviewPictures.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QHash>
#include <QRectF>

#include <cmath>

namespace oryn {

namespace {

// The picture as it is meant to be seen: stretched by its pixel aspect and turned
// by its display matrix; none when the file has no picture.
QSize uprightSize(const MediaFileInfo& info)
{
    if (info.videoTracks.isEmpty() || !info.videoTracks.first().naturalSize)
        return {};
    const MediaTrackInfo& track = info.videoTracks.first();
    // A quarter turn swaps the sides: 1920x1080 comes out as 1080x1920. Only the extent is used,
    // so an offset in the transform has no effect.
    const QRectF r = track.preferredTransform.mapRect(QRectF(QPointF(0, 0), QSizeF(*track.displaySize())));
    return QSize(qRound(std::abs(r.width())), qRound(std::abs(r.height())));
}

} // namespace

ClipPreviewPictures::ClipPreviewPictures(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_builds(jobs)
{
}

ClipPreviewPictures::~ClipPreviewPictures() = default;

ClipPreviewPictures::Item ClipPreviewPictures::build(const QString& filePath, const QList<Effect>& effects,
                                                     double frameRate)
{
    // NaN, infinity and rates below 1 fall back to 30, so the frame count below stays meaningful.
    const double rate = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 30.0;
    auto source = std::make_shared<const Composition>(Composition::forFile(filePath));
    const auto info = loadMediaFileInfo(filePath);
    QSize size = info ? uprightSize(*info) : QSize();
    if (size.isEmpty() || size.width() > 16384 || size.height() > 16384)
        size = QSize(16, 16);
    const double seconds = source->duration().seconds();
    // A started frame counts as a whole one: 2.01 s at 30 gives 60.3, so 61 frames. The small
    // subtraction keeps rounding noise such as 60.0000001 from adding a frame.
    const qint64 frames = std::isfinite(seconds) && seconds > 0 ? qint64(std::ceil(seconds * rate - 1e-6)) : 0;

    MediaAsset asset;
    asset.id = QStringLiteral("clip-preview");
    asset.name = asset.id;
    asset.filePath = filePath;
    asset.frameRate = rate;
    asset.durationFrames = frames;
    asset.width = size.width();
    asset.height = size.height();
    Clip clip;
    clip.id = asset.id;
    clip.name = asset.id;
    // Must equal the key under which the asset is handed to the graph builder below.
    clip.assetId = asset.id;
    clip.durationFrames = frames;
    clip.sourceOutFrame = frames;
    // Only the grade, as the inspector edits it: the file as it is, graded.
    if (const Effect* grade = firstEnabledGrade(effects))
        clip.editDetails().effects = {*grade};
    const Timeline timeline = timelineOf(clip, rate);

    RenderGraphBuilder::Request request;
    request.projectSize = size;
    request.burnSubtitles = false;
    auto pictures = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{{asset.id, asset}}, request));
    return Item{std::move(source), std::move(pictures)};
}

Timeline ClipPreviewPictures::timelineOf(const Clip& clip, double frameRate)
{
    Timeline timeline;
    timeline.id = clip.id;
    timeline.name = clip.id;
    timeline.frameRate = frameRate;
    timeline.durationFrames = clip.durationFrames;
    timeline.primaryStoryline = {clip};
    return timeline;
}

void ClipPreviewPictures::rebuild(const QString& clipID, const QString& filePath, const QList<Effect>& effects,
                                  qint64 mutationCount, double frameRate)
{
    // The path and the effects are not in the key, so a change to either needs a new mutationCount
    // to be built.
    const QString key = clipID + QLatin1Char(':') + QString::number(mutationCount) + QLatin1Char('@')
        + QString::number(frameRate, 'g', 10);
    if (key == m_lastKey)
        return;
    // Set before the job ends, so repeated calls during a build do not start it again.
    m_lastKey = key;
    // The job holds copies and no pointer to this object, since it runs after the call has
    // returned.
    auto work = [filePath, effects, frameRate](JobContext&) {
        return std::make_shared<const Item>(build(filePath, effects, frameRate));
    };
    m_builds.start(std::move(work), [this](std::shared_ptr<const Item> built) {
        m_item = *built;
        Q_EMIT changed();
    });
}

void ClipPreviewPictures::reset()
{
    m_builds.cancel();
    // Without this, asking for the same clip again after a reset would be ignored.
    m_lastKey.clear();
    if (m_item) {
        m_item.reset();
        Q_EMIT changed();
    }
}

} // namespace oryn
