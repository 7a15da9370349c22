#include "Core/Engine/Picture/EffectMasks.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/MaskLayer.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

constexpr QSize kMaskSize(100, 50);

MaskLayer rect(double cx, double cy, double w, double h)
{
    MaskLayer m = MaskLayer::make(MaskType::shape);
    m.centerX = cx;
    m.centerY = cy;
    m.width = w;
    m.height = h;
    return m;
}

float at(const std::vector<float>& cover, int x, int y)
{
    return cover[size_t(y) * size_t(kMaskSize.width()) + size_t(x)];
}

TEST(EffectMasks, ShapesCoverTheirRegionWithAFeatheredEdge)
{
    const auto cover = EffectMasks::coverage({rect(0.5, 0.5, 0.4, 0.4)}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    ASSERT_TRUE(cover);
    EXPECT_FLOAT_EQ(at(*cover, 50, 25), 1.0f);
    EXPECT_FLOAT_EQ(at(*cover, 5, 25), 0.0f);
    EXPECT_FLOAT_EQ(at(*cover, 50, 2), 0.0f);

    MaskLayer soft = rect(0.5, 0.5, 0.4, 0.4);
    soft.feather = 10;
    const auto feathered = EffectMasks::coverage({soft}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    // The edge at x = 30 is half covered; the ramp runs 5 pixels each way.
    EXPECT_NEAR(at(*feathered, 30, 25), 0.5f, 0.06f);
    EXPECT_GT(at(*feathered, 33, 25), at(*feathered, 30, 25));
    EXPECT_FLOAT_EQ(at(*feathered, 24, 25), 0.0f);
    EXPECT_FLOAT_EQ(at(*feathered, 36, 25), 1.0f);

    // The feather counts in project pixels: a half-size picture halves it.
    const auto half = EffectMasks::coverage({soft}, QStringLiteral("Intersect"), kMaskSize, 0.5);
    EXPECT_FLOAT_EQ(at(*half, 33, 25), 1.0f);
    EXPECT_LT(at(*feathered, 33, 25), 1.0f);

    const struct {
        ShapeType shape;
        QPoint inside, outside;
    } shapes[] = {{ShapeType::ellipse, {50, 25}, {32, 7}},
                  {ShapeType::diamond, {50, 25}, {35, 12}},
                  {ShapeType::roundedRect, {50, 25}, {30, 5}}};
    for (const auto& s : shapes) {
        MaskLayer m = rect(0.5, 0.5, 0.4, 0.8);
        m.shape = s.shape;
        const auto c = EffectMasks::coverage({m}, QStringLiteral("Add"), kMaskSize, 1.0);
        EXPECT_FLOAT_EQ(at(*c, s.inside.x(), s.inside.y()), 1.0f) << int(s.shape);
        EXPECT_FLOAT_EQ(at(*c, s.outside.x(), s.outside.y()), 0.0f) << int(s.shape);
    }
}

TEST(EffectMasks, GradientsRiseFromStartToEnd)
{
    MaskLayer g = MaskLayer::make(MaskType::gradient);
    g.gradientDir = GradientDirection::leftToRight;
    g.gradientStart = 0.2;
    g.gradientEnd = 0.6;
    const auto c = EffectMasks::coverage({g}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    EXPECT_FLOAT_EQ(at(*c, 5, 10), 0.0f);
    EXPECT_NEAR(at(*c, 39, 10), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(at(*c, 80, 10), 1.0f);
    g.gradientDir = GradientDirection::topToBottom; // the default
    const auto v = EffectMasks::coverage({g}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    EXPECT_FLOAT_EQ(at(*v, 50, 2), 0.0f);
    EXPECT_FLOAT_EQ(at(*v, 50, 45), 1.0f);
}

TEST(EffectMasks, MasksCombineByTheCompositeMode)
{
    // Two overlapping boxes: the left one covers x 10…50, the right one 30…70.
    const MaskLayer left = rect(0.3, 0.5, 0.4, 1.0), right = rect(0.5, 0.5, 0.4, 1.0);
    const struct {
        const char* mode;
        float onlyLeft, both, onlyRight;
    } cases[] = {{"Add", 1, 1, 1},
                 {"Intersect", 0, 1, 0},
                 {"Subtract", 1, 0, 0},
                 {"Difference", 1, 0, 1},
                 {"Unheard Of", 0, 1, 0}};
    for (const auto& c : cases) {
        const auto cover = EffectMasks::coverage({left, right}, QString::fromLatin1(c.mode), kMaskSize, 1.0);
        EXPECT_FLOAT_EQ(at(*cover, 20, 25), c.onlyLeft) << c.mode;
        EXPECT_FLOAT_EQ(at(*cover, 40, 25), c.both) << c.mode;
        EXPECT_FLOAT_EQ(at(*cover, 60, 25), c.onlyRight) << c.mode;
    }
}

TEST(EffectMasks, InvertOpacityAndSubjectMasks)
{
    MaskLayer m = rect(0.5, 0.5, 0.4, 0.4);
    m.isInverted = true;
    m.opacity = 0.5;
    const auto c = EffectMasks::coverage({m}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    EXPECT_FLOAT_EQ(at(*c, 50, 25), 0.0f);
    EXPECT_FLOAT_EQ(at(*c, 5, 25), 0.5f);

    MaskLayer subject = MaskLayer::make(MaskType::subject);
    subject.centerX = 0.25;
    subject.centerY = 0.5;
    subject.width = 0.3;
    subject.height = 0.8;
    const auto s = EffectMasks::coverage({subject}, QStringLiteral("Intersect"), kMaskSize, 1.0);
    EXPECT_FLOAT_EQ(at(*s, 25, 25), 1.0f);
    EXPECT_FLOAT_EQ(at(*s, 11, 6), 0.0f) << "an ellipse, not its box";
}

TEST(EffectMasks, StoredListsSkipDrawDisabledAndUnreadableMasks)
{
    MaskLayer draw = MaskLayer::make(MaskType::draw);
    MaskLayer off = rect(0.5, 0.5, 0.2, 0.2);
    off.isEnabled = false;
    const CodableValue stored(CodableValue::Array{
        rect(0.5, 0.5, 0.2, 0.2).toStored(), draw.toStored(), off.toStored(),
        CodableValue(QStringLiteral("not a mask")),
        CodableValue(CodableValue::Object{{QStringLiteral("type"), CodableValue(QStringLiteral("Lasso"))}})});
    EXPECT_EQ(EffectMasks::drawable(stored).size(), 1);
    EXPECT_TRUE(EffectMasks::drawable(CodableValue(QStringLiteral("[]"))).isEmpty());
    // Only draw masks: nothing limits the effect.
    EXPECT_FALSE(EffectMasks::coverage(EffectMasks::drawable(CodableValue(CodableValue::Array{draw.toStored()})),
                                       QStringLiteral("Add"), kMaskSize, 1.0));
}

TEST(EffectMasks, MaskRecordsRoundTripAndNeedEveryKey)
{
    MaskLayer m = MaskLayer::make(MaskType::subject);
    m.shape = ShapeType::roundedRect;
    m.subjectLabel = QStringLiteral("Person");
    const Json j = toJson(m);
    EXPECT_EQ(j.size(), 16u);
    EXPECT_EQ(j["type"], "AI Subject Mask");
    EXPECT_EQ(j["shape"], "Rounded Rect");
    EXPECT_EQ(j["gradientDir"], "Vertical");
    MaskLayer back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, m);
    Json missing = j;
    missing.erase("subjectLabel");
    EXPECT_FALSE(fromJson(missing, back));
    // Drawing reads tolerantly: the same object without a key keeps its default.
    CodableValue stored = m.toStored();
    std::get<CodableValue::Object>(stored.value).remove(QStringLiteral("width"));
    EXPECT_DOUBLE_EQ(MaskLayer::fromStored(stored)->width, 0.5);
}

TEST(EffectMasks, HostileMasksStayBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MaskLayer wild = rect(nan, 1e300, -1e300, std::numeric_limits<double>::infinity());
    wild.feather = nan;
    wild.opacity = nan;
    MaskLayer zero = rect(0.5, 0.5, 0, 0);
    const auto c = EffectMasks::coverage({wild, zero}, QStringLiteral("Add"), kMaskSize, nan);
    ASSERT_TRUE(c);
    for (const float v : *c)
        ASSERT_TRUE(std::isfinite(v) && v >= 0 && v <= 1);
    EXPECT_FLOAT_EQ(at(*EffectMasks::coverage({zero}, QStringLiteral("Add"), kMaskSize, 1.0), 50, 25), 0.0f)
        << "a zero-size mask covers nothing";

    CodableValue::Array many;
    for (int i = 0; i < 10000; ++i)
        many.append(rect(0.5, 0.5, 0.1, 0.1).toStored());
    EXPECT_EQ(EffectMasks::drawable(CodableValue(many)).size(), EffectMasks::kMaxMasks);
}

// The grade limited by its masks: changed inside, untouched outside.
TEST(EffectMasks, TheGradeChangesOnlyWhatItsMasksCover)
{
    QImage picture(kMaskSize, QImage::Format_RGB32);
    picture.fill(qRgb(100, 100, 100));
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {
        {QStringLiteral("brightness"), CodableValue(60.0)},
        {QStringLiteral("masks"), CodableValue(CodableValue::Array{rect(0.25, 0.5, 0.5, 1.0).toStored()})},
        {QStringLiteral("maskCompositeMode"), CodableValue(QStringLiteral("Add"))}};
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(grade.type);
    ASSERT_NE(node, nullptr);
    NodeContext context;
    context.frameSize = kMaskSize;
    context.projectSize = QSizeF(kMaskSize);
    const QImage out = node->kernel({picture}, registry.sample(grade, 0), context);
    EXPECT_GT(qRed(out.pixel(10, 25)), 110) << "inside the mask";
    EXPECT_EQ(out.pixel(90, 25), qRgb(100, 100, 100)) << "outside it";

    grade.parameters.remove(QStringLiteral("masks"));
    const QImage whole = node->kernel({picture}, registry.sample(grade, 0), context);
    EXPECT_GT(qRed(whole.pixel(90, 25)), 110) << "without masks the grade covers the frame";
}

} // namespace
} // namespace oryn
