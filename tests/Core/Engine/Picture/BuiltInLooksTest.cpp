/*
 * Follows a look from its id to a colour: LutLocator turns the id into a file path, LutTransform
 * parses that file, and applyFloat changes an RGB triple in place. One test runs this path over
 * the picker list and the bundled file table; the other checks where the camera conversions put
 * grey.
 */
#include "Core/Engine/Picture/BuiltInLooks.h"
#include "Core/Engine/Picture/BuiltInLookFiles.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Platform/Media/LutTransform.h"

#include <gtest/gtest.h>

#include <QFile>

namespace oryn {
namespace {

TEST(BuiltInLooks, EveryLookOfTheThreeCataloguesIsARealLatticeAndNoneIsNothing)
{
    ASSERT_FALSE(BuiltInLooks::folder().isEmpty());
    const QList<ColorLUT>& picker = ColorLUT::builtIns();
    ASSERT_EQ(picker.size(), 12);
    EXPECT_EQ(picker.first().id, QStringLiteral("lut_none"));
    EXPECT_EQ(picker.last().name, QStringLiteral("D-Log \u2192 Rec709"));
    EXPECT_FALSE(LutLocator::fileFor(QStringLiteral("lut_none")).has_value());
    QStringList ids;
    // The first entry, lut_none, is skipped because it has no file and would fail the path check
    // below.
    for (const ColorLUT& lut : picker.mid(1))
        ids << lut.id;
    for (const auto& file : BuiltInLookFiles::kFiles)
        ids << QString::fromLatin1(file.id.data(), qsizetype(file.id.size()));
    for (const QString& id : ids) {
        const auto path = LutLocator::fileFor(id);
        ASSERT_TRUE(path.has_value()) << id.toStdString();
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("LUT_3D_SIZE 33\n")) << id.toStdString();
        const auto lut = LutTransform::open(*path);
        ASSERT_TRUE(lut.has_value()) << id.toStdString() << lut.error().description().toStdString();
        // Every look changes a mid colour and keeps it in range.
        float v[3] = {0.4F, 0.45F, 0.5F};
        lut->applyFloat(v, 1);
        // The changes are summed over the channels, so a lattice that returns its input scores
        // about 0 and fails.
        EXPECT_GT(std::abs(v[0] - 0.4F) + std::abs(v[1] - 0.45F) + std::abs(v[2] - 0.5F), 0.01) << id.toStdString();
        for (const float c : v) {
            EXPECT_GE(c, 0.0F);
            EXPECT_LE(c, 1.0F);
        }
    }
}

TEST(BuiltInLooks, CameraConversionsPutMidGreyNearDisplayMidGrey)
{
    // 18 % grey in each camera's published encoding; shown near 0.18^(1/2.4) ≈ 0.49.
    struct Case {
        const char* id;
        float code;
    };
    // The accepted window is 0.42 to 0.56. Returned unchanged, the rec709 code 0.391 would miss
    // 0.49 by 0.099 and fail.
    for (const Case& c : {Case{"rec709", 0.391F}, Case{"s_log3", 0.406F}, Case{"v_log", 0.423F}, Case{"s_log2", 0.339F},
                          Case{"d_log", 0.39F}}) {
        const auto lut = LutTransform::open(*LutLocator::fileFor(QString::fromLatin1(c.id)));
        ASSERT_TRUE(lut.has_value()) << c.id;
        float v[3] = {c.code, c.code, c.code};
        lut->applyFloat(v, 1);
        EXPECT_NEAR(v[1], 0.49, 0.07) << c.id;
        // Green is held near 0.49 above; comparing red with blue catches a colour cast.
        EXPECT_NEAR(v[0], v[2], 0.03) << c.id; // grey stays grey
    }
}

} // namespace
} // namespace oryn
