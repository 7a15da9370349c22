/*
 * Exercises the marker list of a timeline: filtering, searching and sorting it, adding and
 * removing markers at the playhead, saving an edited name and note, and printing chapters as text.
 * Filtering and printing work on plain lists of markers, while the editing calls go through an
 * editor store and are judged by its undo stack. The last test covers the timecode that a marker
 * gives for itself.
 */
#include "Core/Store/Notes/MarkerNotes.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// An empty name falls back to the id, so searches see the id as the name. A missing note and an
// empty note remain different values.
Marker marker(const QString& id, qint64 frame, std::optional<MarkerKind> kind, const QString& name = {},
              std::optional<QString> note = std::nullopt)
{
    Marker m;
    m.id = id;
    m.frame = frame;
    m.kind = kind;
    m.name = name.isEmpty() ? id : name;
    m.color = QStringLiteral("#6ba0e0");
    m.note = std::move(note);
    return m;
}

QStringList ids(const QList<Marker>& markers)
{
    QStringList out;
    for (const Marker& m : markers)
        out << m.id;
    return out;
}

// Has the same name as the code under test, so the test bodies must write oryn::MarkerNotes to
// reach that code and not this fixture.
class MarkerNotes : public test::StoreTest {
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called explicitly before a store
        // is made.
        StoreTest::SetUp();
        store =
            makeStore(test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("a"), 0, 300)})}));
    }
    QList<Marker> markers() const { return store->currentTimeline()->markers; }
    std::unique_ptr<EditorStore> store;
};

TEST_F(MarkerNotes, FiltersSearchesAndSortsByFrameKeepingTimelineOrder)
{
    const QList<Marker> all = {marker(QStringLiteral("none"), 50, std::nullopt),
                               marker(QStringLiteral("std"), 10, MarkerKind::standard, QStringLiteral("intro beat")),
                               marker(QStringLiteral("ch"), 10, MarkerKind::chapter),
                               marker(QStringLiteral("done"), 5, MarkerKind::todoCompleted, QStringLiteral("x"),
                                      QStringLiteral("fix the INTRO audio")),
                               marker(QStringLiteral("todo"), 70, MarkerKind::todoIncomplete),
                               marker(QStringLiteral("red"), 0, MarkerKind::red)};
    // "std" and "ch" share frame 10 and keep their list order. A marker without a kind appears
    // under "all" but not under "standard". The search ignores case, looks in names and notes, and
    // is not trimmed: a single space finds the two markers whose text contains one.
    const struct {
        MarkerKindFilter filter;
        QString search;
        QStringList expected;
    } cases[] = {
        {MarkerKindFilter::all, {}, {"red", "done", "std", "ch", "none", "todo"}},
        {MarkerKindFilter::standard, {}, {"std"}},
        {MarkerKindFilter::chapter, {}, {"ch"}},
        {MarkerKindFilter::todo, {}, {"done", "todo"}},
        {MarkerKindFilter::all, QStringLiteral("INTRO"), {"done", "std"}},
        {MarkerKindFilter::todo, QStringLiteral("intro"), {"done"}},
        {MarkerKindFilter::all, QStringLiteral(" "), {"done", "std"}},
        {MarkerKindFilter::chapter, QStringLiteral("zzz"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(oryn::MarkerNotes::filtered(all, c.filter, c.search)), c.expected)
            << rawValue(c.filter).toStdString() << " / " << c.search.toStdString();

    // Without a kind, a marker gets the "standard" badge, although the standard filter leaves it
    // out.
    const std::pair<std::optional<MarkerKind>, std::pair<const char*, QColor>> looks[] = {
        {std::nullopt, {"standard", ZODColor::accent()}},
        {MarkerKind::chapter, {"chapter", ZODColor::yellow()}},
        {MarkerKind::todoIncomplete, {"todoIncomplete", ZODColor::red()}},
        {MarkerKind::todoCompleted, {"todoCompleted", ZODColor::green()}},
        {MarkerKind::red, {"red", ZODColor::red()}}};
    for (const auto& [kind, look] : looks) {
        EXPECT_EQ(oryn::MarkerNotes::badgeText(kind), look.first);
        EXPECT_EQ(oryn::MarkerNotes::kindColor(kind), look.second);
    }
}

TEST_F(MarkerNotes, AddsAtThePlayheadWithDefaultsAndNumbersChaptersByCount)
{
    store->seek(42);
    const std::tuple<MarkerKind, const char*, const char*> defaults[] = {
        {MarkerKind::standard, "Marker", "#6ba0e0"},
        {MarkerKind::todoIncomplete, "To-Do", "#dc7a6d"},
        {MarkerKind::todoCompleted, "To-Do (Done)", "#7dc998"},
        {MarkerKind::red, "Red Marker", "#dc7a6d"}};
    for (const auto& [kind, name, color] : defaults) {
        const Marker m = oryn::MarkerNotes::markerAt(kind, 7, {});
        EXPECT_EQ(m.name, name);
        EXPECT_EQ(m.color, color);
        EXPECT_EQ(m.kind, kind);
        EXPECT_EQ(m.frame, 7);
        // 36 characters is the length of a UUID written with hyphens and without braces.
        EXPECT_EQ(m.id.size(), 36);
        EXPECT_FALSE(m.note || m.targetClipId || m.chapterTitle);
    }

    for (int i = 0; i < 3; ++i)
        oryn::MarkerNotes::addAtPlayhead(*store, MarkerKind::chapter);
    oryn::MarkerNotes::addAtPlayhead(*store, MarkerKind::standard);
    oryn::MarkerNotes::addAtPlayhead(*store, MarkerKind::standard);
    EXPECT_EQ(store->undoStack().size(), 5);
    EXPECT_EQ(store->undoStack().last()->name(), "Add Marker");
    QStringList names;
    for (const Marker& m : markers())
        names << m.name;
    // Chapters are numbered as they are added; standard markers share one plain name.
    EXPECT_EQ(names, (QStringList{"Chapter 1", "Chapter 2", "Chapter 3", "Marker", "Marker"}));
    EXPECT_EQ(markers()[3].frame, 42);

    oryn::MarkerNotes::remove(*store, markers()[0].id);
    EXPECT_EQ(store->undoStack().last()->name(), "Delete Marker");
    oryn::MarkerNotes::addAtPlayhead(*store, MarkerKind::chapter);
    // The number is the count of chapters plus one. With "Chapter 1" removed two are left, so the
    // new one is "Chapter 3" and that name now occurs twice.
    EXPECT_EQ(markers().last().name, "Chapter 3");
    // A delete of an unknown id records nothing.
    const qsizetype steps = store->undoStack().size();
    oryn::MarkerNotes::remove(*store, QStringLiteral("nope"));
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(MarkerNotes, SaveIsOneUndoStepAndOnlyOnAChange)
{
    store->addMarker(
        marker(QStringLiteral("m"), 30, MarkerKind::standard, QStringLiteral("Old"), QStringLiteral("check the mix")));
    // Read after the marker is added, so that the comparison covers the saves alone.
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(oryn::MarkerNotes::saveEdit(*store, QStringLiteral("m"), QStringLiteral("Old"),
                                             QStringLiteral("check the mix")));
    EXPECT_EQ(store->undoStack().size(), steps);

    EXPECT_TRUE(oryn::MarkerNotes::saveEdit(*store, QStringLiteral("m"), QStringLiteral("New"), QString()));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Update Marker");
    EXPECT_EQ(markers()[0].name, "New");
    // An optional without a value would not equal an empty string, so this also proves that the
    // note is still set.
    EXPECT_EQ(markers()[0].note, QString()); // an emptied note stays an empty note
    EXPECT_TRUE(oryn::MarkerNotes::filtered(markers(), MarkerKindFilter::all, QStringLiteral("mix")).isEmpty());
    // One undo must restore both name and note, since the save changed them in a single step.
    store->undo();
    EXPECT_EQ(markers()[0].name, "Old");
    EXPECT_EQ(markers()[0].note, "check the mix");
}

TEST(ChapterList, LinesOfMinutesAndSecondsInTheOrderGiven)
{
    auto chapter = [](qint64 frame, const char* name) { return marker(QString(), frame, MarkerKind::chapter, name); };
    // Seconds are cut, not rounded, so frames 30 and 45 at 30 fps both read 0:01. A rate of 0
    // reads the frame number as seconds: 75 gives 1:15. Lines are not sorted, and no newline
    // follows the last one.
    const struct {
        QList<Marker> markers;
        double fps;
        const char* expected;
    } cases[] = {
        {{chapter(0, "Intro")}, 30, "0:00 Intro"},
        {{chapter(1845, "Setup")}, 30, "1:01 Setup"}, // 61.5 s truncates
        {{chapter(3725 * 25, "Deep dive")}, 25, "62:05 Deep dive"}, // no hours
        {{chapter(75, "Zero rate")}, 0, "1:15 Zero rate"},
        {{chapter(30, "A"), chapter(45, "B")}, 30, "0:01 A\n0:01 B"},
        {{chapter(900, "C"), chapter(0, "A"), chapter(300, "B")}, 30, "0:30 C\n0:00 A\n0:10 B"},
        {{}, 30, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oryn::MarkerNotes::chapterList(c.markers, c.fps), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ChapterList, TimecodesOfTheRowsUseTheWholeFrameRate)
{
    Marker m;
    m.frame = 90;
    EXPECT_EQ(m.timecodeString(25), "00:00:03:15");
    m.frame = 29 * 60 + 3;
    // The cast cuts 29.97 to 29, and frame 1743 is 60 × 29 + 3, hence one minute and 3 frames.
    // Counting by 30 would give 58 seconds and 3 frames.
    EXPECT_EQ(m.timecodeString(qint64(29.97)), "00:01:00:03");
}

} // namespace
} // namespace oryn
