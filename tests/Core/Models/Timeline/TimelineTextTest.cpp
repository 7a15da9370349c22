#include "Core/Models/Timeline/TimelineText.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace oryn;

namespace {

Clip clipAt(const QString& id, qint64 start)
{
    Clip clip;
    clip.id = id;
    clip.name = "Shot " + id;
    clip.timelineStartFrame = start;
    clip.durationFrames = 24;
    clip.sourceOutFrame = 24;
    return clip;
}

Timeline sampleTimeline()
{
    Timeline t;
    t.id = "t-1";
    t.name = "Cut / Final";
    t.frameRate = 23.976;
    for (int i = 0; i < 5; ++i)
        t.primaryStoryline.append(clipAt(QStringLiteral("s%1").arg(i), i * 24));
    t.primaryStoryline[1].editDetails().effects.append(Effect{});
    t.primaryStoryline[2].editDetails().transform.scale = 1.5;
    t.primaryStoryline[3].name = QStringLiteral("Été \"quoted\" \\ back\tslash");
    Clip above = clipAt("c1", 30);
    above.layerIndex = 1;
    above.parentClipId = QStringLiteral("s1");
    t.connectedClips.append(above);
    t.durationFrames = 120;
    return t;
}

} // namespace

TEST(TimelineText, WritesTheSameBytesAsTheWholeTree)
{
    struct Case {
        const char* name;
        std::function<void(Timeline&)> change;
    };
    const Case cases[] = {
        {"clips on the storyline and above it", [](Timeline&) {}},
        {"no clips at all",
         [](Timeline& t) {
             t.primaryStoryline = {};
             t.connectedClips = {};
         }},
        {"no connected clips", [](Timeline& t) { t.connectedClips = {}; }},
        {"a name spelling a clip list's key",
         [](Timeline& t) { t.primaryStoryline[0].name = QStringLiteral("\"primaryStoryline\":[]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t = sampleTimeline();
        c.change(t);
        const auto whole = encodeJson(toJson(t), JsonStyle::compact());
        ASSERT_TRUE(whole);
        const auto written = TimelineText::compact(t);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, *whole);
        QByteArray pieces;
        ASSERT_TRUE(TimelineText::write(t, [&](QByteArrayView piece) {
            pieces.append(piece);
            return true;
        }));
        EXPECT_EQ(pieces, *whole);

        Json line = Json::object();
        line["key"] = toJson(QStringLiteral("k/1"));
        line["timeline"] = toJson(t);
        const auto member = TimelineText::compactMember(toJson(QStringLiteral("k/1")), "timeline", t);
        ASSERT_TRUE(member);
        EXPECT_EQ(*member, *encodeJson(line, JsonStyle::compact()));
        const auto readBack = decodeValue<Timeline>(*written);
        ASSERT_TRUE(readBack);
        EXPECT_EQ(*readBack, t);
    }
}

TEST(TimelineText, AClipThatCannotBeWrittenFailsTheWholeText)
{
    Timeline t = sampleTimeline();
    t.connectedClips[0].editDetails().speed = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(encodeJson(toJson(t), JsonStyle::compact()));
    EXPECT_FALSE(TimelineText::compact(t));
    EXPECT_FALSE(TimelineText::compactMember(toJson(QStringLiteral("k")), "timeline", t));
}

TEST(TimelineText, ALongTimelineGoesToItsSinkInBoundedPieces)
{
    Timeline t = sampleTimeline();
    for (int i = 5; i < 20'000; ++i)
        t.primaryStoryline.append(clipAt(QStringLiteral("s%1").arg(i), i * 24));
    const auto whole = encodeJson(toJson(t), JsonStyle::compact());
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), 4 * 1024 * 1024);
    QByteArray pieces;
    qsizetype largest = 0;
    ASSERT_TRUE(TimelineText::write(t, [&](QByteArrayView piece) {
        pieces.append(piece);
        largest = std::max(largest, piece.size());
        return true;
    }));
    EXPECT_EQ(pieces, *whole);
    EXPECT_LE(largest, 2 * 1024 * 1024) << "never the whole text at once";

    // A sink that cannot take a piece (a full disk) stops the writing, which fails.
    int offered = 0;
    EXPECT_FALSE(TimelineText::write(t, [&](QByteArrayView) { return ++offered < 2; }));
    EXPECT_EQ(offered, 2);
}
