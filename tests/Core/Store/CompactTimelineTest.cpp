#include "Core/Store/CompactTimeline.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

Timeline storyline(int count)
{
    Timeline t;
    t.id = QStringLiteral("T");
    for (int i = 0; i < count; ++i) {
        Clip c;
        c.id = QStringLiteral("C%1").arg(i);
        c.timelineStartFrame = i * 10;
        c.durationFrames = 10;
        t.primaryStoryline.append(c);
    }
    Clip child;
    child.id = QStringLiteral("K");
    child.layerIndex = 1;
    t.connectedClips.append(child);
    return t;
}

} // namespace

TEST(CompactTimelineTest, ExpandGivesBackTheSameTimelineAfterAnyKindOfEdit)
{
    const Timeline base = storyline(100);
    const CompactTimeline compactBase(base);
    ASSERT_EQ(compactBase.expand(), base);

    struct Case {
        const char* name;
        std::function<void(Timeline&)> edit;
    };
    const QList<Case> cases{
        {"change one clip", [](Timeline& t) { t.primaryStoryline[37].disabled = true; }},
        {"insert in the middle", [](Timeline& t) { t.primaryStoryline.insert(50, t.primaryStoryline[3]); }},
        {"remove the first", [](Timeline& t) { t.primaryStoryline.removeFirst(); }},
        {"remove the last", [](Timeline& t) { t.primaryStoryline.removeLast(); }},
        {"append", [](Timeline& t) { t.primaryStoryline.append(t.primaryStoryline[0]); }},
        {"empty it", [](Timeline& t) { t.primaryStoryline.clear(); }},
        {"shift every start",
         [](Timeline& t) {
             for (Clip& c : t.primaryStoryline)
                 c.timelineStartFrame += 1;
         }},
        {"change the rest",
         [](Timeline& t) {
             t.name = QStringLiteral("x");
             t.connectedClips.clear();
         }},
    };
    for (const Case& c : cases) {
        Timeline edited = base;
        c.edit(edited);
        const CompactTimeline compact(edited, &compactBase);
        EXPECT_EQ(compact.expand(), edited) << c.name;
        // Chaining from the edited state back to the base works the same way.
        EXPECT_EQ(CompactTimeline(base, &compact).expand(), base) << c.name;
    }
}

// A list of which an eighth or more of the clips are new beside the neighbour (a
// ripple moved them)
// is kept as the very list, its storage shared; a list that changed a few clips
// is kept in runs. Either way it expands to the timeline it was made from, and a
// state made next to it expands to its own.
TEST(CompactTimelineTest, AMostlyNewListIsKeptWholeAndAFewChangedClipsInRuns)
{
    const Timeline base = storyline(1000);
    // Without a neighbour every clip is new: the list is kept whole.
    EXPECT_TRUE(CompactTimeline(base).expand().primaryStoryline.sharesStorageWith(base.primaryStoryline));

    // A neighbour cut in runs, as the history holds next to a one-clip edit.
    Timeline disabled = base;
    disabled.primaryStoryline[37].disabled = true;
    const CompactTimeline wholeDisabled(disabled);
    const CompactTimeline compactBase(base, &wholeDisabled);
    ASSERT_EQ(compactBase.expand(), base);
    ASSERT_FALSE(compactBase.expand().primaryStoryline.sharesStorageWith(base.primaryStoryline));

    const auto rippleFrom = [](qsizetype first) {
        return [first](Timeline& t) {
            for (qsizetype i = first; i < t.primaryStoryline.size(); ++i)
                t.primaryStoryline[i].timelineStartFrame -= 1;
        };
    };
    struct Case {
        const char* name;
        std::function<void(Timeline&)> edit;
        bool keptWhole;
    };
    const QList<Case> cases{
        {"ripple from the middle", rippleFrom(300), true},
        {"ripple from the first clip", rippleFrom(0), true},
        {"ripple of half the clips", rippleFrom(500), true},
        {"ripple of the last fifth", rippleFrom(800), true},
        {"ripple of the last tenth", rippleFrom(900), false},
        {"change one clip", [](Timeline& t) { t.primaryStoryline[600].locked = true; }, false},
        // The clips after it are one place off but the very clips they were.
        {"remove one in the middle", [](Timeline& t) { t.primaryStoryline.removeAt(500); }, false},
    };
    for (const Case& c : cases) {
        Timeline edited = base;
        c.edit(edited);
        const CompactTimeline compact(edited, &compactBase);
        const Timeline expanded = compact.expand();
        EXPECT_EQ(expanded, edited) << c.name;
        EXPECT_EQ(expanded.primaryStoryline.sharesStorageWith(edited.primaryStoryline), c.keptWhole) << c.name;
        // States made next to it, either way, expand to their own timeline.
        EXPECT_EQ(CompactTimeline(base, &compact).expand(), base) << c.name;
        Timeline further = edited;
        further.primaryStoryline[10].selected = true;
        EXPECT_EQ(CompactTimeline(further, &compact).expand(), further) << c.name;
    }
}
