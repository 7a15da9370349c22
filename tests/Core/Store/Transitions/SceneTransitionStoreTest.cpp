#include "Core/Store/Transitions/SceneTransitionStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace oryn::test {
namespace {

class SceneTransitionStoreTest : public ::testing::Test {
protected:
    // Delivers posted events until the analysis has published its list.
    void finish()
    {
        QDeadlineTimer deadline(600'000);
        while (store.isAnalyzing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(store.isAnalyzing());
    }

    static PerceptionGraph graph(const QList<std::pair<const char*, const char*>>& scenes)
    {
        PerceptionGraph g;
        qint64 start = 0;
        for (const auto& [summary, mood] : scenes) {
            PerceptionScene s;
            s.id = QString::number(start);
            s.startFrame = start;
            s.endFrame = start += 100;
            s.summary = QString::fromUtf8(summary);
            if (*mood)
                s.mood = QString::fromUtf8(mood);
            g.scenes.append(s);
        }
        return g;
    }

    JobRegistry jobs{2};
    SceneTransitionStore store{jobs};
};

TEST_F(SceneTransitionStoreTest, AnAnalysisRunsAsAJobAndPublishesTheWholeListAtOnce)
{
    EXPECT_EQ(store.defaultDurationFrames(), 15);
    EXPECT_EQ(store.filterCategory(), u"All"_s);
    EXPECT_TRUE(store.aiSuggest());
    EXPECT_EQ(store.selectedType(), TransitionType::crossDissolve);

    QSignalSpy changed(&store, &SceneTransitionStore::changed);
    store.setDefaultDurationFrames(20);
    std::optional<Timeline> t = timeline(u"t"_s, {clip(u"a"_s, 0, 150), clip(u"b"_s, 150, 150)});
    store.analyze(t, graph({{"Calm lake", "calm"}, {"Car chase", "action"}, {"Street", ""}}));
    EXPECT_TRUE(store.isAnalyzing());
    EXPECT_TRUE(store.suggestions().isEmpty());
    // What the work was given is its own: changing the timeline now changes nothing.
    t.reset();
    const qsizetype before = changed.size();
    finish();
    EXPECT_EQ(changed.size(), before + 1) << "empty to complete in one step";
    ASSERT_EQ(store.suggestions().size(), 2);
    EXPECT_EQ(store.suggestions()[0].suggestedTransition, TransitionType::cut);
    EXPECT_EQ(store.suggestions()[0].outgoingClipID, u"a"_s);
    EXPECT_EQ(store.suggestions()[1].outgoingClipID, u"b"_s);
    EXPECT_EQ(store.suggestions()[1].durationFrames, 20);

    // Later changes to the default leave built suggestions as they are.
    store.setDefaultDurationFrames(30);
    EXPECT_EQ(store.suggestions()[0].durationFrames, 20);
}

TEST_F(SceneTransitionStoreTest, TheFilterFollowsTheSuggestedTypeOnly)
{
    store.analyze(std::nullopt, graph({{"Kitchen", ""}, {"Garden", ""}, {"Garden", ""}, {"Roof", ""}}));
    finish();
    ASSERT_EQ(store.suggestions().size(), 3);
    const QString first = store.suggestions()[0].id;
    store.setFilterCategory(u"Motion"_s);
    EXPECT_EQ(store.filteredSuggestions().size(), 2);
    store.setFilterCategory(u"Zoom"_s);
    EXPECT_TRUE(store.filteredSuggestions().isEmpty());
    store.setSuggestedTransition(first, TransitionType::zoomIn);
    store.setDurationFrames(first, 18);
    ASSERT_EQ(store.filteredSuggestions().size(), 1);
    EXPECT_EQ(store.filteredSuggestions()[0].id, first);
    EXPECT_EQ(store.filteredSuggestions()[0].durationFrames, 18);
    store.setFilterCategory(u"All"_s);
    EXPECT_EQ(store.filteredSuggestions().size(), 3);

    // A new analysis replaces the list, the user's changes with it.
    store.analyze(std::nullopt, graph({{"Kitchen", ""}, {"Garden", ""}}));
    finish();
    ASSERT_EQ(store.suggestions().size(), 1);
    EXPECT_EQ(store.suggestions()[0].suggestedTransition, TransitionType::pushLeft);
}

TEST_F(SceneTransitionStoreTest, ASecondAnalysisDropsTheFirstAndNothingEndsAnalysing)
{
    store.analyze(std::nullopt, graph({{"a", "happy"}, {"b", ""}, {"c", ""}}));
    store.analyze(std::nullopt, graph({{"only", ""}}));
    finish();
    EXPECT_TRUE(store.suggestions().isEmpty()) << "the first analysis's list is never published";
    store.analyze(std::nullopt, std::nullopt);
    finish();
    EXPECT_TRUE(store.suggestions().isEmpty());
}

TEST_F(SceneTransitionStoreTest, AStoreGoneBeforeItsAnalysisEndsIsNotCalled)
{
    auto gone = std::make_unique<SceneTransitionStore>(jobs);
    gone->analyze(std::nullopt, graph({{"a", ""}, {"b", ""}}));
    gone.reset();
    jobs.shutdown();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
} // namespace oryn::test
