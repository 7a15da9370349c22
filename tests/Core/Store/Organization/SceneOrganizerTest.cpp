/*
 * Checks the scene cards of a project: adding them by hand, detecting them, then filtering,
 * sorting and timing them. Detection has two forms. The static one returns its cards directly,
 * which suits checks of titles, categories and times, while the store's own runs in the background
 * and appends to the cards already there, so a helper turns the event loop until it ends.
 * Perception scenes and clips are given in frames and cards in seconds, so the frame rate decides
 * the times expected here.
 */
#include "Core/Store/Organization/SceneOrganizerStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Start and end are frames, unlike those of card() below, which are seconds.
PerceptionScene perceptionScene(qint64 start, qint64 end, const QString& summary = {},
                                std::optional<QString> mood = std::nullopt)
{
    PerceptionScene s;
    s.startFrame = start;
    s.endFrame = end;
    s.summary = summary;
    s.mood = std::move(mood);
    return s;
}

// The id is derived from the number, so cards put into one list need different numbers to stay
// distinct.
Scene card(qint64 number, const QString& title, SceneCategory category, double start, double end)
{
    Scene s;
    s.id = QStringLiteral("s%1").arg(number);
    s.sceneNumber = number;
    s.title = title;
    s.category = category;
    s.startTime = start;
    s.endTime = end;
    return s;
}

/// Runs detection and waits for its cards (they land on a later turn).
void detect(SceneOrganizerStore& store, std::optional<PerceptionGraph> graph, std::optional<Timeline> timeline)
{
    // The spy is connected before detection starts, because a signal sent during the call itself
    // would otherwise be missed. A whole run gives exactly two signals, even when it produces no
    // card.
    QSignalSpy changed(&store, &SceneOrganizerStore::changed);
    store.autoDetectScenes(std::move(graph), std::move(timeline));
    EXPECT_TRUE(store.isDetecting());
    while (store.isDetecting())
        QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 2);
}

// An empty store still gives a readable total, "0s", and not an empty text.
TEST(SceneOrganizer, ANewStoreIsEmpty)
{
    SceneOrganizerStore store;
    EXPECT_TRUE(store.scenes().isEmpty());
    EXPECT_EQ(store.totalDuration(), 0);
    EXPECT_EQ(store.approvedCount(), 0);
    EXPECT_EQ(store.totalDurationText(), QStringLiteral("0s"));
    EXPECT_TRUE(store.filteredScenes().isEmpty());
}

// A card added by hand lasts 60 seconds and begins where the previous one ends: 0 to 60, then 60
// to 120. It gets the next number, a title made from that number, the dialogue category and an id
// of its own.
TEST(SceneOrganizer, HandMadeCardsFollowTheLastOne)
{
    SceneOrganizerStore store;
    store.addScene();
    store.addScene();
    ASSERT_EQ(store.scenes().size(), 2);
    EXPECT_EQ(store.scenes()[0].title, QStringLiteral("Scene 1"));
    EXPECT_EQ(store.scenes()[0].startTime, 0);
    EXPECT_EQ(store.scenes()[0].endTime, 60);
    EXPECT_EQ(store.scenes()[1].sceneNumber, 2);
    EXPECT_EQ(store.scenes()[1].startTime, 60);
    EXPECT_EQ(store.scenes()[1].endTime, 120);
    EXPECT_EQ(store.scenes()[1].category, SceneCategory::dialogue);
    EXPECT_NE(store.scenes()[0].id, store.scenes()[1].id);
}

// The last argument of detect() is the highest number in use, so 4 makes the first new card number
// 5. Times are frames divided by the rate: 90 frames at 30 give 3 s, and at rate 0, which counts
// as 1, they give 90 s. An empty summary falls back to "Scene 5", and a long one is cut to 40
// characters.
TEST(SceneOrganizer, PerceptionScenesBecomeCardsNumberedAfterTheLastCard)
{
    struct Case {
        const char* name;
        double frameRate;
        PerceptionScene scene;
        QString title;
        SceneCategory category;
        double end;
    };
    const QString longSummary = QStringLiteral("A summary that is certainly longer than forty characters");
    // Moods are matched without regard to case, as "Intense" and "PEACEFUL" show. The mood "calm
    // morning" is not a known one and falls back to dialogue.
    const Case cases[] = {
        {"30 fps", 30, perceptionScene(0, 90, QStringLiteral("Walk"), QStringLiteral("Intense")),
         QStringLiteral("Walk"), SceneCategory::action, 3},
        {"rate 0 counts as 1", 0, perceptionScene(0, 90, QString(), QStringLiteral("PEACEFUL")),
         QStringLiteral("Scene 5"), SceneCategory::establishing, 90},
        {"long summary", 30, perceptionScene(0, 30, longSummary, QStringLiteral("calm morning")), longSummary.left(40),
         SceneCategory::dialogue, 1},
        {"the builder's tense", 30, perceptionScene(0, 30, QStringLiteral("t"), QStringLiteral("tense")),
         QStringLiteral("t"), SceneCategory::action, 1},
        {"the builder's energetic", 30, perceptionScene(0, 30, QStringLiteral("e"), QStringLiteral("energetic")),
         QStringLiteral("e"), SceneCategory::action, 1},
        {"transition", 30, perceptionScene(0, 30, QStringLiteral("x"), QStringLiteral("transition")),
         QStringLiteral("x"), SceneCategory::transition, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The timeline has no clips, since only its frame rate matters once the graph brings
        // scenes.
        Timeline t = timeline(QStringLiteral("T"), {});
        t.frameRate = c.frameRate;
        PerceptionGraph g;
        g.scenes = {c.scene};
        const QList<Scene> made = SceneOrganizerStore::detect(g, t, 4);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0].sceneNumber, 5);
        EXPECT_EQ(made[0].title, c.title);
        EXPECT_EQ(made[0].category, c.category);
        EXPECT_DOUBLE_EQ(made[0].endTime, c.end);
        EXPECT_EQ(made[0].clipCount, 1);
    }
}

// At 30 fps each clip lasts 20 s. After "a" the run is 20 s long, too short; with "b" it reaches
// 40 s and becomes a card, titled after the clip that completed it. The 20 s of "c" left over do
// not reach thirty and give no card.
TEST(SceneOrganizer, WithoutPerceptionScenesTheStorylineIsGroupedInRunsOfThirtySeconds)
{
    Clip a = clip(QStringLiteral("a"), 0, 600);
    Clip b = clip(QStringLiteral("b"), 600, 600);
    Clip c = clip(QStringLiteral("c"), 1200, 600);
    Timeline t = timeline(QStringLiteral("T"), {a, b, c});
    t.frameRate = 30;
    // A graph without scenes must lead to the same grouping as no graph at all, which the gapped
    // timeline below uses.
    PerceptionGraph empty;
    const QList<Scene> made = SceneOrganizerStore::detect(empty, t, 0);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].title, QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(made[0].startTime, 0);
    EXPECT_DOUBLE_EQ(made[0].endTime, 40);

    // A gap is skipped; the clip after it is measured from its own start.
    Timeline gapped =
        timeline(QStringLiteral("G"),
                 {clip(QStringLiteral("g"), 0, 900, NLEClipType::gap), clip(QStringLiteral("x"), 900, 300)});
    gapped.frameRate = 30;
    const QList<Scene> run = SceneOrganizerStore::detect(std::nullopt, gapped, 0);
    ASSERT_EQ(run.size(), 1);
    // The gap fills 0 to 30 s and "x" 30 to 40 s. A card comes out although "x" itself lasts only
    // 10 s, and it ends where "x" ends.
    EXPECT_DOUBLE_EQ(run[0].endTime, 40);
    EXPECT_TRUE(SceneOrganizerStore::detect(std::nullopt, std::nullopt, 0).isEmpty());
}

// Detection does not replace or merge: the same graph run twice gives four cards numbered 1 to 4,
// and cards made from the same scene still have different ids.
TEST(SceneOrganizer, DetectingTwiceAppendsASecondNumberedSet)
{
    SceneOrganizerStore store;
    PerceptionGraph g;
    g.scenes = {perceptionScene(0, 30, QStringLiteral("one")), perceptionScene(30, 60, QStringLiteral("two"))};
    detect(store, g, std::nullopt);
    detect(store, g, std::nullopt);
    ASSERT_EQ(store.scenes().size(), 4);
    EXPECT_EQ(store.scenes()[3].sceneNumber, 4);
    EXPECT_NE(store.scenes()[0].id, store.scenes()[2].id);
    // Nothing to work from: no cards, and detection ends.
    detect(store, std::nullopt, std::nullopt);
    EXPECT_EQ(store.scenes().size(), 4);
}

TEST(SceneOrganizer, FiltersSearchAndSortShapeTheList)
{
    SceneOrganizerStore store;
    // Built through the store's own operations, then marked.
    for (int i = 0; i < 4; ++i)
        store.addScene();
    // The ids are copied out first, so the later steps do not depend on positions in a list that
    // changes.
    QList<QString> ids;
    for (const Scene& s : store.scenes())
        ids.append(s.id);
    store.toggleFlag(ids[0]);
    store.toggleFlag(ids[2]);
    store.toggleApprove(ids[1]);
    // An unknown id is ignored; the counts that follow are those of the three calls above.
    store.toggleFlag(QStringLiteral("nobody"));
    EXPECT_EQ(store.approvedCount(), 1);

    // The filters narrow each other. Cards 1 and 3 are flagged, the search, which ignores case,
    // leaves card 3, and the action category leaves none, since cards made by hand are dialogue.
    store.setShowOnlyFlagged(true);
    EXPECT_EQ(store.filteredScenes().size(), 2);
    store.setSearchText(QStringLiteral("SCENE 3"));
    ASSERT_EQ(store.filteredScenes().size(), 1);
    EXPECT_EQ(store.filteredScenes()[0].id, ids[2]);
    store.setFilterCategory(SceneCategory::action);
    EXPECT_TRUE(store.filteredScenes().isEmpty());
    store.setFilterCategory(std::nullopt);
    store.setSearchText({});
    store.setShowOnlyFlagged(false);

    store.removeScene(ids[3]);
    EXPECT_EQ(store.scenes().size(), 3);
    // The selection is a bare id that may outlive its card, so a reader of it must expect to find
    // no such scene.
    store.setSelectedSceneId(ids[0]);
    store.removeScene(ids[0]);
    EXPECT_EQ(store.selectedSceneId(), ids[0]) << "deleting does not clear the selection";
}

// Duration and rating sort from high to low, the number and the category from low to high. Cards 2
// and 3 both last 10 s and must keep their given order behind the 100 s card. By rating, card 3
// leads with 2, and the two unrated cards stay as 1, 2. By category the order is action, broll,
// dialogue.
TEST(SceneOrganizer, SortingIsStableAndByRawCategory)
{
    QList<Scene> cards = {card(1, QStringLiteral("long"), SceneCategory::dialogue, 0, 100),
                          card(2, QStringLiteral("b"), SceneCategory::broll, 0, 10),
                          card(3, QStringLiteral("tie"), SceneCategory::action, 0, 10)};
    cards[2].rating = 2;
    struct Case {
        SceneSortField field;
        QList<qint64> order;
    };
    for (const Case& c : {Case{SceneSortField::sceneNumber, {1, 2, 3}}, Case{SceneSortField::duration, {1, 2, 3}},
                          Case{SceneSortField::category, {3, 2, 1}}, Case{SceneSortField::rating, {3, 1, 2}}}) {
        // Each field gets a new store with the cards in their given order; otherwise one sort
        // could influence how the next one breaks its ties.
        SceneOrganizerStore store;
        store.setScenes(cards);
        store.setSortBy(c.field);
        QList<qint64> got;
        for (const Scene& s : store.filteredScenes())
            got.append(s.sceneNumber);
        EXPECT_EQ(got, c.order) << rawValue(c.field).toStdString();
    }
    // Each card must survive a trip through JSON unchanged, including the rating set on the third
    // one.
    for (const Scene& s : cards) {
        Scene back;
        ASSERT_TRUE(fromJson(toJson(s), back));
        EXPECT_EQ(back, s);
    }
}

// Without a timeline the rate is taken as 30, so each scene of 30 frames lasts 1 s. The total of
// 10000 s is 166 × 60 + 40, hence "166m 40s". The search finds one card because titles run from 0
// to 9999 and no other contains that number.
TEST(SceneOrganizer, TenThousandCardsListAndCountQuickly)
{
    PerceptionGraph g;
    for (int i = 0; i < 10000; ++i)
        g.scenes.append(perceptionScene(i * 30, i * 30 + 30, QStringLiteral("Scene %1").arg(i)));
    SceneOrganizerStore store;
    detect(store, g, std::nullopt);
    ASSERT_EQ(store.scenes().size(), 10000);
    EXPECT_EQ(store.clipCount(), 10000);
    EXPECT_EQ(store.totalDurationText(), QStringLiteral("166m 40s"));
    store.setSearchText(QStringLiteral("scene 9999"));
    EXPECT_EQ(store.filteredScenes().size(), 1);
}

// A single card changes to minutes at 60 s, while the total does so only above 60, so the same
// minute reads "1m 0s" in one place and "60s" in the other. Fractions are cut, not rounded: 70.2 −
// 10.9 = 59.3 gives "59s", and so does a total of 59.9. An end before the start stays negative, an
// endless card shows a dash, and 3600 s stays in minutes, as "60m 0s".
TEST(SceneOrganizer, DurationTextsSwitchToMinutesAtDifferentPlaces)
{
    struct Case {
        double start, end;
        const char* row;
    };
    for (const Case& c : {Case{10.9, 70.2, "59s"}, Case{0, 60, "1m 0s"}, Case{0, 725, "12m 5s"}, Case{5, 2, "-3s"},
                          Case{0, std::numeric_limits<double>::infinity(), "\u2014"}}) {
        Scene s = card(1, {}, SceneCategory::dialogue, c.start, c.end);
        EXPECT_EQ(s.durationFormatted(), QString::fromUtf8(c.row)) << c.end;
    }
    SceneOrganizerStore store;
    store.addScene(); // exactly 60 s
    EXPECT_EQ(store.totalDurationText(), QStringLiteral("60s"));
    EXPECT_EQ(store.scenes()[0].durationFormatted(), QStringLiteral("1m 0s"));
    store.addScene();
    EXPECT_EQ(store.totalDurationText(), QStringLiteral("2m 0s"));
    for (const auto& [end, text] : {std::pair{59.9, "59s"}, std::pair{61.0, "1m 1s"}, std::pair{3600.0, "60m 0s"}}) {
        store.setScenes({card(1, {}, SceneCategory::dialogue, 0, end)});
        EXPECT_EQ(store.totalDurationText(), QLatin1String(text));
    }
}

} // namespace
} // namespace oryn::test
