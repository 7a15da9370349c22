// A clip's jobs end when an edit removes the clip, a project's when another
// project replaces it or the editor closes; the jobs of what stays run on.

#include "Core/Store/OwnedJobsCanceller.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

class OwnedJobs : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)})}));
        canceller = std::make_unique<OwnedJobsCanceller>(*store);
    }
    void TearDown() override
    {
        registry.shutdown();
        StoreTest::TearDown();
    }

    Job<void> held(const QString& owner, const QString& kind)
    {
        return registry.start({owner, kind}, [](JobContext& context) { context.waitUntilCancelled(); });
    }

    JobRegistry registry;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<OwnedJobsCanceller> canceller;
};

TEST_F(OwnedJobs, DeletingAClipCancelsItsJobsOnly)
{
    auto cutsOfA = held(QStringLiteral("a"), QStringLiteral("sceneCuts"));
    auto proxyOfA = held(QStringLiteral("a"), QStringLiteral("proxy"));
    auto cutsOfB = held(QStringLiteral("b"), QStringLiteral("sceneCuts"));
    auto ofProject = held(QStringLiteral("PROJECT-1"), QStringLiteral("perception"));

    ASSERT_TRUE(store->deleteClips({QStringLiteral("a")}));
    EXPECT_TRUE(cutsOfA.isCancelled());
    EXPECT_TRUE(proxyOfA.isCancelled());
    EXPECT_FALSE(cutsOfB.isCancelled()) << "a clip that stays keeps its work";
    EXPECT_FALSE(ofProject.isCancelled());
    cutsOfA.waitForFinished();
    proxyOfA.waitForFinished();
    EXPECT_FALSE(registry.running(QStringLiteral("a"))) << "the removed clip's jobs have returned";
    EXPECT_TRUE(registry.running(QStringLiteral("b")));
}

TEST_F(OwnedJobs, AnEditThatKeepsTheClipCancelsNothing)
{
    auto cutsOfA = held(QStringLiteral("a"), QStringLiteral("sceneCuts"));
    ASSERT_TRUE(store->renameClip(QStringLiteral("a"), QStringLiteral("Renamed")));
    ASSERT_EQ(store->currentTimeline()->primaryStoryline.at(0).name, QStringLiteral("Renamed"));
    EXPECT_FALSE(cutsOfA.isCancelled());
    ASSERT_TRUE(store->deleteClips({QStringLiteral("a")}));
    EXPECT_TRUE(cutsOfA.isCancelled());
}

TEST_F(OwnedJobs, ReplacingOrClosingTheProjectCancelsItsJobs)
{
    auto ofProject = held(QStringLiteral("PROJECT-1"), QStringLiteral("perception"));
    auto ofOther = held(QStringLiteral("PROJECT-2"), QStringLiteral("perception"));
    store->updateProject([](Project& p) { p.name = QStringLiteral("Same project"); });
    EXPECT_FALSE(ofProject.isCancelled()) << "a change of the same project is not a close";

    Project next = project({timeline(QStringLiteral("U"), {clip(QStringLiteral("c"), 0, 30)})});
    next.id = QStringLiteral("PROJECT-2");
    store->setProject(next);
    EXPECT_TRUE(ofProject.isCancelled());
    EXPECT_FALSE(ofOther.isCancelled());

    canceller.reset();
    EXPECT_TRUE(ofOther.isCancelled()) << "closing the editor closes its project";
}

} // namespace
} // namespace oryn
