#include "TimelineCanvas/CanvasLayout.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "TimelineCanvas/RulerTicks.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clipOn(const QString& id, qint64 layer, NLEClipType type = NLEClipType::video,
            std::optional<QString> role = std::nullopt)
{
    Clip c;
    c.id = id;
    c.type = type;
    c.layerIndex = layer;
    c.durationFrames = 30;
    c.editDetails().semanticRole = role;
    return c;
}

Timeline withConnected(QList<Clip> clips)
{
    Timeline t;
    t.connectedClips = std::move(clips);
    return t;
}

QStringList labels(const QList<TimelineLane>& lanes)
{
    QStringList out;
    for (const TimelineLane& l : lanes)
        out << QStringLiteral("%1 %2").arg(l.layerIndex).arg(l.label);
    return out;
}

TEST(CanvasLayout, EmptyTimelineFillsTheViewWithThePrimaryLane)
{
    const TLCanvasLayout l = CanvasLayout::makeLayout(Timeline{}, 500, false);
    ASSERT_EQ(l.lanes.size(), 1);
    EXPECT_EQ(l.lanes[0], (TimelineLane{0, QStringLiteral("Primary"), true, SemanticTrackKind::video, std::nullopt}));
    EXPECT_DOUBLE_EQ(l.topOffset, 210);
    EXPECT_DOUBLE_EQ(l.laneStackHeight, 56);
    EXPECT_DOUBLE_EQ(l.bottomOffset, 210);
    EXPECT_DOUBLE_EQ(l.totalHeight, 500);
}

TEST(CanvasLayout, LanesByLayer)
{
    struct Case {
        QList<Clip> clips;
        QStringList expected;
    };
    const QList<Case> cases = {
        {{clipOn("a", 1), clipOn("b", -1, NLEClipType::audio)}, {"1 B-Roll", "0 Primary", "-1 Dialog"}},
        {{clipOn("a", 5)}, {"5 Titles", "4 Titles", "3 Titles", "2 Overlay", "1 B-Roll", "0 Primary"}},
        {{clipOn("g", 4, NLEClipType::gap)}, {"0 Primary"}},
        {{clipOn("a", 3), clipOn("b", -2, NLEClipType::audio)},
         {"3 Titles", "2 Overlay", "1 B-Roll", "0 Primary", "-1 Dialog", "-2 Music"}},
        // Lanes below -2 still exist and get a numbered name.
        {{clipOn("a", -3, NLEClipType::audio)}, {"0 Primary", "-1 Dialog", "-2 Music", "-3 Audio 3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(CanvasLayout::deriveLanes(withConnected(c.clips))), c.expected);
    const TLCanvasLayout l = CanvasLayout::makeLayout(withConnected(cases[0].clips), 500, false);
    EXPECT_DOUBLE_EQ(l.topOffset, 216);
    EXPECT_DOUBLE_EQ(l.bottomOffset, 216);
    EXPECT_DOUBLE_EQ(l.totalHeight, 600);
}

TEST(CanvasLayout, RoleLanesAreRankedAndCapitalised)
{
    const Timeline t = withConnected({clipOn("v", -1, NLEClipType::audio, QStringLiteral("voiceover")),
                                      clipOn("d", -1, NLEClipType::audio, QStringLiteral("dialogue")),
                                      clipOn("b", -1, NLEClipType::audio, QStringLiteral("broll")),
                                      clipOn("a", -1, NLEClipType::audio, QStringLiteral("ambience")),
                                      clipOn("n", -1, NLEClipType::audio)});
    EXPECT_EQ(labels(CanvasLayout::deriveRoleBasedLanes(t)),
              (QStringList{"0 Primary", "-100 Dialogue", "-101 B-Roll Audio", "-102 Ambience", "-103 Audio",
                           "-104 Voiceover"}));
    EXPECT_EQ(labels(CanvasLayout::deriveRoleBasedLanes(withConnected({clipOn("x", 1)}))),
              (QStringList{"1 B-Roll", "0 Primary", "-1 Audio"}));

    // An audio clip on layer 1 sits in its role lane; a video clip with role broll stays on B-Roll.
    const Clip music = clipOn("m", 1, NLEClipType::audio, QStringLiteral("music"));
    const Clip broll = clipOn("v", 1, NLEClipType::video, QStringLiteral("broll"));
    const Clip brollAudio = clipOn("ba", -1, NLEClipType::audio, QStringLiteral("broll"));
    const TLCanvasLayout l = CanvasLayout::makeLayout(withConnected({music, broll, brollAudio}), 500, true);
    EXPECT_EQ(l.laneIndex(l.laneY(music)), -100);
    EXPECT_EQ(l.laneIndex(l.laneY(broll)), 1);
}

TEST(CanvasLayout, VerticalPositionToLaneAndClipLanes)
{
    const TLCanvasLayout l = CanvasLayout::makeLayout(withConnected({clipOn("a", 1), clipOn("b", -1)}), 500, false);
    EXPECT_EQ(l.laneIndex(l.topOffset), 1); // ruler band maps to the first lane
    EXPECT_EQ(l.laneIndex(l.lanesTop() + 44), 0); // a boundary belongs to the lane below
    EXPECT_EQ(l.laneIndex(l.lanesTop() + 43.9), 1);
    EXPECT_EQ(l.laneIndex(l.totalHeight), -1);
    EXPECT_DOUBLE_EQ(l.laneH(clipOn("x", 7)), 44); // no lane
    EXPECT_DOUBLE_EQ(l.laneY(clipOn("x", 7)), l.lanesTop() + l.laneStackHeight);
    EXPECT_DOUBLE_EQ(l.laneH(clipOn("p", 0)), 56);
}

// A view that changes height keeps its lanes and moves every box by one amount: the
// layout and every clip box equal what laying the clips out afresh at that height gives.
TEST(CanvasLayout, AnotherViewHeightMovesTheBoxesAsAFreshLayoutPlacesThem)
{
    Timeline t = withConnected({clipOn("title", 2), clipOn("broll", 1), clipOn("music", -1, NLEClipType::audio),
                                clipOn("fx", -2, NLEClipType::audio, QStringLiteral("effects"))});
    for (int i = 0; i < 5; ++i) {
        Clip c = clipOn(QStringLiteral("shot%1").arg(i), 0);
        c.timelineStartFrame = i * 30;
        t.primaryStoryline.append(c);
    }
    t.connectedClips[1].timelineStartFrame = 45;
    for (const bool roles : {false, true}) {
        // From a tall view down to one shorter than the lanes and back up.
        const TLCanvasLayout first = CanvasLayout::makeLayout(t, 600, roles, 1.25);
        ClipGeometryIndex moved(t, first, 2.0);
        TLCanvasLayout layout = first;
        for (const double height : {600.0, 333.0, 120.0, 0.0, 1080.5, 600.0}) {
            SCOPED_TRACE(height);
            const TLCanvasLayout fitted = CanvasLayout::fitToHeight(layout, height);
            moved.shiftVertically(fitted.topOffset - layout.topOffset);
            layout = fitted;
            const TLCanvasLayout fresh = CanvasLayout::makeLayout(t, height, roles, 1.25);
            EXPECT_EQ(fitted, fresh);
            const ClipGeometryIndex placed(t, fresh, 2.0);
            ASSERT_EQ(moved.entries().size(), placed.entries().size());
            for (qsizetype i = 0; i < placed.entries().size(); ++i)
                EXPECT_EQ(moved.entries()[i].rect, placed.entries()[i].rect)
                    << placed.entries()[i].clipID.toStdString();
            // The rubber band goes by the moved lanes too.
            const QRectF band(0, fresh.layerTop(-1) + 4, 400, 10);
            EXPECT_EQ(moved.clipsIntersecting(band), placed.clipsIntersecting(band));
        }
    }
}

TEST(CanvasLayout, FrameUnderPointerAndLabels)
{
    EXPECT_EQ(CanvasLayout::frameAtX(0, 3), 0);
    EXPECT_EQ(CanvasLayout::frameAtX(2.9 * 3, 3), 2);
    EXPECT_EQ(CanvasLayout::frameAtX(-10, 3), 0);
    EXPECT_EQ(CanvasLayout::roundedFrameAtX(7.5, 3), 3);
    EXPECT_EQ(CanvasLayout::frameLabel(95, 30), QStringLiteral("0:03:05"));
    EXPECT_EQ(CanvasLayout::frameLabel(900, 10), QStringLiteral("1:30:00"));
    EXPECT_EQ(CanvasLayout::frameLabel(59, 29.97), QStringLiteral("0:01:29")); // 30 a second, as the toolbar
    EXPECT_EQ(CanvasLayout::frameLabel(5, 0), QStringLiteral("0:05:00"));
}

TEST(RulerTicks, SpacingFollowsTheZoom)
{
    struct Case {
        double ppf;
        qint64 major;
        qint64 minor;
    };
    const QList<Case> cases = {{60, 1, 1},
                               {12, 5, 1},
                               {4, 15, 3},
                               {2, 30, 7},
                               {0.4, 150, 30},
                               {0.2, 300, 60},
                               {1.0 / 15, 900, 150},
                               {1.0 / 30, 1800, 450},
                               {1.0 / 150, 9000, 1800},
                               {1.0 / 300, 18000, 3600},
                               {1.0 / 900, 54000, 9000},
                               {0.0001, 108000, 27000}};
    for (const Case& c : cases)
        EXPECT_EQ(RulerTicks::config(c.ppf, 30), (RulerTickConfig{c.major, c.minor})) << c.ppf;
    EXPECT_EQ(RulerTicks::config(60, 0), (RulerTickConfig{1, 1}));
}

TEST(RulerTicks, Labels)
{
    const RulerTickConfig second{30, 7};
    EXPECT_EQ(RulerTicks::label(0, second, 30), QStringLiteral("0s"));
    EXPECT_EQ(RulerTicks::label(1800, second, 30), QStringLiteral("1m"));
    EXPECT_EQ(RulerTicks::label(2250, second, 30), QStringLiteral("1:15"));
    EXPECT_EQ(RulerTicks::label(108000, second, 30), QStringLiteral("1:00:00"));
    EXPECT_EQ(RulerTicks::label(45, RulerTickConfig{15, 3}, 30), QStringLiteral("00:01:15"));
    EXPECT_EQ(RulerTicks::label(108000 + 15, RulerTickConfig{15, 3}, 30), QStringLiteral("1:00:00:15"));
    EXPECT_EQ(RulerTicks::config(2.1, 29.97).majorFrames, 30);
    // The ruler counts the toolbar's seconds: 30 frames each at 29.97.
    EXPECT_EQ(RulerTicks::label(60, RulerTickConfig{30, 7}, 29.97), QStringLiteral("2s"));
    EXPECT_EQ(RulerTicks::label(58, RulerTickConfig{30, 7}, 29.97), QStringLiteral("1s"));
}

} // namespace
} // namespace oryn
