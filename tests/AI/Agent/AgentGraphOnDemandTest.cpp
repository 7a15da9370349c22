#include "AgentFixtures.h"

#include "AI/Agent/AgentGraphSource.h"
#include "AI/Provider/PerceptionMedia.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Store/TimelineViewState.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

using namespace oryn;
using namespace oryn::test;

namespace {

/// The local files, counting how often each is opened for pictures or sound.
class CountingMedia final : public PerceptionMedia {
public:
    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        count(path);
        return m_files->openFrames(path, size);
    }
    PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                      const std::atomic<bool>* cancel) override
    {
        count(path);
        return m_files->measureAudio(path, start, length, cancel);
    }
    int opens(const QString& path) const
    {
        const QMutexLocker locker(&m_lock);
        return m_opens.value(path);
    }

private:
    void count(const QString& path)
    {
        const QMutexLocker locker(&m_lock);
        ++m_opens[path];
    }

    std::shared_ptr<PerceptionMedia> m_files = PerceptionMedia::files();
    mutable QMutex m_lock;
    QHash<QString, int> m_opens;
};

class AgentGraphOnDemand : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        path = fixtures.indexedH264Mp4();
        ASSERT_FALSE(path.isEmpty());
        MediaAsset asset;
        asset.id = QStringLiteral("asset-1");
        asset.name = QStringLiteral("indexed");
        asset.filePath = path;
        Clip a = clip(QStringLiteral("A"), 0, 60);
        a.assetId = asset.id;
        Clip b = clip(QStringLiteral("B"), 60, 60);
        b.assetId = asset.id;
        b.sourceInFrame = 60;
        b.sourceOutFrame = 120;
        open({timeline(QStringLiteral("T"), {a, b})}, {asset});
        agent->graphSource().setMedia(media);
    }
    PerceptionGraph graph() { return awaited(agent->buildGraph(current())); }

    MediaFixtures fixtures{fixtureCacheDir()};
    QString path;
    std::shared_ptr<CountingMedia> media = std::make_shared<CountingMedia>();
};

TEST_F(AgentGraphOnDemand, AnUnchangedDocumentIsAnalysedOnce)
{
    const PerceptionGraph first = graph();
    EXPECT_EQ(first.projectID, QStringLiteral("PROJECT-1"));
    EXPECT_EQ(first.timelineID, QStringLiteral("T"));
    // The numbered frames flip their blocks abruptly, which the graph may take for
    // cuts inside a clip; each of the two clips starts a shot of its own.
    ASSERT_EQ(std::count_if(first.shots.begin(), first.shots.end(),
                            [](const PerceptionShot& shot) { return shot.id.count(QLatin1Char('_')) == 1; }),
              2);
    const int opened = media->opens(path);
    EXPECT_GT(opened, 0);

    const PerceptionGraph second = graph();
    EXPECT_EQ(second, first);
    EXPECT_EQ(media->opens(path), opened);
    EXPECT_EQ(agent->graphSource().buildCount(), 1);
    // Building on demand leaves the store's own graph alone.
    EXPECT_FALSE(store->analysis().perceptionGraph().has_value());

    // An edit makes the kept graph stale: the media is read again.
    store->execute(
        std::make_shared<const MoveClipCommand>(current(), QStringLiteral("B"), 90, 0, store->viewState().editMode()));
    const PerceptionGraph third = graph();
    EXPECT_EQ(agent->graphSource().buildCount(), 2);
    EXPECT_GT(media->opens(path), opened);
    EXPECT_EQ(std::count_if(third.shots.begin(), third.shots.end(),
                            [](const PerceptionShot& shot) { return shot.id.count(QLatin1Char('_')) == 1; }),
              2);
}

TEST_F(AgentGraphOnDemand, TheStoresGraphIsUsedWhileItIsCurrent)
{
    PerceptionGraph published;
    published.projectID = QStringLiteral("PROJECT-1");
    published.timelineID = QStringLiteral("T");
    published.generatedAtISO8601 = QStringLiteral("published");
    store->analysis().setPerceptionGraph(published, store->mutationCount());
    EXPECT_EQ(graph(), published);
    EXPECT_EQ(media->opens(path), 0);

    // A graph of another timeline, or one older than the last edit, is not.
    Timeline renamed = current();
    renamed.name = QStringLiteral("Renamed");
    store->execute(snapshot(QStringLiteral("Rename"), current(), renamed));
    const PerceptionGraph rebuilt = graph();
    EXPECT_NE(rebuilt.generatedAtISO8601, published.generatedAtISO8601);
    EXPECT_EQ(agent->graphSource().buildCount(), 1);
    EXPECT_GT(media->opens(path), 0);
}

TEST_F(AgentGraphOnDemand, AStoppedBuildIsNotKept)
{
    const auto cancel = std::make_shared<std::atomic<bool>>(true);
    awaited(agent->graphSource().graph(current(), *store, cancel));
    graph();
    EXPECT_EQ(agent->graphSource().buildCount(), 2);
}

} // namespace
