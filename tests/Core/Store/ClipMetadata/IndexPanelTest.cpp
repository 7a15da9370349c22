/*
 * Checks how IndexPanelStore turns a timeline into flat lists of clips and markers, and how it
 * searches and summarises them. With an EditorStore behind it, the index is built in the
 * constructor and later rebuilt through the event loop after edits. The other tests use an index
 * without a store and fill it through setClips and setMarkers, so that the filter rules can be
 * checked on small tables.
 */
#include "Core/Store/ClipMetadata/IndexPanelStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// The name doubles as the id, so names within one test should differ.
IndexClip indexClip(const QString& name, const QString& role, QList<QString> tags = {})
{
    IndexClip c;
    c.id = name;
    c.name = name;
    c.role = role;
    c.tags = std::move(tags);
    return c;
}

QStringList namesOf(const QList<IndexClip>& clips)
{
    QStringList list;
    for (const IndexClip& c : clips)
        list << c.name;
    return list;
}

// Adds nothing to StoreTest; it gives the tests their own group name.
class IndexPanel : public StoreTest { };

TEST_F(IndexPanel, IndexesTheCurrentTimeline)
{
    // Runs over timeline frames 0 to 60 and uses source frames 30 to 90. At 30 frames per second
    // that gives a duration of 2.0 and in and out times of 1.0 and 3.0 seconds.
    Clip interview = clip(QStringLiteral("i"), 0, 60);
    interview.name = QStringLiteral("Interview");
    interview.assetId = QStringLiteral("M1");
    interview.editDetails().audio.role = QStringLiteral("Dialogue");
    // The same keyword is also on the asset M1. The index must merge both lists, clip keywords
    // first, and show Good Take once.
    interview.editDetails().keywords = QList<QString>{QStringLiteral("Good Take")};
    interview.sourceInFrame = 30;
    interview.sourceOutFrame = 90;
    Clip broll = clip(QStringLiteral("b"), 60, 30);
    broll.name = QStringLiteral("City");
    broll.editDetails().audio.role = QStringLiteral("Effects");
    // Connected to the interview clip. It gets no entry of its own but sets hasCaptions on the
    // clip it is attached to, and on no other.
    Clip caption = connected(QStringLiteral("cap"), 10, 20, QStringLiteral("i"), 3);
    caption.type = NLEClipType::title;
    caption.editDetails().semanticRole = QStringLiteral("caption");
    Timeline t = timeline(QStringLiteral("T1"),
                          {interview, clip(QStringLiteral("gap"), 90, 10, NLEClipType::gap), broll}, {caption});
    Marker marker;
    marker.id = QStringLiteral("m1");
    // Frame 75 lies in the second clip, which covers 60 to 90, so only that one has a marker. As
    // 75 is 2 * 30 + 15, the timecode reads 00:00:02:15.
    marker.frame = 75;
    marker.name = QStringLiteral("Check sky");
    marker.note = QStringLiteral("too bright");
    marker.kind = MarkerKind::todoIncomplete;
    t.markers = {marker};
    Project p = project({t});
    MediaAsset media;
    media.id = QStringLiteral("M1");
    media.assetKeywords = {QStringLiteral("Good Take"), QStringLiteral("Office")};
    media.assetRating = AssetRangeRating::favorite;
    p.mediaAssets = {media};
    auto store = makeStore(p);

    // The index is filled on construction, so the checks that follow need no turn of the event
    // loop.
    IndexPanelStore index(store.get());
    ASSERT_EQ(index.clips().size(), 2) << "no gaps, no caption entries";
    const IndexClip& first = index.clips()[0];
    EXPECT_EQ(first.name, "Interview");
    EXPECT_DOUBLE_EQ(first.duration, 2.0);
    EXPECT_EQ(first.role, "Dialogue");
    EXPECT_EQ(first.tags, (QList<QString>{"Good Take", "Office"}));
    // The favourite rating of the asset appears as five stars.
    EXPECT_EQ(first.rating, 5);
    EXPECT_DOUBLE_EQ(first.inTime, 1.0);
    EXPECT_DOUBLE_EQ(first.outTime, 3.0);
    EXPECT_TRUE(first.hasCaptions);
    EXPECT_FALSE(first.hasMarker);
    EXPECT_TRUE(index.clips()[1].hasMarker);
    EXPECT_FALSE(index.clips()[1].hasCaptions);
    ASSERT_EQ(index.markers().size(), 1);
    EXPECT_EQ(index.markers()[0].label, "Check sky");
    EXPECT_EQ(index.markers()[0].kind, "To Do");
    EXPECT_EQ(index.markers()[0].timecode, "00:00:02:15");
    EXPECT_EQ(index.markers()[0].note, "too bright");

    // Edits reach the index once per turn of the event loop.
    int refreshed = 0;
    QObject::connect(&index, &IndexPanelStore::changed, [&] { ++refreshed; });
    store->renameClip(QStringLiteral("b"), QStringLiteral("Skyline"));
    store->setClipKeywords(QStringLiteral("b"), {QStringLiteral("Drone")});
    // The old name is still there right after the edits, because the refresh waits for the event
    // loop. Both edits are then covered by a single changed signal.
    EXPECT_EQ(index.clips()[1].name, "City");
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(index.clips()[1].name, "Skyline");
    EXPECT_EQ(index.clips()[1].tags, QList<QString>{"Drone"});
}

TEST_F(IndexPanel, RolesSearchAndTagCloudTables)
{
    IndexPanelStore index;
    EXPECT_EQ(index.allRoles(), QList<QString>{"All"});
    EXPECT_TRUE(index.tagCloud().isEmpty());
    // Roles are compared with case, so music and Music are two roles, and the empty role of Room
    // counts as one too. The tags a, b and x each occur on two clips.
    index.setClips({indexClip("Sunset", "music", {"Beach trip", "Zoom"}), indexClip("Talk", "Dialogue", {"b", "a"}),
                    indexClip("Song", "music", {"a", "x"}), indexClip("Room", "", {"x", "b"}),
                    indexClip("my clip", "Music")});
    // All comes first, and the rest is sorted with upper case before lower case, the empty role
    // leading.
    EXPECT_EQ(index.allRoles(), (QList<QString>{"All", "", "Dialogue", "Music", "music"}));

    // The search text is not trimmed: a single space finds the tag Beach trip and the name my
    // clip. Search and role must both match, so X with music gives Song but not Room, which has
    // the tag x under another role. Search ignores case, while the role does not.
    struct Case {
        const char* search;
        const char* role;
        QStringList shown;
    } cases[] = {
        {"", "All", {"Sunset", "Talk", "Song", "Room", "my clip"}},
        {"beach", "All", {"Sunset"}},
        {" ", "All", {"Sunset", "my clip"}},
        {"", "music", {"Sunset", "Song"}},
        {"", "Nobody", {}},
        {"X", "music", {"Song"}},
    };
    for (const Case& c : cases) {
        index.setSearchText(QString::fromLatin1(c.search));
        index.setSelectedRole(QString::fromLatin1(c.role));
        EXPECT_EQ(namesOf(index.filteredClips()), c.shown) << c.search << "/" << c.role;
        // Switching the tab must leave the clip list unchanged. It is set back so that each case
        // starts from the same category.
        index.setSelectedCategory(IndexCategory::markers);
        EXPECT_EQ(namesOf(index.filteredClips()), c.shown) << "the tab filters nothing";
        index.setSelectedCategory(IndexCategory::clips);
    }

    // The last case is still active and would leave only Song. The cloud and the role summary
    // nevertheless count all five clips, so neither depends on the filters.
    const QList<IndexTagCount> cloud = index.tagCloud();
    const QList<IndexTagCount> expected = {{"a", 2}, {"b", 2}, {"x", 2}, {"Beach trip", 1}, {"Zoom", 1}};
    EXPECT_EQ(cloud, expected) << "equal counts in alphabetical order";
    EXPECT_EQ(index.roleSummary(),
              (QList<QPair<QString, qint64>>{{"", 1}, {"Dialogue", 1}, {"Music", 1}, {"music", 2}}));
}

TEST_F(IndexPanel, MarkerSearchLooksAtLabelAndNoteOnly)
{
    IndexPanelStore index;
    // The second marker has beach as its kind and its timecode but not in its label or note, so it
    // must not be found. The third matches through its note.
    index.setMarkers({{"1", "Beach", "Standard", "00:00:01:00", ""},
                      {"2", "Other", "beach", "beach", ""},
                      {"3", "Third", "Standard", "00:00:03:00", "a beach day"}});
    index.setSearchText(QStringLiteral("BEACH"));
    QStringList labels;
    for (const IndexMarker& m : index.filteredMarkers())
        labels << m.label;
    EXPECT_EQ(labels, (QStringList{"Beach", "Third"}));
}

} // namespace
} // namespace oryn
