// Batch edits over mixed selections: the summary shows an attribute as mixed
// while the selected clips differ, every batch edit reaches all of them, and
// each edit is one undo step that one undo takes back whole; a volume drag is one
// step too.

#include "Core/Engine/Timeline/SetClipRatingCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/Inspector/BatchSelectionSummary.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

namespace oryn {
namespace {

using namespace test;

// Holds three selected clips that disagree on purpose. On the storyline, a covers frames 0 to 60
// and b covers 60 to 150; c is connected to a at frame 10 and lasts 30. Rating, role and volume
// differ between a and b, the red label is shared by a and b but not by c, and only c is disabled.
class BatchEditsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 60);
        a.editDetails().rating = 2;
        a.editDetails().colorLabel = QStringLiteral("red");
        a.editDetails().semanticRole = QStringLiteral("dialogue");
        a.editDetails().audio.volume = 0.5;
        Clip b = clip(QStringLiteral("b"), 60, 90);
        b.editDetails().rating = 4;
        b.editDetails().colorLabel = QStringLiteral("red");
        b.editDetails().semanticRole = QStringLiteral("music");
        b.editDetails().audio.volume = 1.0;
        Clip c = connected(QStringLiteral("c"), 10, 30, QStringLiteral("a"));
        c.disabled = true;
        store = makeStore(project({timeline(QStringLiteral("T"), {a, b}, {c})}));
        store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }

    // Builds the summary anew from the store on each call, so it follows both the timeline and the
    // selection of that moment. A test that changes the selection therefore gets a summary of
    // other clips afterwards.
    BatchSelectionSummary summary() const
    {
        const Timeline t = *store->currentTimeline();
        return BatchSelectionSummary::make(BatchSelectionSummary::selectedClips(t, store->selectedClipIDs()),
                                           t.frameRate, store->analysis().clipQualityReports(),
                                           CustomRoleStore::forDefaults(store->defaults())->roles());
    }

    // Gives the ids in the summary's order, storyline clips before connected ones, whatever order
    // the selection itself has.
    QList<QString> selection() const { return ids(summary().clips); }

    std::unique_ptr<EditorStore> store;
};

TEST_F(BatchEditsTest, MixedSelectionShowsDifferingValuesAsMixedAndSharedOnesAsCommon)
{
    const BatchSelectionSummary s = summary();
    EXPECT_EQ(ids(s.clips), (QList<QString>{"a", "b", "c"})); // storyline first, then connected
    EXPECT_TRUE(s.rating.mixed);
    // A mixed attribute has no common value, so `common` has to be tested before it is read.
    EXPECT_FALSE(s.rating.common);
    EXPECT_TRUE(s.colorLabel.mixed); // c has none
    EXPECT_TRUE(s.volume.mixed);
    EXPECT_TRUE(s.disabled.mixed);
    EXPECT_FALSE(s.speed.mixed); // nobody has a speed: all play at 1
    EXPECT_EQ(s.speed.common, 1.0);
    EXPECT_EQ(s.lanes, 2);
    // 60 + 90 + 30 = 180 frames at 30 frames a second. The connected clip counts in full although
    // it plays over a.
    EXPECT_DOUBLE_EQ(s.totalSeconds, 6.0);
}

// One row of the batch test. `edit` returns whether it changed anything, `holds` is asked of each
// clip, and `uniformAfter` is asked of the new summary. A null `stepName` leaves the undo step's
// name unchecked.
struct BatchEditCase {
    const char* name;
    std::function<bool(EditorStore&, const QList<QString>&)> edit;
    std::function<bool(const Clip&)> holds;
    // For the rating, `common` is an optional inside an optional: the outer one says that the
    // clips agree, the inner one is empty when what they agree on is having no rating.
    std::function<bool(const BatchSelectionSummary&)> uniformAfter;
    const char* stepName;
};

TEST_F(BatchEditsTest, EachBatchEditReachesEveryClipAsOneUndoStep)
{
    // Each row sets a value that at least one clip does not have yet, since an edit that changes
    // nothing returns false. The disable row still works with c already disabled, because a and b
    // change.
    const QList<BatchEditCase> cases{
        {"rating", [](EditorStore& s, const QList<QString>& ids) { return s.setClipsRating(ids, 3); },
         [](const Clip& c) { return c.details().rating == 3; },
         [](const BatchSelectionSummary& s) { return !s.rating.mixed && s.rating.common == std::optional<qint64>(3); },
         "Rate Clip: 3 Stars"},
        {"clear rating", [](EditorStore& s, const QList<QString>& ids) { return s.setClipsRating(ids, std::nullopt); },
         [](const Clip& c) { return !c.details().rating; },
         [](const BatchSelectionSummary& s) { return !s.rating.mixed && s.rating.common && !*s.rating.common; },
         "Clear Clip Rating"},
        {"label",
         [](EditorStore& s, const QList<QString>& ids) { return s.setClipsColorLabel(ids, QStringLiteral("green")); },
         [](const Clip& c) { return c.details().colorLabel == QStringLiteral("green"); },
         [](const BatchSelectionSummary& s) { return !s.colorLabel.mixed; }, "Color Label: Green"},
        {"role",
         [](EditorStore& s, const QList<QString>& ids) { return s.setClipsSemanticRole(ids, QStringLiteral("broll")); },
         [](const Clip& c) { return c.details().semanticRole == QStringLiteral("broll"); },
         [](const BatchSelectionSummary& s) { return !s.role.mixed; }, "Assign Role: Broll"},
        {"disable", [](EditorStore& s, const QList<QString>& ids) { return s.setClipsDisabled(ids, true); },
         [](const Clip& c) { return c.disabled; },
         [](const BatchSelectionSummary& s) { return s.disabled.common == true; }, "Disable Clip"},
        {"volume", [](EditorStore& s, const QList<QString>& ids) { return s.setClipsVolume(ids, 1.5); },
         [](const Clip& c) { return c.details().audio.volume == 1.5; },
         [](const BatchSelectionSummary& s) { return s.volume.common == 1.5; }, "Set Volume"},
        {"speed", [](EditorStore& s, const QList<QString>& ids) { return s.setClipsSpeed(ids, 2.0); },
         [](const Clip& c) { return c.details().speed == 2.0; },
         [](const BatchSelectionSummary& s) { return s.speed.common == 2.0; }, nullptr},
    };
    for (const BatchEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the set-up again for a new store, so each row starts from the mixed clips, the full
        // selection and a fresh undo stack, not from what the row before left.
        SetUp();
        // A copy, not a reference, because the store's timeline changes below and the undo is
        // compared with this state.
        const Timeline before = *store->currentTimeline();
        const qsizetype steps = store->undoStack().size();
        ASSERT_TRUE(c.edit(*store, selection()));
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        if (c.stepName) {
            EXPECT_EQ(store->undoStack().last()->name(), QString::fromUtf8(c.stepName));
        }
        for (const Clip& clip : summary().clips)
            EXPECT_TRUE(c.holds(clip)) << clip.id.toStdString();
        EXPECT_TRUE(c.uniformAfter(summary()));
        // The same edit again changes nothing and records nothing.
        EXPECT_FALSE(c.edit(*store, selection()));
        // The count has to stay the same: an empty step would cost the user an undo that does
        // nothing visible.
        EXPECT_EQ(store->undoStack().size(), steps + 1);
        store->undo();
        EXPECT_EQ(*store->currentTimeline(), before);
    }
}

// Each clip's edit is built on a view of the timeline holding that clip alone; the
// batch gives what building each edit on the whole timeline in turn gives: for a
// clip found twice (storyline first), one gone, a connected clip, and an edit that
// changes more than its clip (made on the whole timeline).
TEST_F(BatchEditsTest, ABatchGivesWhatEachEditOnTheWholeTimelineGives)
{
    using Edit = EditorStore::ClipEdit;
    // Builds a command that holds the whole timeline before and after, with a new marker besides
    // the renamed clip. It has to be built on the result of the edits before it, or their markers
    // would be missing from its `after`. The marker is added before the clip is looked for, so the
    // id that is gone gets one too, and a, listed twice, gets two.
    const auto withMarker = [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
        Timeline after = t;
        Marker marker;
        marker.id = QStringLiteral("m-") + id;
        marker.frame = 5;
        after.markers.append(marker);
        mutateClip(after, id, [](Clip& c) { c.name = QStringLiteral("marked"); });
        return std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Mark"), t, after, false);
    };
    const struct Row {
        const char* name;
        Edit edit;
    } rows[] = {
        {"rating",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             return std::make_shared<const SetClipRatingCommand>(t, id, 5);
         }},
        {"speed",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             return std::make_shared<const SetClipSpeedCommand>(t, id, 2.0, false);
         }},
        {"reverse",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             // The speed stays at 1.0, so the direction is the only thing this row changes.
             return std::make_shared<const SetClipSpeedCommand>(t, id, 1.0, true);
         }},
        {"grade reset",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             return std::make_shared<const SetColorGradeCommand>(t, id, 0, 0, 0, 0, 0, 0, 0);
         }},
        {"lock",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             // A toggle shows whether repeated ids are kept: a is listed twice, so it is locked
             // and then unlocked again. A batch that dropped the second a would leave it locked.
             return std::make_shared<const ToggleClipLockedCommand>(t, id);
         }},
        {"mute",
         [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
             // A null command means no edit for this id, and the loop that builds the expected
             // timeline skips it. This is what happens here for the id that is gone.
             const Clip* clip = findClip(t, id);
             if (!clip)
                 return nullptr;
             // Starts from a copy of the clip's own settings, since the command takes a full set.
             // Pan and the rest stay as they are, and only mute and volume change.
             AudioSettings audio = clip->details().audio;
             audio.muted = true;
             audio.volume = 0.5;
             return std::make_shared<const UpdateClipAudioCommand>(t, id, audio);
         }},
        {"a marker beside the clip", withMarker},
    };
    // The order differs from the timeline's, with c before b, so the batch must work through the
    // ids as they are given.
    const QList<QString> ids{QStringLiteral("a"), QStringLiteral("gone"), QStringLiteral("c"), QStringLiteral("b"),
                             QStringLiteral("a")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The id b is used twice, for the storyline clip at frame 60 and for a connected clip at
        // frame 20. An edit that reached the wrong one, or both, would make the two timelines
        // differ.
        Timeline t =
            timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 90)},
                     {connected(QStringLiteral("c"), 10, 30, QStringLiteral("a")),
                      connected(QStringLiteral("b"), 20, 30, QStringLiteral("a"))});
        store = makeStore(project({t}));
        const Timeline before = *store->currentTimeline();
        // Makes the expected result. Each command is built on the timeline as the earlier ones
        // left it and is executed before the next one is built, which matters for the toggle and
        // the markers.
        Timeline whole = before;
        for (const QString& id : ids)
            if (const EditorStore::CommandPtr command = row.edit(whole, id))
                command->execute(whole);
        ASSERT_TRUE(store->editClips(ids, row.edit));
        // The expected timeline goes through a second store as one command, so both sides of the
        // comparison come out of a store and not one from a store and one from a plain copy.
        auto other = makeStore(project({t}));
        other->execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Whole"), before, whole, false));
        EXPECT_EQ(*store->currentTimeline(), *other->currentTimeline());
        // Five ids, one of them missing and one repeated, still make a single step.
        EXPECT_EQ(store->undoStack().size(), 1);
    }
}

TEST_F(BatchEditsTest, BatchGradeKeepsEachClipsOtherGradeValues)
{
    // Gives a alone a grade with brightness 25 and hue 10. The batch grade below does not set
    // either of them, so they show whether it merges with the old grade or replaces it.
    ASSERT_TRUE(store->editClips({QStringLiteral("a")}, [](const Timeline& t, const QString& id) {
        return std::make_shared<const SetColorGradeCommand>(t, id, 0, 0, 25, 0, 0, 0, 10);
    }));
    const qsizetype steps = store->undoStack().size();
    ASSERT_TRUE(store->setClipsColorGrade(selection(), 12, -7, 30));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    // Must be a copy: `summary()` returns a temporary, and the iterators taken below would point
    // into a destroyed clip if this were a reference. Index 0 is a, because the storyline comes
    // first.
    const Clip a = summary().clips[0];
    const auto grade = std::find_if(a.details().effects.begin(), a.details().effects.end(),
                                    [](const Effect& e) { return e.type == EffectTypeName::colorGrade; });
    // Stops the test here if there is no grade, since the lines below read through the iterator.
    ASSERT_NE(grade, a.details().effects.end());
    EXPECT_EQ(*grade->parameters.value(QStringLiteral("exposure")).asDouble(), 12);
    EXPECT_EQ(*grade->parameters.value(QStringLiteral("brightness")).asDouble(), 25);
    EXPECT_EQ(*grade->parameters.value(QStringLiteral("hue")).asDouble(), 10);
}

TEST_F(BatchEditsTest, BatchDeleteRemovesAllSelectedClipsInOneStepAndClearsTheSelection)
{
    const Timeline before = *store->currentTimeline();
    // The ids are collected before the call, so the selection being cleared during the delete does
    // not affect which clips go. c is in the list itself as well as being connected to a, and the
    // step's name stays singular for all three.
    ASSERT_TRUE(store->deleteClips(selection()));
    EXPECT_EQ(store->undoStack().last()->name(), "Delete Clip");
    EXPECT_TRUE(store->clips().isEmpty());
    EXPECT_TRUE(store->selectedClipIDs().isEmpty());
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), before);
}

TEST_F(BatchEditsTest, AVolumeDragIsOneStepWithItsLastValueOnTheClipsItWasMadeFor)
{
    FakeScheduler clock;
    store->setScheduler(clock);
    // Keeps the ids from the start of the drag. The selection is down to b after the first move,
    // so it could not say later which clips to check.
    const QList<QString> dragged = selection();
    const Timeline before = *store->currentTimeline();
    const auto volume = InspectorStoreActions::batch(*store, dragged).onBatchVolume;
    // Everything up to `endGesture` becomes one step. Each move is followed by a full second on
    // the clock, so the moves are joined by the gesture and not by being close in time.
    store->beginGesture();
    for (double v : {0.9, 0.8, 0.7}) {
        volume(v);
        // On the first move this covers all three clips, on the later ones only b, as the summary
        // follows the selection. That a and c were still edited is checked after the drag through
        // `dragged`.
        for (const Clip& c : summary().clips)
            EXPECT_EQ(c.details().audio.volume, v) << "each move is heard at once";
        clock.advance(1000);
        // The selection moves on mid-drag: the drag still edits the clips it began on.
        store->setSelectedClipIDs({QStringLiteral("b")});
    }
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set Volume"));
    const Timeline t = *store->currentTimeline();
    for (const QString& id : dragged)
        EXPECT_EQ(findClip(t, id)->details().audio.volume, 0.7) << id.toStdString();
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), before);
}

TEST(BatchSelectionSummaryRules, QualityTiersRoleBreakdownAndTexts)
{
    QList<Clip> clips;
    for (int i = 0; i < 10; ++i)
        clips.append(clip(QStringLiteral("c%1").arg(i), i * 10, 10));
    // c0 and c1 are dialogue and c3 is interview, a custom role handed to `make`. c2 counts with
    // c4 to c9, which were given no role, so 7 are unassigned and the breakdown adds up to all ten
    // clips.
    clips[0].editDetails().semanticRole = QStringLiteral("dialogue");
    clips[1].editDetails().semanticRole = QStringLiteral("dialogue");
    clips[2].editDetails().semanticRole = QString();
    clips[3].editDetails().semanticRole = QStringLiteral("interview");
    QMap<QString, ClipQualityReport> reports;
    reports[QStringLiteral("c0")] = {QStringLiteral("c0"), ExposureFlag::normal, 0.5, 0.45}; // 0.65: good
    reports[QStringLiteral("c1")] = {QStringLiteral("c1"), ExposureFlag::normal, 0.9, 0.9};
    reports[QStringLiteral("c2")] = {QStringLiteral("c2"), ExposureFlag::overExposed, 0.5, 0.4}; // 0.45: fair
    reports[QStringLiteral("c3")] = {QStringLiteral("c3"), ExposureFlag::underExposed, 0.1, 0.0};
    const auto s = BatchSelectionSummary::make(clips, 0, reports, {QStringLiteral("interview")});
    // c0 and c1 are in the first tier, c2 in the second and c3 in the third. The six clips without
    // a report are in none, so the tiers add up to 4 and not 10.
    EXPECT_EQ(s.qualityTiers, (BatchQualityTiers{2, 1, 1}));
    EXPECT_EQ(s.roleBreakdown, (QList<QPair<QString, qint64>>{{"dialogue", 2}, {"interview", 1}, {"unassigned", 7}}));
    EXPECT_DOUBLE_EQ(s.totalSeconds, 100.0); // a rate of 0 counts as 1
    EXPECT_TRUE(BatchSelectionSummary::make(clips, 30, {}, {}).qualityTiers == BatchQualityTiers{});

    // 65.5 seconds are one minute and 5.50 seconds, with the seconds padded to two digits before
    // the point.
    EXPECT_EQ(BatchSelectionSummary::durationText(65.5), "1:05.50");
    // Zero carries a plus sign like the positive values, so only negative values show a minus.
    EXPECT_EQ(BatchSelectionSummary::gradeValueText(0), "+0");
    EXPECT_EQ(BatchSelectionSummary::gradeValueText(12), "+12");
    EXPECT_EQ(BatchSelectionSummary::gradeValueText(-7), "-7");
    EXPECT_EQ(BatchSelectionSummary::rateAllTooltip(1), "Rate all 1 star");
    EXPECT_EQ(BatchSelectionSummary::rateAllTooltip(3), "Rate all 3 stars");
}

} // namespace
} // namespace oryn
