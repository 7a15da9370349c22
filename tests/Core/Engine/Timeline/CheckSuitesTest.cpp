/*
 * Runs the two suites of timeline checks that return the names of what passed, then tests the
 * bridge between flat legacy records, timed in seconds, and the command timeline, timed in frames.
 * Going forward, lane 1 becomes the primary storyline and lane 2 the connected clips; going back,
 * a clip's id finds its old record in a metadata table, and a fallback record stands in where none
 * is found.
 */
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/TimelineBridgeRoundTripChecks.h"
#include "Core/Engine/Timeline/TimelineCommandParityChecks.h"
#include "Platform/Foundation/Uuid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace test;
using namespace TimelineBridgeRoundTripChecks;

TEST(CheckSuites, ParityChecksPassInOrder)
{
    const auto result = TimelineCommandParityChecks::runAll();
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    // The list comparison is sensitive to order, so adding, renaming or moving a check in the
    // suite means changing this list too.
    EXPECT_EQ(*result,
              (QStringList{
                  "timeline-command-blade-undo-redo",
                  "timeline-command-trim-undo-redo",
                  "timeline-command-roll-trim-undo-redo",
                  "timeline-command-delete-magnetic-undo-redo",
                  "timeline-command-delete-position-undo-redo",
                  "timeline-command-move-lane-undo-redo",
                  "timeline-command-batch-move-undo-redo",
                  "timeline-command-slide-undo-redo",
                  "timeline-command-add-undo-redo",
                  "timeline-command-gap-add-undo-redo",
                  "timeline-command-workflow-sequence-undo-redo",
                  "timeline-command-connected-move-propagation-undo-redo",
                  "timeline-command-delete-parent-removes-connected-undo-redo",
                  "timeline-command-effect-stack-undo-redo",
              }));
}

TEST(CheckSuites, BridgeChecksPassInOrder)
{
    const auto result = TimelineBridgeRoundTripChecks::runAll();
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    EXPECT_EQ(
        *result,
        (QStringList{"timeline-bridge-roundtrip-lane-move-selection", "timeline-bridge-roundtrip-reorder-selection",
                     "timeline-bridge-roundtrip-gap-insert-selection"}));
}

// Each call draws a new random id, so two records with the same arguments differ; a test has to
// keep the record to find its clip later.
LegacyClip record(const char* location, double start, double end, LegacyLane lane)
{
    return LegacyClip{QUuid::createUuid(),   QString::fromUtf8(location), QStringLiteral("name"), start, end, lane,
                      QStringLiteral("none")};
}

TEST(LegacyBridge, SecondsBecomeFramesRoundingHalvesAway)
{
    struct Case {
        double rate, start, end;
        qint64 in, out;
    };
    // At rate 2, 0.25 s is frame 0.5 and rounds to 1, and 0.75 s is 1.5 and rounds to 2. An end
    // equal to the start still gives one frame, 30 to 31. A negative or NaN start becomes 0, a
    // rate of 0.5 or NaN counts as 1, and an end too large for a qint64 stops at its maximum.
    for (const Case& c : {Case{2, 0.25, 0.75, 1, 2}, Case{30, 1, 1, 30, 31}, Case{30, -3, 1, 0, 30},
                          Case{0.5, 2, 5, 2, 5}, Case{std::nan(""), 2, 5, 2, 5}, Case{30, std::nan(""), 1, 0, 30},
                          Case{30, 0, 1e300, 0, std::numeric_limits<qint64>::max()}}) {
        const Timeline t =
            commandTimelineFromLegacy({record("file:///a.mov", c.start, c.end, LegacyLane::lane1)}, c.rate);
        const Clip& clip = t.primaryStoryline.at(0);
        EXPECT_EQ(clip.sourceInFrame, c.in) << c.rate << " " << c.start;
        EXPECT_EQ(clip.sourceOutFrame, c.out) << c.rate << " " << c.end;
        EXPECT_EQ(clip.durationFrames, std::max<qint64>(c.out - c.in, 1));
    }
}

TEST(LegacyBridge, LanesPackFromZeroAndGapsKeepNoAsset)
{
    const LegacyClip a = record("file:///a.mov", 0, 2, LegacyLane::lane1);
    const LegacyClip gap = record("oryn://gap/x", 0, 2, LegacyLane::lane1);
    const LegacyClip c = record("file:///c.mov", 0, 1, LegacyLane::lane2);
    // The gap follows a at frame 60 although c stands between them in the input, because each lane
    // is packed on its own from 0. The timeline lasts as long as the longer lane: 60 + 60 = 120
    // frames against 30.
    const Timeline t = commandTimelineFromLegacy({a, c, gap}, 30);
    EXPECT_EQ(t.id, QStringLiteral("bridge-roundtrip-timeline"));
    EXPECT_EQ(t.name, QStringLiteral("BridgeRoundTrip"));
    EXPECT_EQ(spans(t.primaryStoryline), (QList<Span>{{uuidString(a.id), 0, 60}, {uuidString(gap.id), 60, 60}}));
    EXPECT_EQ(spans(t.connectedClips), (QList<Span>{{uuidString(c.id), 0, 30}}));
    EXPECT_EQ(t.connectedClips.at(0).layerIndex, 1);
    EXPECT_EQ(t.durationFrames, 120);
    EXPECT_EQ(t.primaryStoryline.at(0).assetId, QStringLiteral("asset-") + uuidString(a.id));
    EXPECT_EQ(t.primaryStoryline.at(1).type, NLEClipType::gap);
    EXPECT_FALSE(t.primaryStoryline.at(1).assetId.has_value());
}

TEST(LegacyBridge, RoundTripGivesTheRecordsBackStorylineFirst)
{
    const LegacyClip c = record("file:///c.mov", 0, 1, LegacyLane::lane2);
    const LegacyClip a = record("file:///a.mov", 0, 2, LegacyLane::lane1);
    const LegacyClip b = record("file:///b.mov", 2, 4, LegacyLane::lane1);
    const QList<LegacyClip> records{c, a, b};
    QHash<QString, LegacyClip> metadata;
    for (const LegacyClip& r : records)
        metadata.insert(uuidString(r.id), r);
    // Full equality holds because these times are whole frames at 30 a second: b goes from 2 and 4
    // s to frames 60 and 120 and back without rounding.
    const QList<LegacyClip> back = legacyFromCommandTimeline(commandTimelineFromLegacy(records, 30), 30, metadata, a);
    EXPECT_EQ(back, (QList<LegacyClip>{a, b, c}));
}

TEST(LegacyBridge, BackConversionRules)
{
    const LegacyClip fallback = record("file:///fallback.mov", 0, 1, LegacyLane::lane1);
    Clip loose = clipAt("not-a-uuid", 0, 10, -1);
    loose.sourceOutFrame = 5;
    Clip gap = clipAt("7B0F7E4C-0C53-4B0E-9D7A-6C1D2E3F4A5B", 0, 10, 3);
    gap.type = NLEClipType::gap;
    const Timeline t = timelineOf({}, {loose, gap});
    // The metadata is empty, so the loose clip, whose id is no UUID, takes the fallback's id and
    // file, but keeps its own range: 5 frames at rate 10 end at 0.5 s.
    const QList<LegacyClip> back = legacyFromCommandTimeline(t, 10, {}, fallback);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).mediaName, QStringLiteral("Gap")) << "equal starts come out by id";
    EXPECT_EQ(back.at(0).mediaFileURL, QStringLiteral("oryn://gap/7B0F7E4C-0C53-4B0E-9D7A-6C1D2E3F4A5B"));
    EXPECT_EQ(back.at(0).lane, LegacyLane::lane2);
    EXPECT_EQ(back.at(1).id, fallback.id);
    EXPECT_EQ(back.at(1).mediaFileURL, fallback.mediaFileURL);
    EXPECT_DOUBLE_EQ(back.at(1).sourceEnd, 0.5);

    // A rate of 0 has to give a start of 0 seconds instead of dividing the source frames by it.
    const QList<LegacyClip> zeroRate =
        legacyFromCommandTimeline(timelineOf({withSource(clipAt("x", 0, 10), 20, 30)}), 0, {}, fallback);
    EXPECT_EQ(zeroRate.at(0).sourceStart, 0);
}

} // namespace
} // namespace oryn
