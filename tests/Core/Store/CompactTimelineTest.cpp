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
