// The motion templates' graphics: drawn from their parameters, building in,
// the same picture for the same frame, over what lies beneath.
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/MotionGraphicNode.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

const QStringList kGraphics{
    u"Bar Chart Reveal"_s, u"Pie Chart Animated"_s, u"Progress Bar"_s,     u"Icon Pop"_s,  u"Bubble Callout"_s,
    u"Arrow Point"_s,      u"Circle Highlight"_s,   u"Subscribe Prompt"_s, u"Link Grid"_s, u"Thank You Fade"_s};

// Counts pixels with any opacity at all, so a faint antialiased edge weighs as much as a solid
// one. Zero means nothing was drawn.
qsizetype covered(const QImage& working)
{
    const QImage argb = working.convertToFormat(QImage::Format_ARGB32);
    qsizetype n = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            n += qAlpha(argb.pixel(x, y)) > 0;
    return n;
}

// The last argument of draw() is the build-in progress: 1.0 gives the finished picture, 0.0 the
// first one.
TEST(MotionGraphicRender, EachGraphicBuildsInToTheSamePictureEveryTime)
{
    const QSize size(320, 180);
    const QColor accent(0, 122, 255);
    for (const QString& name : kGraphics) {
        const std::string label = name.toStdString();
        const QImage done = MotionGraphicNode::draw(size, name, u"Label"_s, 75, accent, 1.0);
        ASSERT_EQ(done.size(), size) << label;
        EXPECT_EQ(done, MotionGraphicNode::draw(size, name, u"Label"_s, 75, accent, 1.0)) << label;
        const qsizetype full = covered(done);
        EXPECT_GT(full, 0) << label;
        // 320 x 180 is 57600 pixels; a graphic touching all of them would hide the clip below.
        EXPECT_LT(full, size.width() * size.height()) << label << ": what lies beneath shows";
        const QImage start = MotionGraphicNode::draw(size, name, u"Label"_s, 75, accent, 0.0);
        EXPECT_NE(start, done) << label << ": it builds in";
        // Equal coverage is allowed, since a graphic may build in by changing pixels it already
        // covers; the inequality above is what proves a change.
        EXPECT_LE(covered(start), full) << label;
    }
}

TEST(MotionGraphicRender, HostileValuesGiveASanePicture)
{
    const QSize size(160, 90);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An unknown template name must leave the picture fully transparent, not fall back to some
    // other graphic.
    EXPECT_EQ(covered(MotionGraphicNode::draw(size, u"No Such Graphic"_s, {}, 50, Qt::red, 1)), 0);
    for (const QString& name : kGraphics) {
        // Each bad number serves as both the value and the progress, along with a 100000-character
        // label. Only the size is checked, because what such input should look like is not defined
        // here.
        for (double v : {nan, inf, -inf, -1e300, 1e300})
            EXPECT_EQ(MotionGraphicNode::draw(size, name, QString(100000, u'x'), v, Qt::red, v).size(), size);
    }
    // An empty size gives a null image.
    EXPECT_TRUE(MotionGraphicNode::draw({}, kGraphics.first(), {}, 1, Qt::red, 1).isNull());
}

TEST(MotionGraphicRender, APlacedGraphicIsDrawnOverTheStorylineAndBuildsIn)
{
    Timeline t;
    t.frameRate = 30;
    Clip ground;
    ground.id = u"ground"_s;
    ground.type = NLEClipType::generated;
    ground.durationFrames = 90;
    ground.sourceOutFrame = 90;
    Effect black;
    black.type = EffectTypeName::genBlack;
    ground.editDetails().effects.append(black);
    t.primaryStoryline.append(ground);
    // Copying `ground` gives the bar the same type and 90-frame length, so the two overlap
    // throughout.
    Clip bar = ground;
    bar.id = u"bar"_s;
    bar.layerIndex = 1;
    bar.parentClipId = u"ground"_s;
    bar.connectionFrame = 0;
    Effect graphic;
    graphic.type = MotionGraphicNode::kType;
    graphic.parameters = {{u"template"_s, CodableValue(u"Progress Bar"_s)},
                          {u"value"_s, CodableValue(100.0)},
                          {u"accentRed"_s, CodableValue(1.0)},
                          {u"accentGreen"_s, CodableValue(0.0)},
                          {u"accentBlue"_s, CodableValue(0.0)},
                          {u"buildIn"_s, CodableValue(1.0)}};
    // Assigned, not appended: the copy still carries the black generator, which has to go for the
    // storyline to show around the graphic.
    bar.editDetails().effects = {graphic};
    t.connectedClips.append(bar);
    // Both clips are generated, so the asset map can stay empty.
    test::TimelinePictures pictures(t, {}, {320, 180});
    // The bar's right end: filled once built in, still empty at the start.
    const QPoint end(200, 90);
    // Frame 60 of 90 has to lie past the build-in. The accent is pure red over black, so high red
    // with low green can come only from the filled bar.
    const QRgb built = pictures.frame(60).pixel(end);
    EXPECT_GT(qRed(built), 200);
    EXPECT_LT(qGreen(built), 40);
    // The limit is 120 instead of 0, so a dim unfilled part of the bar at this point still passes.
    const QRgb start = pictures.frame(0).pixel(end);
    EXPECT_LT(qRed(start), 120) << "the bar fills over its build-in";
    EXPECT_EQ(pictures.frame(0).pixel(5, 5), qRgb(0, 0, 0)) << "the storyline shows around it";
}

} // namespace
} // namespace oryn
