// The project browser lists the catalog's entries at once and refreshes them from
// their packages in a job: a package of a large project takes a while to decode,
// and returning to the browser must not wait for every one of them.

#include "AppFixture.h"

#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <utility>

namespace oryn {
namespace {

class ProjectCatalogRefresh : public test::AppTest {
protected:
    bool settle(ORYNApp& app)
    {
        return QTest::qWaitFor([&] { return !app.isRefreshingProjectCatalog(); }, 600'000);
    }
};

/// The stores' catalog, with each package refresh noting its thread and, when asked,
/// holding its first refresh back (after it has read the package) until released.
struct WatchedCatalog : ProjectStoresCatalog {
    struct Shared {
        std::mutex mutex;
        QList<QThread*> threads;
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        bool holdFirst = false;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    std::function<ProjectCatalogItem(const ProjectCatalogItem&)> packageRefresh() override
    {
        return [shared = shared](const ProjectCatalogItem& item) {
            ProjectCatalogItem refreshed = ProjectCatalogStore::refreshedFromPackage(item);
            bool hold = false;
            {
                std::lock_guard lock(shared->mutex);
                shared->threads.append(QThread::currentThread());
                hold = shared->holdFirst && shared->threads.size() == 1;
            }
            if (hold)
                shared->opened.wait();
            return refreshed;
        };
    }
    /// Whether a refresh has read its package (and, held, waits), within a while.
    bool waitForFirstRead()
    {
        return QTest::qWaitFor(
            [&] {
                std::lock_guard lock(shared->mutex);
                return !shared->threads.isEmpty();
            },
            600'000);
    }
    void release()
    {
        if (!std::exchange(released, true))
            shared->gate.set_value();
    }
    // A failed check never leaves a refresh waiting (the registry's shutdown would).
    ~WatchedCatalog() override { release(); }
    bool released = false;
};

TEST_F(ProjectCatalogRefresh, TheBrowserListsStoredEntriesAtOnceAndReadsPackagesOffTheGuiThread)
{
    const auto a = newProject(QStringLiteral("Kept"));
    const auto b = newProject(QStringLiteral("Other"));
    // Changed on disk behind the catalog's back, as another program would.
    rewriteProject(a.filePath, [](Project& p) {
        p.name = QStringLiteral("Renamed Inside");
        p.timelines.first().durationFrames = 480;
    });
    WatchedCatalog watched;
    auto app = make(&watched);
    int notices = 0;
    QObject::connect(app.get(), &ORYNApp::changed, [&] { ++notices; });

    app->windowContentShown();
    ASSERT_EQ(app->projectCatalog().size(), 2);
    EXPECT_EQ(app->projectCatalog().last().name, QStringLiteral("Kept"));
    EXPECT_TRUE(app->isRefreshingProjectCatalog());
    const int listedNotices = notices;

    ASSERT_TRUE(settle(*app));
    EXPECT_GT(notices, listedNotices);
    ASSERT_EQ(app->projectCatalog().size(), 2);
    const auto listed = std::find_if(app->projectCatalog().cbegin(), app->projectCatalog().cend(),
                                     [&](const ProjectCatalogItem& item) { return item.id == a.id; });
    ASSERT_NE(listed, app->projectCatalog().cend());
    EXPECT_EQ(listed->name, QStringLiteral("Renamed Inside"));
    EXPECT_EQ(listed->durationFrames, 480);
    // The catalog on disk holds the refresh too.
    EXPECT_EQ(entry(a.id).name, QStringLiteral("Renamed Inside"));
    EXPECT_EQ(entry(b.id).name, QStringLiteral("Other"));

    ASSERT_EQ(watched.shared->threads.size(), 2);
    for (QThread* thread : watched.shared->threads)
        EXPECT_NE(thread, QThread::currentThread());
}

TEST_F(ProjectCatalogRefresh, ANewerRefreshReplacesOneStillRunning)
{
    JobRegistry registry;
    jobs = &registry;
    const auto a = newProject(QStringLiteral("Start"));
    rewriteProject(a.filePath, [](Project& p) { p.name = QStringLiteral("First Read"); });
    WatchedCatalog watched;
    watched.shared->holdFirst = true;
    auto app = make(&watched);
    app->windowContentShown();
    // The first refresh has read "First Read" and is held before the package changes:
    // otherwise the newer refresh could be the first to read, and be the one held.
    ASSERT_TRUE(watched.waitForFirstRead());

    rewriteProject(a.filePath, [](Project& p) { p.name = QStringLiteral("Second Read"); });
    app->toggleFavorite(a.id); // lists again and refreshes anew
    ASSERT_TRUE(settle(*app));
    EXPECT_EQ(app->projectCatalog().first().name, QStringLiteral("Second Read"));
    EXPECT_TRUE(app->projectCatalog().first().isFavorite);

    // The older refresh ends now: what it read is dropped, in the list and on disk.
    watched.release();
    registry.waitForIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->projectCatalog().first().name, QStringLiteral("Second Read"));
    EXPECT_EQ(entry(a.id).name, QStringLiteral("Second Read"));
    EXPECT_TRUE(entry(a.id).isFavorite);
}

// An entry opened (stamped in place) while the refresh runs keeps its stamp and its
// place at the top when the refresh lands.
TEST_F(ProjectCatalogRefresh, ARefreshEndingAfterAnOpenKeepsTheOpenedEntryFirst)
{
    JobRegistry registry;
    jobs = &registry;
    const auto older = newProject(QStringLiteral("Older"));
    newProject(QStringLiteral("Newer"));
    WatchedCatalog watched;
    watched.shared->holdFirst = true;
    auto app = make(&watched);
    app->windowContentShown();
    const QString openedAt = advance();
    app->openProject(older.id);
    ASSERT_TRUE(app->isWorkspaceRoute());

    watched.release();
    ASSERT_TRUE(settle(*app));
    EXPECT_EQ(app->projectCatalog().first().id, older.id);
    EXPECT_EQ(app->projectCatalog().first().lastOpenedAtISO8601, openedAt);
    EXPECT_EQ(entry(older.id).lastOpenedAtISO8601, openedAt);
}

TEST_F(ProjectCatalogRefresh, StoringARefreshKeepsTheCatalogsOwnFlags)
{
    const auto a = newProject(QStringLiteral("A"));
    rewriteProject(a.filePath, [](Project& p) { p.name = QStringLiteral("Inside"); });
    // Read from the package before the user archived and starred the entry.
    const ProjectCatalogItem refreshed = ProjectCatalogStore::refreshedFromPackage(entry(a.id));
    ASSERT_TRUE(ProjectCatalogStore::archiveProject(a.id));
    ASSERT_TRUE(ProjectCatalogStore::toggleFavorite(a.id));

    ASSERT_TRUE(ProjectCatalogStore::storeRefreshedListings({refreshed}));
    const ProjectCatalogItem stored = entry(a.id);
    EXPECT_EQ(stored.name, QStringLiteral("Inside"));
    EXPECT_TRUE(stored.status.archived);
    EXPECT_TRUE(stored.isFavorite);
}

} // namespace
} // namespace oryn
