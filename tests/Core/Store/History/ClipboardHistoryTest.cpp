/*
 * Copies grades and attributes from clips into a clipboard history that belongs to an editor
 * store, pastes them onto other clips, and checks how the list is ordered, filtered and capped.
 * Copying builds an entry with its payload and record() puts it on top, while paste() takes an
 * entry and clip ids and changes the timeline in one undo step. Pinning affects the order of the
 * filtered list, removal, clearing and the cap, so the order of calls in the second test matters.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ClipboardHistory : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Clip "a" carries a grade, a volume and a speed that differ from the plain clips "b" and
        // "c", so a paste onto either of those is visible.
        Clip graded = test::clip(QStringLiteral("a"), 0, 60);
        graded.name = QStringLiteral("Interview A");
        Effect grade;
        grade.id = QStringLiteral("g1");
        grade.type = EffectTypeName::colorGrade;
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(0.3));
        graded.editDetails().effects = {grade};
        graded.editDetails().audio.volume = 0.5;
        graded.editDetails().speed = 1.5;
        store = makeStore(test::project({test::timeline(
            QStringLiteral("T1"),
            {graded, test::clip(QStringLiteral("b"), 60, 60), test::clip(QStringLiteral("c"), 120, 60)})}));
    }
    // Takes a new copy of the current timeline on each call, so edits and undo show up. The
    // returned reference points into m_current, which the next call assigns again; copy the clip
    // if it has to last longer.
    const Clip& clipAt(int i) const
    {
        m_current = *store->currentTimeline();
        return m_current.primaryStoryline[i];
    }
    ClipboardEntry entry(const QString& id, ClipboardEntryType type, const QString& title, bool pinned = false)
    {
        ClipboardEntry e;
        e.id = id;
        e.type = type;
        e.title = title;
        // The source name contains the id, for example "Clip 2", which lets a search match an
        // entry by something other than its title.
        e.sourceClip = QStringLiteral("Clip ") + id;
        e.isPinned = pinned;
        return e;
    }
    std::unique_ptr<EditorStore> store;
    mutable Timeline m_current;
};

TEST_F(ClipboardHistory, CopiesGiveEntriesWithTheirPayloadAndPastingOntoTwoClipsIsOneStep)
{
    ClipboardHistoryStore& history = ClipboardHistoryStore::of(*store);
    // Repeated calls for one editor give the same history object, so separate callers share one
    // list.
    EXPECT_EQ(&history, &ClipboardHistoryStore::of(*store));
    history.record(ClipboardHistoryStore::gradeOf(clipAt(0), clipAt(0).details().effects[0]));
    history.record(ClipboardHistoryStore::attributesOf(clipAt(0)));
    ASSERT_EQ(history.entries().size(), 2);
    // Both entries are copied out because the next record() reorders the list. The attributes were
    // recorded last and so stand at index 0.
    const ClipboardEntry attributes = history.entries()[0];
    const ClipboardEntry grade = history.entries()[1];
    EXPECT_EQ(attributes.type, ClipboardEntryType::attributes);
    // Built from the set-up values: one effect, volume 0.5 as a percentage and speed 1.5 as a
    // factor.
    EXPECT_EQ(attributes.summary, "1 effect · volume 50% · speed 1.5×");
    EXPECT_EQ(attributes.sourceClip, "Interview A");
    EXPECT_EQ(grade.summary, "exposure 0.3");
    // The same copy again moves the entry to the top instead of adding one.
    history.record(ClipboardHistoryStore::gradeOf(clipAt(0), clipAt(0).details().effects[0]));
    ASSERT_EQ(history.entries().size(), 2);
    EXPECT_EQ(history.entries()[0].type, ClipboardEntryType::colorGrade);

    const qsizetype steps = store->undoStack().size();
    // The result is the number of clips changed. Two clips still make one undo step, so a single
    // undo would take back the whole paste.
    EXPECT_EQ(ClipboardHistoryStore::paste(*store, grade, {QStringLiteral("b"), QStringLiteral("c")}), 2);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Paste Color Grade");
    for (int i : {1, 2}) {
        ASSERT_EQ(clipAt(i).details().effects.size(), 1);
        EXPECT_EQ(clipAt(i).details().effects[0].parameters, grade.effects[0].parameters);
        // Pasted effects get new ids, since sharing the source's id would leave several clips with
        // effects that cannot be told apart by id.
        EXPECT_NE(clipAt(i).details().effects[0].id, grade.effects[0].id);
    }
    // A second grade replaces the first rather than stacking.
    ClipboardHistoryStore::paste(*store, grade, {QStringLiteral("b")});
    EXPECT_EQ(clipAt(1).details().effects.size(), 1);

    EXPECT_EQ(ClipboardHistoryStore::paste(*store, attributes, {QStringLiteral("c")}), 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Paste Attributes");
    EXPECT_EQ(clipAt(2).details().audio.volume, 0.5);
    EXPECT_EQ(clipAt(2).details().speed, 1.5);
    // Undoes the attributes paste, which puts c's volume back from 0.5 to 1.0.
    store->undo();
    EXPECT_EQ(clipAt(2).details().audio.volume, 1.0);
    EXPECT_EQ(ClipboardHistoryStore::paste(*store, attributes, {}), 0);
}

TEST_F(ClipboardHistory, PinsFiltersRemovalsAndTheCapFollowTheRules)
{
    ClipboardHistoryStore& history = ClipboardHistoryStore::of(*store);
    history.record(entry(QStringLiteral("1"), ClipboardEntryType::effects, QStringLiteral("Glow")));
    history.record(entry(QStringLiteral("2"), ClipboardEntryType::colorGrade, QStringLiteral("Warm look")));
    history.record(entry(QStringLiteral("3"), ClipboardEntryType::effects, QStringLiteral("Blur")));
    history.pin(QStringLiteral("1"));
    QStringList order;
    for (const ClipboardEntry& e : history.filteredEntries())
        order << e.id;
    // Pinned entries lead the filtered list and the rest follow newest first: "1" is pinned, then
    // "3", then "2".
    EXPECT_EQ(order, (QStringList{"1", "3", "2"}));
    history.setFilterType(ClipboardEntryType::effects);
    // Type filter and search text apply together, and case is ignored. "Glow" passes the type
    // filter but not the search.
    history.setSearchText(QStringLiteral("BLUR"));
    ASSERT_EQ(history.filteredEntries().size(), 1);
    EXPECT_EQ(history.filteredEntries()[0].id, "3");
    history.setFilterType(std::nullopt);
    // Neither a title nor an id contains this text. It matches the source clip name "Clip 2".
    history.setSearchText(QStringLiteral("clip 2"));
    EXPECT_EQ(history.filteredEntries().size(), 1);
    history.setSearchText(QString());

    history.remove(QStringLiteral("1")); // pinned: stays
    EXPECT_EQ(history.entries().size(), 3);
    history.clearAll();
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries()[0].id, "1");
    // A second pin() on the same entry releases it, after which remove() works.
    history.pin(QStringLiteral("1"));
    history.remove(QStringLiteral("1"));
    EXPECT_TRUE(history.entries().isEmpty());

    // 50 unpinned entries stay; pinned ones do not count and are never dropped.
    history.record(entry(QStringLiteral("pinned"), ClipboardEntryType::text, QStringLiteral("Title"), true));
    for (int i = 0; i < 60; ++i) {
        ClipboardEntry e = entry(QString::number(i), ClipboardEntryType::timing, QStringLiteral("Speed"));
        // Without a differing payload the entries would count as the same copy, and each would
        // move to the top instead of adding one.
        e.speed = i; // distinct payloads
        history.record(e);
    }
    // Of the ids 0 to 59 the oldest ten are dropped, leaving 59 down to 10 at indexes 0 to 49, and
    // the pinned entry makes 51. It comes last here because entries() keeps the recording order;
    // moving pins to the front is left to filteredEntries().
    EXPECT_EQ(history.entries().size(), 51);
    EXPECT_EQ(history.entries()[0].id, "59");
    EXPECT_EQ(history.entries()[49].id, "10");
    EXPECT_EQ(history.entries().last().id, "pinned");
}

} // namespace
} // namespace oryn
