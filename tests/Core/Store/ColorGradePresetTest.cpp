/*
 * Checks that a colour grade preset survives a trip through JSON, with its creation time stored as
 * seconds since the start of 2001 in UTC.
 */
#include "Core/Store/ColorGradePreset.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(ColorGradePresetTest, CreatedAtIsANumberOfSecondsSince2001)
{
    ColorGradePreset preset;
    preset.id = QStringLiteral("P");
    preset.name = QString();
    preset.grade.saturation = 1.25;
    // The half second shows that fractions are kept: 10 s and 500 ms become 10.5.
    preset.createdAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 500), Qt::UTC);
    const Json j = toJson(preset);
    EXPECT_DOUBLE_EQ(j["createdAt"].get<double>(), 10.5);
    EXPECT_EQ(j["grade"].size(), 9u);

    ColorGradePreset back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, preset);

    // No key is optional, and a date written as text is refused too.
    for (const char* key : {"id", "name", "grade", "createdAt"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    Json text = j;
    text["createdAt"] = "2001-01-01T00:00:10Z";
    EXPECT_FALSE(fromJson(text, back));
}
