/*
 * Covers the colour label panel's store, from reading clips to writing labels back. setTimeline
 * turns a timeline into flat records, and the filter, search and selection work on those records
 * without touching the timeline. Applying a label goes out through the callback given to the
 * constructor, which here calls the EditorStore. The new label comes back when timelineChanged
 * triggers another setTimeline, so edits and undo reach the records by the same path.
 */
#include "Core/Store/StoreFixtures.h"

#include "Core/Store/Color/ColorLabelStore.h"
#include "Core/Store/EditorStore.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

LabeledClip record(const char* id, const char* name, ClipColorLabel label, bool selected = false)
{
    return LabeledClip{QString::fromLatin1(id), QString::fromUtf8(name), label, {}, u"00:00:01:00"_s, selected};
}

// Gives every test an editor store with one timeline: a, a gap, b and c in the storyline, and d
// connected. The gap takes storyline index 1, so b is primaryStoryline[2] but record 1 in the
// panel. Clip b starts out blue, c has a stored label the panel doesn't know, and a and d have
// none.
class ColorLabels : public StoreTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, before makeStore is used.
        StoreTest::SetUp();
        Timeline t = timeline(
            u"T1"_s,
            {clip(u"a"_s, 0, 30), clip(u"gap"_s, 30, 10, NLEClipType::gap), clip(u"b"_s, 40, 45), clip(u"c"_s, 85, 15)},
            {clip(u"d"_s, 10, 20)});
        t.primaryStoryline[0].name = u"Intro"_s;
        t.primaryStoryline[0].editDetails().notes = u"keep"_s;
        t.primaryStoryline[2].editDetails().colorLabel = u"blue"_s;
        t.primaryStoryline[3].editDetails().colorLabel = u"grey"_s;
        store = makeStore(project({t}));
    }
    std::unique_ptr<EditorStore> store;
};

TEST_F(ColorLabels, TheRecordsAreTheTimelinesClipsWithTheirLabels)
{
    ColorLabelStore labels;
    EXPECT_TRUE(labels.filtered().isEmpty());
    EXPECT_EQ(labels.selectedCount(), 0);
    EXPECT_TRUE(labels.status().isEmpty());
    labels.setTimeline(store->currentTimeline());
    QStringList ids;
    for (const LabeledClip& c : labels.clips())
        ids << c.id;
    EXPECT_EQ(ids, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s})) << "storyline then connected, no gap";
    EXPECT_EQ(labels.clips()[0].name, u"Intro"_s);
    EXPECT_EQ(labels.clips()[0].notes, u"keep"_s);
    EXPECT_EQ(labels.clips()[0].duration, u"00:00:01:00"_s);
    EXPECT_EQ(labels.clips()[1].label, ClipColorLabel::blue);
    EXPECT_EQ(labels.clips()[2].label, ClipColorLabel::none) << "a stored label the panel has none for";
}

TEST_F(ColorLabels, FiltersAndSearchCombine)
{
    // An empty filter lets every label through, whereas a filter of ClipColorLabel::none keeps
    // just the records without a label.
    struct Case {
        std::optional<ClipColorLabel> filter;
        QString query;
        QStringList ids;
    };
    ColorLabelStore labels;
    labels.setClips({record("1", "Intro", ClipColorLabel::blue), record("2", "INTRO b-roll", ClipColorLabel::blue),
                     record("3", "intro", ClipColorLabel::red), record("4", "Outro", ClipColorLabel::blue),
                     record("5", "two words", ClipColorLabel::none)});
    // Search ignores case and matches anywhere in the name, and a record must pass both tests:
    // "intro" with blue drops record 3, which is red. The query is not trimmed, so a single space
    // finds the two names that contain one.
    const Case cases[] = {
        {ClipColorLabel::blue, u"intro"_s, {u"1"_s, u"2"_s}},
        {std::nullopt, {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
        {std::nullopt, u" "_s, {u"2"_s, u"5"_s}},
        {ClipColorLabel::pink, {}, {}},
        {ClipColorLabel::none, {}, {u"5"_s}},
    };
    for (const Case& c : cases) {
        labels.setFilterLabel(c.filter);
        labels.setSearchQuery(c.query);
        QStringList ids;
        for (const LabeledClip& r : labels.filtered())
            ids << r.id;
        EXPECT_EQ(ids, c.ids) << c.query.toStdString();
    }
}

TEST_F(ColorLabels, ALabelForThreeRecordsIsOneUndoStepThatUndoesAllThree)
{
    // The callback receives all the ids in one call, which lets the editor store record a single
    // undo step for the whole group.
    ColorLabelStore labels([this](const QStringList& ids, ClipColorLabel label) {
        store->setClipsColorLabel(ids, storedClipColorLabel(label));
    });
    // Passing labels as the context object ends the connection when it is destroyed. The lambda
    // holds it by reference, and the fixture's store outlives it.
    QObject::connect(store.get(), &EditorStore::timelineChanged, &labels,
                     [&] { labels.setTimeline(store->currentTimeline()); });
    labels.setTimeline(store->currentTimeline());
    // With nothing selected the call only sets a hint as the status; no edit may reach the undo
    // stack.
    labels.applyLabelToSelected(ClipColorLabel::teal);
    EXPECT_EQ(labels.status(), u"Select clips first"_s);
    EXPECT_TRUE(store->undoStack().isEmpty());

    for (const QString& id : {u"a"_s, u"b"_s, u"d"_s})
        labels.toggleSelected(id);
    labels.setSearchQuery(u"zzz"_s); // hidden records are labelled too
    EXPECT_EQ(labels.selectedCount(), 3);
    labels.applyLabelToSelected(ClipColorLabel::teal);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(labels.status(), u"Teal applied to 3 clips"_s);
    // A copy, so the checks below read one fixed state of the timeline.
    const Timeline after = *store->currentTimeline();
    EXPECT_EQ(after.primaryStoryline[0].details().colorLabel, u"teal"_s);
    EXPECT_EQ(after.primaryStoryline[2].details().colorLabel, u"teal"_s);
    EXPECT_EQ(after.connectedClips[0].details().colorLabel, u"teal"_s);
    EXPECT_EQ(labels.selectedCount(), 3) << "the marks stay after a refresh";

    store->undo();
    const Timeline undone = *store->currentTimeline();
    // Undo brings back each clip's own earlier value: a and d had no label and lose theirs again,
    // while b returns to blue.
    EXPECT_FALSE(undone.primaryStoryline[0].details().colorLabel);
    EXPECT_EQ(undone.primaryStoryline[2].details().colorLabel, u"blue"_s);
    EXPECT_FALSE(undone.connectedClips[0].details().colorLabel);
    EXPECT_EQ(labels.clips()[1].label, ClipColorLabel::blue) << "the records follow the undo";

    // One record through its menu; None clears the clip's label.
    labels.applyLabel(ClipColorLabel::none, u"b"_s);
    EXPECT_EQ(labels.status(), u"Label applied: None"_s);
    EXPECT_FALSE(store->currentTimeline()->primaryStoryline[2].details().colorLabel);
    // An id without a record is ignored, and the status keeps the text of the last label that was
    // applied.
    const QString before = labels.status();
    labels.applyLabel(ClipColorLabel::red, u"nobody"_s);
    EXPECT_EQ(labels.status(), before);
}

TEST_F(ColorLabels, EveryLabelMapsToTheStoredValueAndBack)
{
    for (ClipColorLabel l : kAllClipColorLabels) {
        EXPECT_EQ(clipColorLabelOfStored(storedClipColorLabel(l)), l);
        EXPECT_EQ(clipColorLabelFromName(clipColorLabelName(l)), l);
    }
    EXPECT_EQ(storedClipColorLabel(ClipColorLabel::red), u"red"_s);
    // No label is stored as an absent value, not as a word, which is why applying None clears the
    // field on the clip.
    EXPECT_FALSE(storedClipColorLabel(ClipColorLabel::none));
    EXPECT_FALSE(clipColorLabelFromName(u"red"_s)) << "names match exactly";
}

} // namespace
} // namespace oryn
