/*
 * Exercises an editor store's visible state and the two user-wide lists kept beside it, custom
 * roles and colour grade presets. Store tests build a store with or without a project, change it,
 * then read the state back or count signals with a spy, which separates a real change from a
 * silent one. List tests reach the shared list through forDefaults, and check what was persisted
 * by opening a second, independent list on the same m_defaults or by reading the raw stored value.
 * Lists belong to the defaults rather than to a project, so they work in a store that has none.
 */
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"

#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/CustomRoleStore.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace oryn;
using namespace oryn::test;

namespace {
// Adds nothing to StoreTest; the separate type gives these tests a suite name of their own.
class StateTest : public StoreTest { };
} // namespace

TEST_F(StateTest, ANewStoreWithoutAProjectStartsFromTheDefaults)
{
    // nullopt means no project at all, which differs from a project with an empty list of
    // timelines. The view state still has usable values, so a view can draw before anything is
    // opened.
    auto store = makeStore(std::nullopt);
    EXPECT_FALSE(store->currentTimeline());
    EXPECT_FALSE(store->selectedClip());
    EXPECT_FALSE(store->project());
    EXPECT_TRUE(store->clips().isEmpty());
    EXPECT_TRUE(store->mediaAssetDict().isEmpty());
    EXPECT_DOUBLE_EQ(store->viewState().timelinePixelsPerFrame(), 0.08);
    EXPECT_EQ(store->viewState().visibleFrameRange(), (TimelineViewport{0, 1800}));
    EXPECT_EQ(store->viewState().videoAnimationParameter(), QStringLiteral("opacity"));
    EXPECT_EQ(store->viewState().audioAnimationParameter(), QStringLiteral("volume"));
    EXPECT_EQ(store->viewState().activeTool(), EditorTool::select);
    EXPECT_EQ(store->viewState().trimSubMode(), TrimSubMode::ripple);
    EXPECT_EQ(store->viewState().editMode(), TimelineEditMode::constrained);
    EXPECT_FALSE(store->canUndo());
    EXPECT_EQ(store->mutationCount(), 0);
}

TEST_F(StateTest, TheCurrentTimelineIsTheSelectedOneOrACompoundTimeline)
{
    // With several timelines and no explicit choice, the first in the project, T1, is the selected
    // one.
    auto store = makeStore(project(
        {timeline(QStringLiteral("T1"), {}), timeline(QStringLiteral("T2"), {}), timeline(QStringLiteral("T3"), {})}));
    EXPECT_EQ(store->selectedTimelineID(), QStringLiteral("T1"));
    store->setSelectedTimelineID(QStringLiteral("T3"));
    EXPECT_EQ(store->currentTimeline()->id, QStringLiteral("T3"));
    // Compound timelines sit in a map beside the ordinary list. The same selected id has to find a
    // timeline in either place, so selecting c1 works although the list holds only T1 to T3.
    store->updateProject([](Project& p) {
        p.compoundTimelines = QMap<QString, Timeline>{{QStringLiteral("c1"), timeline(QStringLiteral("c1"), {})}};
    });
    store->setSelectedTimelineID(QStringLiteral("c1"));
    EXPECT_EQ(store->currentTimeline()->id, QStringLiteral("c1"));
    // An id found in neither place gives no current timeline. The store doesn't fall back to T1,
    // so callers must check the result before using it.
    store->setSelectedTimelineID(QStringLiteral("nothing"));
    EXPECT_FALSE(store->currentTimeline());

    auto none = makeStore(project({}));
    EXPECT_FALSE(none->selectedTimelineID());
    EXPECT_FALSE(none->currentTimeline());
    // Nothing is selected here, yet the compound timeline filed under a default-constructed
    // QString becomes current. An unset selection is therefore looked up under that key instead of
    // ending the search early.
    none->updateProject([](Project& p) {
        p.compoundTimelines = QMap<QString, Timeline>{{QString(), timeline(QStringLiteral("under-empty"), {})}};
    });
    EXPECT_EQ(none->currentTimeline()->id, QStringLiteral("under-empty"));
}

TEST_F(StateTest, SeekClampsAtZeroOnlyAndSelectedClipSearchesConnectedClips)
{
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 10)},
                                             {connected(QStringLiteral("K"), 0, 5, QStringLiteral("A"))})}));
    QSignalSpy playhead(store.get(), &EditorStore::playheadFrameChanged);
    store->seek(-5); // clamps to 0, where the playhead already is: nothing to tell
    EXPECT_EQ(store->playheadFrame(), 0);
    // There is no upper limit: the only clips end at frame 10, and the playhead still goes to
    // 1000000. Code that reads the playhead can't assume it lies inside the timeline.
    store->seek(1000000);
    EXPECT_EQ(store->playheadFrame(), 1000000);
    // Two seeks but one signal, from the move 0 to 1000000.
    EXPECT_EQ(playhead.size(), 1);
    // K is a connected clip and is not in the primary storyline, so a lookup that walked only the
    // storyline would return nothing here.
    store->setSelectedClipIDs({QStringLiteral("K")});
    EXPECT_EQ(store->selectedClip()->id, QStringLiteral("K"));
    EXPECT_EQ(ids(store->clips()), (QList<QString>{"A", "K"}));
}

TEST_F(StateTest, AnInPlaceProjectChangePublishesOnceWithoutAnUndoStep)
{
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {})}));
    QSignalSpy projectSpy(store.get(), &EditorStore::projectChanged);
    QSignalSpy counts(store.get(), &EditorStore::mutationCountChanged);
    // updateProject announces the new project once but bypasses the undo history and the mutation
    // counter. An edit the user should be able to take back has to go through a recorded step
    // instead.
    store->updateProject([](Project& p) { p.name = QStringLiteral("Renamed"); });
    EXPECT_EQ(projectSpy.size(), 1);
    EXPECT_EQ(counts.size(), 0);
    EXPECT_FALSE(store->canUndo());
    EXPECT_EQ(store->project()->name, QStringLiteral("Renamed"));
}

TEST_F(StateTest, AnalysisPublishesTheBuiltGraphBackOnTheStoresThread)
{
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {})}));
    AnalysisResults& results = store->analysis();
    const Timeline timeline = *store->currentTimeline();
    results.analyzeProject(store->project()->id, timeline, {}, {}); // no builder: nothing happens
    EXPECT_FALSE(results.isAnalyzing());
    // The builder only has to return a future. This one finishes its work on a pool thread, so the
    // test covers the hand-over of a result between threads as well as the result itself.
    results.setPerceptionBuilder([](const QString&, const QString& timelineID, const Timeline&,
                                    const QMap<QString, MediaAsset>&, const QList<TranscriptWord>&, JobContext&) {
        // QPromise can be moved but not copied. Sharing it lets the pool task keep it alive after
        // the builder has returned; if the last owner went away before finish(), the future would
        // be cancelled.
        auto promise = std::make_shared<QPromise<PerceptionGraph>>();
        QFuture<PerceptionGraph> future = promise->future();
        promise->start();
        QThreadPool::globalInstance()->start([promise, timelineID] {
            PerceptionGraph graph;
            // The timeline id travels in the summary field, so the last check shows that the
            // builder was given the id of the analysed timeline.
            graph.scenes.append({{}, 0, 10, timelineID});
            promise->addResult(graph);
            promise->finish();
        });
        return future;
    });
    results.analyzeProject(store->project()->id, timeline, {}, {});
    // The pool task may already be done at this point. The check is stable as long as the result
    // is taken up through this thread's event loop, which has not run since the call; clearing the
    // flag from the worker would make it a race.
    EXPECT_TRUE(results.isAnalyzing());
    // qWaitFor processes events while it waits, which a plain sleep would not do. The 600'000 ms
    // is an upper limit of ten minutes, and the wait ends as soon as the flag drops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isAnalyzing(); }, 600'000));
    ASSERT_TRUE(results.perceptionGraph());
    EXPECT_EQ(results.perceptionGraph()->scenes[0].summary, QStringLiteral("T1"));
}

TEST_F(StateTest, ToolsAndTrimCursorsComeFromTheirRawValues)
{
    EXPECT_EQ(enumFromRaw<EditorTool>(u"blade"), EditorTool::blade);
    // Raw values match by exact case, and an unknown one gives nullopt rather than a default tool.
    EXPECT_EQ(enumFromRaw<EditorTool>(u"Blade"), std::nullopt);
    // For a ripple trim the cursor depends on the edge: the start gives resizeLeft and the end
    // resizeRight.
    EXPECT_EQ(trimCursor(TrimSubMode::ripple, TimelineTrimEdge::start), TrimCursor::resizeLeft);
    EXPECT_EQ(trimCursor(TrimSubMode::ripple, TimelineTrimEdge::end), TrimCursor::resizeRight);
    EXPECT_EQ(trimCursor(TrimSubMode::roll, TimelineTrimEdge::start), TrimCursor::resizeLeftRight);
    EXPECT_EQ(trimCursor(TrimSubMode::slide, TimelineTrimEdge::end), TrimCursor::openHand);
}

// ---- custom roles and grade presets

TEST_F(StateTest, CustomRolesAreNormalisedDeduplicatedAndStored)
{
    auto store = makeStore(std::nullopt);
    const auto roles = CustomRoleStore::forDefaults(store->defaults());
    // Names are trimmed and lowercased before they are compared. "  Voice Over\t" becomes "voice
    // over", so "VOICE OVER" counts as a duplicate; "Music" and the blank name add nothing either,
    // which leaves one role.
    roles->add(QStringLiteral("  Voice Over\t"));
    roles->add(QStringLiteral("VOICE OVER"));
    roles->add(QStringLiteral("Music"));
    roles->add(QStringLiteral("   "));
    EXPECT_EQ(roles->roles(), QStringList{QStringLiteral("voice over")});
    // Removal does not normalise its argument. "Voice Over" matches no stored entry and the list
    // stays at one; the exact "voice over" further down removes it.
    roles->remove(QStringLiteral("Voice Over"));
    EXPECT_EQ(roles->roles().size(), 1);
    // Constructed directly rather than through forDefaults, so this list has to load what was
    // written and can't just repeat the shared object's memory.
    EXPECT_EQ(CustomRoleStore(*m_defaults).roles(), QStringList{QStringLiteral("voice over")});
    // Stored as the string list earlier builds wrote and read.
    EXPECT_EQ(m_defaults->stringListValue(QStringLiteral("oryn.customRoles")),
              QStringList{QStringLiteral("voice over")});
    roles->remove(QStringLiteral("voice over"));
    EXPECT_TRUE(CustomRoleStore(*m_defaults).roles().isEmpty());
    // Roles are a user setting, so adding and removing them doesn't count as a change to the
    // project.
    EXPECT_EQ(store->mutationCount(), 0);
}

TEST_F(StateTest, EveryEditorOverOneDefaultsSharesOneRoleAndPresetList)
{
    auto first = makeStore(std::nullopt);
    auto second = makeStore(std::nullopt);
    const auto firstRoles = CustomRoleStore::forDefaults(first->defaults());
    const auto secondRoles = CustomRoleStore::forDefaults(second->defaults());
    const auto firstPresets = ColorGradePresetStore::forDefaults(first->defaults());
    const auto secondPresets = ColorGradePresetStore::forDefaults(second->defaults());
    // These compare pointers, not contents: both editors hold the very same object, so neither can
    // work from an outdated list.
    EXPECT_EQ(firstRoles, secondRoles);
    EXPECT_EQ(firstPresets, secondPresets);
    // The spies watch the second editor's pointers while the edits go through the first's.
    QSignalSpy roles(secondRoles.get(), &CustomRoleStore::changed);
    QSignalSpy presets(secondPresets.get(), &ColorGradePresetStore::changed);
    firstRoles->add(QStringLiteral("foley"));
    firstPresets->save(QStringLiteral("Look"), GradeParams{});
    EXPECT_EQ(secondRoles->roles(), QStringList{QStringLiteral("foley")});
    EXPECT_EQ(secondPresets->presets().size(), 1);
    EXPECT_EQ(roles.count(), 1);
    EXPECT_EQ(presets.count(), 1);
    // The second window's save keeps the first window's preset.
    secondPresets->save(QStringLiteral("Other"), GradeParams{});
    EXPECT_EQ(ColorGradePresetStore(*m_defaults).presets().size(), 2);
}

TEST_F(StateTest, GradePresetsSurviveANewStoreWithTheirDate)
{
    auto store = makeStore(std::nullopt);
    const auto presets = ColorGradePresetStore::forDefaults(store->defaults());
    GradeParams warm;
    warm.temperature = 12.5;
    warm.sceneName = QStringLiteral("Sunset");
    presets->save(QStringLiteral("Look"), warm);
    // A name doesn't identify a preset. Saving "Look" again adds a second entry with its own id
    // instead of replacing the first.
    presets->save(QStringLiteral("Look"), GradeParams{});
    const auto saved = presets->presets();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_NE(saved[0].id, saved[1].id);

    const QByteArray stored = *m_defaults->dataValue(QStringLiteral("oryn.colorGradePresets"));
    const auto tree = parseJson(stored);
    ASSERT_TRUE(tree);
    // The date is stored as a plain number of seconds since the reference date, not as text.
    // Changing that form would make presets already stored unreadable.
    EXPECT_TRUE((*tree)[0]["createdAt"].is_number());
    EXPECT_NEAR((*tree)[0]["createdAt"].get<double>(), secondsSinceReferenceDate(saved[0].createdAt), 1e-6);
    EXPECT_FALSE(stored.contains('\n'));

    // The comparison covers whole presets, so the date has to come back from its stored number
    // exactly equal.
    EXPECT_EQ(ColorGradePresetStore(*m_defaults).presets(), saved);
}

TEST_F(StateTest, OneUnreadablePresetDoesNotWipeTheOthersAtTheNextSave)
{
    const QByteArray good =
        R"({"id":"P1","name":"Good","grade":{"exposure":0,"contrast":0,"brightness":0,"highlights":0,"shadows":0,"saturation":0,"temperature":0,"tint":0,"sceneName":""},"createdAt":1.5})";
    // Valid JSON, but with no createdAt and an empty grade, so this one element can't become a
    // preset while its neighbour can.
    const QByteArray bad = R"({"id":"P2","name":"No date","grade":{}})";
    m_defaults->setData(QStringLiteral("oryn.colorGradePresets"), "[" + good + "," + bad + "]");

    auto store = makeStore(std::nullopt);
    auto presets = ColorGradePresetStore::forDefaults(store->defaults());
    ASSERT_EQ(presets->presets().size(), 1);
    EXPECT_EQ(presets->presets()[0].name, QStringLiteral("Good"));

    presets->save(QStringLiteral("New"), GradeParams{});
    const auto tree = parseJson(*m_defaults->dataValue(QStringLiteral("oryn.colorGradePresets")));
    ASSERT_TRUE(tree);
    // The good preset, the unreadable one and the new one. A save writes unreadable elements back
    // untouched, so the file holds three entries while the list offers two.
    ASSERT_EQ(tree->size(), 3u);
    QStringList names;
    for (const auto& element : *tree)
        names.append(QString::fromStdString(element["name"].get<std::string>()));
    EXPECT_TRUE(names.contains(QStringLiteral("No date")));
    EXPECT_EQ(ColorGradePresetStore(*m_defaults).presets().size(), 2);
    // Lets go of the shared list and its editor before the stored data is replaced. With either
    // still alive, forDefaults could hand back the list loaded earlier and the new bytes might not
    // be read.
    presets.reset();
    store.reset();

    // Data that is not a preset array at all gives no presets.
    m_defaults->setData(QStringLiteral("oryn.colorGradePresets"), "not json");
    EXPECT_TRUE(ColorGradePresetStore::forDefaults(makeStore(std::nullopt)->defaults())->presets().isEmpty());
}
