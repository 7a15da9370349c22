// The browser's usage badges after every edit come from a cache; whatever the edit,
// what it hands out equals the usage worked out afresh.

#include "Media/Browser/BrowserTimelineUsageCache.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

// Clips follow one another without gaps, ten frames each, and take a0, a1 and a2 in turn. With
// eight clips, a0 has c0, c3, c6, a1 has c1, c4, c7 and a2 has c2, c5. The tests lean on this
// spread, since they check which of several clips speaks for an asset. The connected clip k is the
// sole user of a9.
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

// Of each asset, the report of its last clip in timeline order (the primary
// storyline, then the connected clips) that has one.
TEST(BrowserTimelineUsage, ReKeysEachAssetToItsLastReportedClip)
{
    Timeline timeline = timelineOf(8); // c0..c7 on a0, a1, a2, a0, ...; k on a9
    Clip noMedia;
    // Its assetId stays unset, so a report filed for this clip has no asset to go to.
    noMedia.id = QStringLiteral("bare");
    timeline.primaryStoryline.append(noMedia);
    Clip sameAsset;
    sameAsset.id = QStringLiteral("k2");
    // a1 is now used from both lists, by c1, c4, c7 and k2, with k2 last in order.
    sameAsset.assetId = QStringLiteral("a1");
    sameAsset.layerIndex = 1;
    timeline.connectedClips.append(sameAsset);
    struct Case {
        const char* what;
        QList<std::pair<const char*, double>> reports; // clip id, sharpness
        QList<std::pair<const char*, double>> expected; // asset id, sharpness
    };
    // Place decides, not the value or the order in which reports are listed: k2's 0.2 beats c7's
    // 0.7 because connected clips come after the storyline.
    const Case cases[] = {
        {"no reports", {}, {}},
        {"one clip each", {{"c0", 0.1}, {"c2", 0.3}}, {{"a0", 0.1}, {"a2", 0.3}}},
        {"the later clip of an asset wins whatever the ids' order",
         {{"c6", 0.6}, {"c3", 0.3}, {"c0", 0.1}},
         {{"a0", 0.6}}},
        {"a connected clip comes after the storyline", {{"c7", 0.7}, {"k2", 0.2}}, {{"a1", 0.2}}},
        {"clips without media and unknown clips give nothing",
         {{"bare", 0.5}, {"nowhere", 0.5}, {"k", 0.9}},
         {{"a9", 0.9}}},
    };
    for (const Case& c : cases) {
        QMap<QString, ClipQualityReport> reports;
        for (const auto& [clip, sharpness] : c.reports) {
            ClipQualityReport r;
            // Reports come in under clip ids and have to go out under asset ids; the timeline is
            // the only link between the two.
            r.id = QString::fromLatin1(clip);
            r.sharpness = sharpness;
            reports.insert(r.id, r);
        }
        QMap<QString, double> got;
        const BrowserTimelineUsage usage = BrowserTimelineUsage::of(timeline, reports);
        for (auto it = usage.assetQualityReports.cbegin(); it != usage.assetQualityReports.cend(); ++it)
            got.insert(it.key(), it->sharpness);
        QMap<QString, double> expected;
        for (const auto& [asset, sharpness] : c.expected)
            expected.insert(QString::fromLatin1(asset), sharpness);
        // Whole maps are compared, so an asset with a report it should not have fails just like a
        // missing one.
        EXPECT_EQ(got, expected) << c.what;
        // Use counts do not depend on reports: the four clips on a1 are counted in every row, even
        // in the one without reports.
        EXPECT_EQ(usage.usedAssetCounts.value(QStringLiteral("a1")), 4) << c.what;
    }
}

TEST(BrowserTimelineUsageCache, EveryEditGivesTheUsageWorkedOutAfresh)
{
    QMap<QString, ClipQualityReport> reports;
    struct Case {
        const char* edit;
        std::function<void(Timeline&, QMap<QString, ClipQualityReport>&)> apply;
    };
    // The id inside stays unset; the key under which a step inserts the report ties it to its
    // clip.
    const auto reportOf = [](double sharpness) {
        ClipQualityReport r;
        r.sharpness = sharpness;
        return r;
    };
    // The steps build on each other: timeline, reports and cache live through the whole list, so
    // moving one step changes what the later ones test. Indices are places in the storyline at
    // that moment, not clip numbers. After places 1 and 7 are swapped, place 1 holds c7, so it is
    // c7 that later takes a7, while place 4 still holds c4.
    const Case cases[] = {
        // Reports arrive a batch at a time while the timeline stays as it is, then the
        // edits below move, swap and re-link clips that have them.
        {"the first batch of reports arrives",
         [&](Timeline&, auto& r) {
             r.insert(QStringLiteral("c1"), reportOf(0.1));
             r.insert(QStringLiteral("c2"), reportOf(0.2));
         }},
        {"a later clip of a reported asset gets its report",
         [&](Timeline&, auto& r) { r.insert(QStringLiteral("c4"), reportOf(0.4)); }},
        {"a report is replaced", [&](Timeline&, auto& r) { r.insert(QStringLiteral("c1"), reportOf(0.15)); }},
        {"the last clip's report is removed", [&](Timeline&, auto& r) { r.remove(QStringLiteral("c4")); }},
        {"the connected clip and the last clip of an asset get theirs",
         [&](Timeline&, auto& r) {
             // k is the first connected clip with a report. c7 takes a1 over from c1, which had
             // been showing again since c4's report was removed.
             r.insert(QStringLiteral("k"), reportOf(0.9));
             r.insert(QStringLiteral("c7"), reportOf(0.7));
         }},
        {"reports its assets do not show come and go while a later clip's replaces one",
         [&](Timeline&, auto& r) {
             // a1 goes on showing c7, its last clip, whether c4's report appears or c1's goes.
             // Only a2 changes, from c2's 0.2 to c5's 0.5.
             r.insert(QStringLiteral("c4"), reportOf(0.45));
             r.remove(QStringLiteral("c1"));
             r.insert(QStringLiteral("c5"), reportOf(0.5));
         }},
        {"an earlier clip's report changes",
         [&](Timeline&, auto& r) { r.insert(QStringLiteral("c4"), reportOf(0.46)); }},
        {"the report an asset shows changes",
         [&](Timeline&, auto& r) { r.insert(QStringLiteral("c7"), reportOf(0.75)); }},
        {"reports of clips not in the timeline",
         [&](Timeline&, auto& r) { r.insert(QStringLiteral("gone"), reportOf(1)); }},
        {"two reported clips of one asset change places",
         [](Timeline& t, auto&) { t.primaryStoryline.swapItemsAt(1, 7); }},
        {"ripple: every later clip moves",
         [](Timeline& t, auto&) {
             // Only start frames move; the order of the list, the media and the reports stay as
             // they were.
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
             // By now c7 has gone to a7 and c4 has lost its media, which leaves a1 with c1 alone
             // and no report. This one gives it a report again.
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
        // The expected side is worked out from nothing each time, so anything the cache wrongly
        // kept from an earlier step shows up here under that step's name.
        EXPECT_EQ(cache.update(timeline, reports), BrowserTimelineUsage::of(timeline, reports)) << c.edit;
    }
    // No timeline means empty usage. The next call passes the same timeline and reports as the
    // last step, and the full usage must come back even though they have not changed since.
    EXPECT_EQ(cache.update(std::nullopt, reports), BrowserTimelineUsage{});
    EXPECT_EQ(cache.update(timeline, reports), BrowserTimelineUsage::of(timeline, reports));
}

} // namespace
} // namespace oryn
