// The browser's usage badges after every edit come from a cache; whatever the edit,
// what it hands out equals the usage worked out afresh.

#include "Media/Browser/BrowserTimelineUsageCache.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

Timeline timelineOf(int clips)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    qint64 start = 0;
    for (int i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = QStringLiteral("a%1").arg(i % 3);
        clip.timelineStartFrame = start;
        clip.durationFrames = 10;
        start += 10;
        if (i == 2)
            clip.editDetails().colorLabel = QStringLiteral("red");
        timeline.primaryStoryline.append(clip);
    }
    Clip child;
    child.id = QStringLiteral("k");
    child.assetId = QStringLiteral("a9");
    child.layerIndex = 1;
    timeline.connectedClips.append(child);
    return timeline;
}

TEST(BrowserTimelineUsageCache, EveryEditGivesTheUsageWorkedOutAfresh)
{
    QMap<QString, ClipQualityReport> reports;
    struct Case {
        const char* edit;
        std::function<void(Timeline&, QMap<QString, ClipQualityReport>&)> apply;
    };
    const Case cases[] = {
        {"ripple: every later clip moves",
         [](Timeline& t, auto&) {
             for (qsizetype i = 2; i < t.primaryStoryline.size(); ++i)
                 t.primaryStoryline[i].timelineStartFrame += 5;
         }},
        {"one clip takes other media",
         [](Timeline& t, auto&) { t.primaryStoryline[1].assetId = QStringLiteral("a7"); }},
        {"a clip loses its media", [](Timeline& t, auto&) { t.primaryStoryline[4].assetId.reset(); }},
        {"an earlier clip gets a colour label",
         [](Timeline& t, auto&) { t.primaryStoryline[0].editDetails().colorLabel = QStringLiteral("blue"); }},
        {"a clip is removed", [](Timeline& t, auto&) { t.primaryStoryline.removeAt(3); }},
        {"two clips change places", [](Timeline& t, auto&) { t.primaryStoryline.swapItemsAt(0, 2); }},
        {"a connected clip takes other media",
         [](Timeline& t, auto&) { t.connectedClips[0].assetId = QStringLiteral("a0"); }},
        {"a quality report arrives",
         [](Timeline&, auto& r) {
             ClipQualityReport report;
             report.sharpness = 0.2;
             r.insert(QStringLiteral("c1"), report);
         }},
        {"nothing changes", [](Timeline&, auto&) {}},
    };
    BrowserTimelineUsageCache cache;
    Timeline timeline = timelineOf(8);
    EXPECT_EQ(cache.update(timeline, reports), BrowserTimelineUsage::of(timeline, reports));
    for (const Case& c : cases) {
        c.apply(timeline, reports);
        EXPECT_EQ(cache.update(timeline, reports), BrowserTimelineUsage::of(timeline, reports)) << c.edit;
    }
    EXPECT_EQ(cache.update(std::nullopt, reports), BrowserTimelineUsage{});
    EXPECT_EQ(cache.update(timeline, reports), BrowserTimelineUsage::of(timeline, reports));
}

} // namespace
} // namespace oryn
