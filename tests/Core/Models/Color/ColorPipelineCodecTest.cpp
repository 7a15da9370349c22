#include "Core/Models/Color/ColorPipelineJson.h"

#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

ColorLUT builtIn()
{
    return ColorLUT{
        QStringLiteral("lut_noir"), QStringLiteral("Noir"), std::nullopt, AdvancedLUTFormat::cube, 1.0, true};
}

TEST(ColorPipelineCodec, ABuiltInLutHasNoFilePathKeyAndReadsBackEqual)
{
    const Json json = toJson(builtIn());
    EXPECT_EQ(json.dump(), R"({"id":"lut_noir","name":"Noir","format":".cube","intensity":1.0,"isBuiltIn":true})");
    ColorLUT back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, builtIn());
    Json withNull = json;
    withNull["filePath"] = nullptr;
    ASSERT_TRUE(fromJson(withNull, back));
    EXPECT_FALSE(back.filePath.has_value());
}

TEST(ColorPipelineCodec, StrictReadsFailTheWholeValue)
{
    const Json good = toJson(builtIn());
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    const Case cases[] = {
        {"upper-case format", [](Json& j) { j["format"] = ".3DL"; }},
        {"format without its dot", [](Json& j) { j["format"] = "cube"; }},
        {"no isBuiltIn", [](Json& j) { j.erase("isBuiltIn"); }},
        {"intensity as text", [](Json& j) { j["intensity"] = "1"; }},
        {"no id", [](Json& j) { j.erase("id"); }},
    };
    for (const Case& c : cases) {
        Json j = good;
        c.change(j);
        ColorLUT out = builtIn();
        out.name = QStringLiteral("kept");
        EXPECT_FALSE(fromJson(j, out)) << c.what;
        EXPECT_EQ(out.name, QStringLiteral("kept")) << c.what;
    }
    Json extra = good;
    extra["unknown"] = 3;
    ColorLUT out;
    EXPECT_TRUE(fromJson(extra, out));
}

TEST(ColorPipelineCodec, AStackRoundTripsToTheSameSortedText)
{
    LUTStack stack{QStringLiteral("s1"), {}};
    stack.entries.append({QStringLiteral("e1"), builtIn(), true, 0.25});
    ColorLUT custom{QStringLiteral("u1"),
                    QStringLiteral("Mine"),
                    QStringLiteral("/x/Mine.cube"),
                    AdvancedLUTFormat::threeD,
                    1.0,
                    false};
    stack.entries.append({QStringLiteral("e2"), custom, false, 1.0});
    stack.entries.append({QStringLiteral("e3"), builtIn(), true, 1.0});
    EXPECT_NE(stack.entries[0], stack.entries[2]); // same LUT, two slots
    const auto text = ColorPipelineJson::stackText(stack);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->startsWith(QStringLiteral(R"({"entries":[{"enabled":true,"id":"e1","intensity":0.25,"lut":{)")))
        << text->toStdString();
    const auto back = ColorPipelineJson::readStack(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stack);
    EXPECT_EQ(ColorPipelineJson::stackText(*back), text);
}

TEST(ColorPipelineCodec, ANewSecondaryWritesAllItsKeysAndReadsBack)
{
    SecondaryColorCorrection c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Secondary 1");
    const Json json = toJson(c);
    EXPECT_EQ(json.size(), 26U);
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_EQ(json["qualifierMode"], "Hue");
    EXPECT_EQ(json["maskBlend"], "Add");
    EXPECT_EQ(json["hueSatCurve"].dump(), R"({"points":[{"id":"p0","x":0.0,"y":0.5},{"id":"p1","x":1.0,"y":0.5}]})");
    SecondaryColorCorrection back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, c);

    for (const char* mode : {"circle", "Circle", "circle mask"}) {
        Json bad = json;
        bad["qualifierMode"] = mode;
        EXPECT_FALSE(fromJson(bad, back)) << mode;
    }
    Json circle = json;
    circle["qualifierMode"] = "Circle Mask";
    ASSERT_TRUE(fromJson(circle, back));
    EXPECT_EQ(back.qualifierMode, SecondaryQualifierMode::circle);
    Json noCurve = json;
    noCurve.erase("hueSatCurve");
    EXPECT_FALSE(fromJson(noCurve, back));

    const auto list = ColorPipelineJson::secondariesText({c});
    ASSERT_TRUE(list);
    const auto read = ColorPipelineJson::readSecondaries(*list);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(0), c);
    EXPECT_FALSE(ColorPipelineJson::readSecondaries(QStringLiteral("[{\"id\":1}]")));
    EXPECT_FALSE(ColorPipelineJson::readSecondaries(QStringLiteral("not json")));
}

} // namespace
} // namespace oryn
