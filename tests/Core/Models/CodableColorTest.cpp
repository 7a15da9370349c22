#include "Core/Models/CodableColor.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QColorSpace>
#include <gtest/gtest.h>

namespace oryn::test {
namespace {

TEST(CodableColor, ConvertsFromTheGivenColourSpaceToSRGB)
{
    struct Case {
        const char* what;
        QColor color;
        QColorSpace space;
        CodableColor expected;
    };
    for (const Case& c : {
             Case{"white", QColor(Qt::white), QColorSpace(QColorSpace::SRgb), {1, 1, 1, 1}},
             Case{"sRGB colour as it stands",
                  QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f),
                  QColorSpace(QColorSpace::SRgb),
                  {0.25, 0.5, 0.75, 0.5}},
             Case{"Display P3 white stays white", QColor(Qt::white), QColorSpace(QColorSpace::DisplayP3), {1, 1, 1, 1}},
             Case{"Display P3 orange",
                  QColor::fromRgbF(0.8f, 0.4f, 0.2f),
                  QColorSpace(QColorSpace::DisplayP3),
                  {0.8596, 0.3704, 0.1234, 1}},
             Case{"no colour space counts as sRGB",
                  QColor::fromRgbF(0.8f, 0.4f, 0.2f),
                  QColorSpace(),
                  {0.8, 0.4, 0.2, 1}},
         }) {
        const CodableColor got = CodableColor::of(c.color, c.space);
        EXPECT_NEAR(got.r, c.expected.r, 0.003) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 0.003) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 0.003) << c.what;
        EXPECT_NEAR(got.a, c.expected.a, 0.003) << c.what;
    }
}

TEST(CodableColor, JsonRoundTripsExactlyAndNeedsAllFourKeys)
{
    const CodableColor odd{0.1, 1.0 / 3.0, 0.7000000000000001, 0.25};
    CodableColor back;
    ASSERT_TRUE(fromJson(parseJson(encodeJson(toJson(odd)).value()).value(), back));
    EXPECT_EQ(back, odd);
    EXPECT_EQ(QByteArray::fromStdString(toJson(CodableColor{1, 0, 0, 1}).dump()),
              QByteArray(R"({"r":1.0,"g":0.0,"b":0.0,"a":1.0})"));

    struct Case {
        const char* text;
        bool reads;
    };
    for (const Case& c :
         {Case{R"({"r":1,"g":0,"b":0,"a":1})", true}, Case{R"({"r":1,"g":0,"b":0,"a":1,"name":"red"})", true},
          Case{R"({"r":1,"g":0,"b":0})", false}, Case{R"({"r":1,"g":0,"b":0,"a":"1"})", false},
          Case{R"({"r":1,"g":0,"b":0,"a":null})", false}, Case{R"([1,0,0,1])", false}}) {
        CodableColor out;
        EXPECT_EQ(bool(fromJson(parseJson(QByteArray(c.text)).value(), out)), c.reads) << c.text;
    }
}

TEST(CodableColor, DrawnColourClampsComponents)
{
    const QColor drawn = CodableColor{1.5, -0.2, std::nan(""), 0.5}.toQColor();
    EXPECT_FLOAT_EQ(drawn.redF(), 1.0f);
    EXPECT_FLOAT_EQ(drawn.greenF(), 0.0f);
    EXPECT_FLOAT_EQ(drawn.blueF(), 0.0f);
    EXPECT_NEAR(drawn.alphaF(), 0.5, 1e-4); // stored in 16 bits
}

} // namespace
} // namespace oryn::test
