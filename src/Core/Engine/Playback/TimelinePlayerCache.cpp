#include "Core/Engine/Playback/TimelinePlayerCache.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/ColourNodes.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/OffThreadRelease.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>

namespace oryn {

Q_LOGGING_CATEGORY(lcPlayerCache, "oryn.playercache")

TimelinePlayerCache::TimelinePlayerCache(QObject* parent)
    : TimelinePlayerCache(compositionBuilder(), parent)
{
}

namespace {

// The viewer draws at the size of the storyline's first picture (as the project
// was set up from it), else 1920×1080; proxies play where the assets ask for them.
RenderGraphBuilder::Request viewerRequest(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID)
{
    RenderGraphBuilder::Request request;
    request.useProxies = true;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!ClipKind::isVideo(clip.type) || !clip.assetId)
            continue;
        const auto it = assetsByID.constFind(*clip.assetId);
        if (it != assetsByID.constEnd() && it->width && it->height && *it->width > 0 && *it->height > 0
            && *it->width <= 16384 && *it->height <= 16384) {
            request.projectSize = QSize(int(*it->width), int(*it->height));
            break;
        }
    }
    return request;
}

/// Lets go of an item no longer kept on the release queue: a large timeline's takes
/// a frame to free.
void letGo(TimelinePlayerItemPtr item)
{
    if (item)
        OffThreadRelease::release(std::move(item));
}

} // namespace

TimelinePlayerCache::NestedBuilder TimelinePlayerCache::compositionBuilder()
{
    return [](const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
              const QMap<QString, Timeline>& nested) {
        // Planning the pictures reads looks and media facts, so it runs on the media
        // pool with its own copies; the cache hops the result back to the main thread.
        return DirectWork::run(DirectWork::media(), [timeline, assetsByID, nested]() -> TimelinePlayerItemPtr {
            RenderGraphBuilder::Request request = viewerRequest(timeline, assetsByID);
            request.compoundTimelines = nested;
            if (auto timecode = timecodeRenderOverlay(timeline, TimecodeRenderTarget::viewer))
                request.overlays.append(std::move(*timecode));
            auto pictures =
                std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assetsByID, request));
            // The looks are read on other threads meanwhile, so the first frame finds them ready.
            ColourNodes::openLooksAhead(*pictures);
            // The sound is the timeline mix, made from the same copy of the timeline by
            // the player's audio thread: nothing here opens a file for it.
            auto sound = std::make_shared<TimelineSoundSnapshot>();
            // Clips that nest a timeline are heard through what they nest, as they are drawn.
            sound->timeline = timeline;
            sound->nested = nested;
            for (auto it = assetsByID.begin(); it != assetsByID.end(); ++it)
                sound->addAsset(it.key(), *it);
            const qint64 soundEnd = TimelineAudioMix::soundingEndFrame(sound->timeline, sound->assetPaths, nested);
            if (soundEnd <= 0 && pictures->lengthFrames() <= 0)
                return nullptr;
            const double fps = pictures->frameRate;
            const double seconds = double(std::max(soundEnd, pictures->lengthFrames())) / fps;
            return std::make_shared<const TimelineCompositionPlayerItem>(fps, seconds, std::move(pictures),
                                                                         std::move(sound));
        });
    };
}

TimelinePlayerCache::TimelinePlayerCache(Builder builder, QObject* parent)
    : TimelinePlayerCache(
        builder ? NestedBuilder(
            [plain = std::move(builder)](const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                                         const QMap<QString, Timeline>&) { return plain(timeline, assetsByID); })
                : NestedBuilder(),
        parent)
{
}

TimelinePlayerCache::TimelinePlayerCache(NestedBuilder builder, QObject* parent)
    : QObject(parent)
    , m_builder(std::move(builder))
{
}

TimelinePlayerCache::~TimelinePlayerCache()
{
    // The item holds a picture graph per clip: a large timeline's takes a frame to free.
    OffThreadRelease::release(std::move(m_playerItem));
}

QHash<QString, MediaAsset> TimelinePlayerCache::indexAssets(const QList<MediaAsset>& assets)
{
    QHash<QString, MediaAsset> byID;
    byID.reserve(assets.size());
    for (const MediaAsset& asset : assets) {
        if (!byID.contains(asset.id))
            byID.insert(asset.id, asset);
    }
    return byID;
}

void TimelinePlayerCache::forgetLastRequest()
{
    m_lastMutationCount = std::numeric_limits<qint64>::min();
}

void TimelinePlayerCache::rebuild(const Timeline& timeline, const QList<MediaAsset>& assets, qint64 mutationCount,
                                  const QMap<QString, Timeline>& nested)
{
    if (mutationCount == m_lastMutationCount)
        return;
    m_lastMutationCount = mutationCount;
    const quint64 generation = ++m_requestedGeneration;
    if (!m_isBuilding) {
        m_isBuilding = true;
        Q_EMIT changed();
    }

    if (!m_builder) {
        finish(generation, nullptr);
        return;
    }
    if (m_buildRunning) {
        // Built when the running build ends; a request waiting before this one is
        // dropped unbuilt, as this one holds every edit it held.
        m_waiting = Request{timeline, assets, nested, generation};
        return;
    }
    start(timeline, assets, nested, generation);
}

void TimelinePlayerCache::start(const Timeline& timeline, const QList<MediaAsset>& assets,
                                const QMap<QString, Timeline>& nested, quint64 generation)
{
    m_buildRunning = true;
    // The continuation runs on the main thread bound to the application, which
    // outlives every build; a cache that is gone by then is skipped. The built item
    // is taken out of the future: a large timeline's takes a frame to free, so one
    // that is not kept (its cache gone, a newer build shown) goes to the release
    // queue instead of being freed with the future's watcher on this thread.
    QPointer<TimelinePlayerCache> self(this);
    FutureThen::onLater(m_builder(timeline, indexAssets(assets), nested), mainThreadContext(),
                        [self, generation](QFuture<TimelinePlayerItemPtr> built) {
                            // A build that failed counts as one that was cancelled.
                            const bool cancelled = built.isCanceled() || built.resultCount() == 0;
                            if (cancelled)
                                qCDebug(lcPlayerCache) << "build" << generation << "was cancelled";
                            TimelinePlayerItemPtr item = cancelled ? nullptr : built.takeResult();
                            if (self)
                                self->buildEnded(generation, std::move(item));
                            else
                                letGo(std::move(item));
                        });
}

void TimelinePlayerCache::buildEnded(quint64 generation, TimelinePlayerItemPtr item)
{
    m_buildRunning = false;
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(next.timeline, next.assets, next.nested, next.generation);
    }
    // The ended build is still newer than the one shown: it shows until the waiting
    // one is done, so the viewer follows a long burst of edits as it goes.
    finish(generation, std::move(item));
}

void TimelinePlayerCache::finish(quint64 generation, TimelinePlayerItemPtr item)
{
    bool announce = false;
    if (generation > m_publishedGeneration) {
        m_publishedGeneration = generation;
        if (m_playerItem != item) {
            letGo(std::exchange(m_playerItem, std::move(item)));
            announce = true;
        }
    } else {
        qCDebug(lcPlayerCache) << "dropped build" << generation << "after newer build" << m_publishedGeneration;
        letGo(std::move(item));
    }
    if (generation == m_requestedGeneration && m_isBuilding) {
        m_isBuilding = false;
        announce = true;
    }
    if (announce)
        Q_EMIT changed();
}

} // namespace oryn
