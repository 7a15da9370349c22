// The custom motion panel's store: preset geometry, drawing nodes, removal and
// the node's JSON form.
#include "Core/Store/Motion/CustomMotionStore.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// A node reduced to what the presets are compared on. The flag eased is true only when both ease
// directions are on, so a node with one of them looks the same as a node with none.
struct Point {
    double x, y, t;
    bool eased;
};

// Leaves the ids out, since they differ on every applyPreset and would make two equal paths
// compare as different.
QList<Point> pointsOf(const CustomMotionStore& store)
{
    QList<Point> out;
    for (const MotionPathNode& n : store.nodes())
        out.append({n.normalizedX, n.normalizedY, n.normalizedTime, n.easeIn && n.easeOut});
    return out;
}

TEST(ClipMotion, CustomPathPresetsHaveTheirGeometry)
{
    CustomMotionStore fresh;
    EXPECT_TRUE(fresh.nodes().isEmpty());
    // Linear is highlighted from the start although the path is still empty: the selection alone
    // creates no nodes.
    EXPECT_EQ(fresh.selectedPreset(), MotionPathPreset::linear);
    EXPECT_EQ(fresh.loopCount(), 1);
    EXPECT_TRUE(fresh.smoothPath());
    EXPECT_FALSE(fresh.loop() || fresh.reverseOnLoop() || fresh.rotateToPath() || fresh.isDrawing());

    struct Case {
        MotionPathPreset preset;
        QList<Point> points;
    };
    // Each row lists x, y, time and easing in path order, with times running from 0 to 1. Spiral,
    // orbit and custom all start from the same two nodes at the centre, so only selectedPreset()
    // tells them apart.
    const Case cases[] = {
        {MotionPathPreset::linear, {{0.05, 0.5, 0, true}, {0.95, 0.5, 1, true}}},
        {MotionPathPreset::arc, {{0.1, 0.7, 0, true}, {0.5, 0.15, 0.5, true}, {0.9, 0.7, 1, true}}},
        {MotionPathPreset::bounce,
         {{0.1, 0.2, 0, true}, {0.35, 0.8, 0.33, false}, {0.6, 0.4, 0.66, true}, {0.9, 0.8, 1, false}}},
        {MotionPathPreset::spiral, {{0.5, 0.5, 0, true}, {0.5, 0.5, 1, true}}},
        {MotionPathPreset::orbit, {{0.5, 0.5, 0, true}, {0.5, 0.5, 1, true}}},
        {MotionPathPreset::custom, {{0.5, 0.5, 0, true}, {0.5, 0.5, 1, true}}},
    };
    for (const Case& c : cases) {
        CustomMotionStore store;
        store.applyPreset(c.preset);
        const QList<Point> got = pointsOf(store);
        // This has to be an ASSERT: with differing sizes the loop below would index past the end
        // of one of the lists.
        ASSERT_EQ(got.size(), c.points.size()) << rawValue(c.preset).toStdString();
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.points[i].x);
            EXPECT_EQ(got[i].y, c.points[i].y);
            EXPECT_EQ(got[i].t, c.points[i].t);
            EXPECT_EQ(got[i].eased, c.points[i].eased);
        }
        EXPECT_EQ(store.selectedPreset(), c.preset);
    }
    CustomMotionStore twice;
    twice.applyPreset(MotionPathPreset::arc);
    // The id is copied out because the second applyPreset replaces the nodes.
    const QString first = twice.nodes()[0].id;
    twice.applyPreset(MotionPathPreset::arc);
    EXPECT_NE(twice.nodes()[0].id, first) << "new ids every time";
    EXPECT_EQ(rawValue(MotionPathPreset::linear), u"Linear L→R"_s);
    // The raw text contains the arrow character; spelling it with a hyphen and a bracket does not
    // match.
    EXPECT_FALSE(enumFromRaw<MotionPathPreset>(u"Linear L->R"_s));
}

// Covers the time given to a drawn node, the minimum that removal respects, and the limits of the
// loop count.
TEST(ClipMotion, DrawnNodesComeAfterTheLatestAndRemovalKeepsTwo)
{
    CustomMotionStore store;
    store.addNode(0.2, 0.3);
    store.addNode(2.4, -1);
    ASSERT_EQ(store.nodes().size(), 2);
    // The first node of an empty path already sits at 1.0, and the second cannot go later, so both
    // share that time.
    EXPECT_EQ(store.nodes()[0].normalizedTime, 1.0);
    EXPECT_EQ(store.nodes()[1].normalizedTime, 1.0);
    EXPECT_EQ(store.nodes()[1].normalizedX, 2.4) << "positions are not held to the canvas";
    store.addNode(std::numeric_limits<double>::quiet_NaN(), 0.5);
    EXPECT_EQ(store.nodes().size(), 2) << "a position that is not a number adds nothing";

    // After 0.5 comes 0.7; after 0.9, 1.0.
    store.applyPreset(MotionPathPreset::arc);
    // Removing the arc's end node at time 1 leaves 0.5 as the latest. With the end node in place
    // the new one would be held at 1.0 and the step of 0.2 would not show.
    store.removeNode(store.nodes()[2].id);
    store.addNode(0.1, 0.1);
    EXPECT_DOUBLE_EQ(store.nodes().last().normalizedTime, 0.7);
    EXPECT_EQ(store.selectedPreset(), MotionPathPreset::arc) << "drawing keeps the highlighted preset";

    // Removal stops at two nodes; an unknown id removes nothing.
    store.applyPreset(MotionPathPreset::linear);
    store.removeNode(store.nodes()[0].id);
    EXPECT_EQ(store.nodes().size(), 2);
    store.applyPreset(MotionPathPreset::arc);
    // Both outer ids are noted before the middle node goes, to prove that the survivors are the
    // same nodes in the same order and not rebuilt ones.
    const QString a = store.nodes()[0].id, c = store.nodes()[2].id;
    store.removeNode(u"nobody"_s);
    EXPECT_EQ(store.nodes().size(), 3);
    store.removeNode(store.nodes()[1].id);
    ASSERT_EQ(store.nodes().size(), 2);
    EXPECT_EQ(store.nodes()[0].id, a);
    EXPECT_EQ(store.nodes()[1].id, c);
    store.clearPath();
    EXPECT_TRUE(store.nodes().isEmpty()) << "clearing needs no minimum";

    // The count is held to the range 1 to 10: 0 becomes 1 and 42 becomes 10, where a refusal would
    // have left the old value.
    store.setLoopCount(0);
    EXPECT_EQ(store.loopCount(), 1);
    store.setLoopCount(42);
    EXPECT_EQ(store.loopCount(), 10);
}

TEST(ClipMotion, PathNodesRoundTripAndRefuseMissingKeys)
{
    MotionPathNode node;
    node.normalizedX = 0.25;
    node.normalizedY = 0.75;
    node.normalizedTime = 0.33;
    node.easeOut = false;
    MotionPathNode back;
    ASSERT_TRUE(fromJson(toJson(node), back));
    EXPECT_EQ(back, node);
    Json missing = toJson(node);
    // The test never set this field, yet its key is still required: a missing key is not replaced
    // by the default.
    missing.erase("speed");
    EXPECT_FALSE(fromJson(missing, back));
}

} // namespace
} // namespace oryn
