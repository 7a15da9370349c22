#pragma once

#include "Core/Engine/Playback/TimelinePlayerItem.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

/// Keeps the open timeline playable: after every edit it builds a new player
/// item from a copy of the timeline and publishes it when the build finishes.
///
/// Requests are keyed by the editor store's mutation count: a request with the
/// count of the last accepted one is ignored, any other count (higher or lower)
/// is accepted. One build runs at a time: a request accepted while one runs waits
/// for it, and a newer request replaces the one waiting, so a burst of edits
/// builds the timeline at most twice (the build running when it began and its
/// last state) however many edits it holds, and never holds several graphs of a
/// large timeline at once. Builds are never cancelled or awaited; each accepted
/// request gets a generation number, and a finished build publishes only when
/// it is newer than the build that published last, so an older build never
/// overwrites a newer one. `isBuilding()` holds from a request until the build
/// of the newest request has finished.
///
/// Threads: main thread only. The builder must not block it; it returns a
/// future that finishes elsewhere, and the result hops back to this object's
/// thread. A cache destroyed meanwhile never sees the result.
class TimelinePlayerCache : public QObject {
    Q_OBJECT
public:
    /// Starts the build of one timeline and returns at once. The future carries
    /// the item, or nullptr when nothing in the timeline could be placed; a
    /// cancelled future counts as nullptr.
    using Builder = std::function<QFuture<TimelinePlayerItemPtr>(const Timeline& timeline,
                                                                 const QHash<QString, MediaAsset>& assetsByID)>;
    /// The same, with the timelines the timeline's clips nest (the project's
    /// compound timelines), which the pictures draw and the mix hears.
    using NestedBuilder = std::function<QFuture<TimelinePlayerItemPtr>(
        const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID, const QMap<QString, Timeline>& nested)>;

    /// A cache that builds with `compositionBuilder()`.
    explicit TimelinePlayerCache(QObject* parent = nullptr);
    /// A builder that draws no nested timelines (tests).
    explicit TimelinePlayerCache(Builder builder, QObject* parent = nullptr);
    explicit TimelinePlayerCache(NestedBuilder builder, QObject* parent = nullptr);
    ~TimelinePlayerCache() override;

    /// The real builder: the render graph of the pictures and the snapshot the
    /// timeline mix is made from, on the media pool, handed out as a
    /// `TimelineCompositionPlayerItem`. It opens no media file for the sound.
    static NestedBuilder compositionBuilder();

    /// Item of the newest build that finished; nullptr before any finished or when it placed nothing.
    const TimelinePlayerItemPtr& playerItem() const { return m_playerItem; }
    bool isBuilding() const { return m_isBuilding; }
    /// Mutation count of the last accepted request; −1 so that a first request with 0 is accepted.
    qint64 lastMutationCount() const { return m_lastMutationCount; }

    /// Requests a build of `timeline` with the project's `assets`, unless
    /// `mutationCount` is the last accepted one. When two assets share an id,
    /// the first in the list is used.
    void rebuild(const Timeline& timeline, const QList<MediaAsset>& assets, qint64 mutationCount,
                 const QMap<QString, Timeline>& nested = {});

    /// Makes the next `rebuild` build whatever its mutation count: what the timeline
    /// sounds like changed without an edit (a role was muted or unmuted).
    void forgetLastRequest();

    /// The assets keyed by id, the first of equal ids winning.
    static QHash<QString, MediaAsset> indexAssets(const QList<MediaAsset>& assets);

Q_SIGNALS:
    /// `playerItem()` or `isBuilding()` changed.
    void changed();

private:
    struct Request {
        Timeline timeline;
        QList<MediaAsset> assets;
        QMap<QString, Timeline> nested;
        quint64 generation = 0;
    };
    void start(const Timeline& timeline, const QList<MediaAsset>& assets, const QMap<QString, Timeline>& nested,
               quint64 generation);
    /// A started build has ended: the waiting request starts, then the item is published.
    void buildEnded(quint64 generation, TimelinePlayerItemPtr item);
    void finish(quint64 generation, TimelinePlayerItemPtr item);

    NestedBuilder m_builder;
    TimelinePlayerItemPtr m_playerItem;
    bool m_isBuilding = false;
    qint64 m_lastMutationCount = -1;
    quint64 m_requestedGeneration = 0;
    quint64 m_publishedGeneration = 0;
    bool m_buildRunning = false;
    /// The newest request accepted while a build runs.
    std::optional<Request> m_waiting;
};

} // namespace oryn
