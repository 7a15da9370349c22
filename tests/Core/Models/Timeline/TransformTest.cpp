#include "Core/Models/Timeline/Transform.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::errorText;

const QStringList kKeys = {"positionX", "positionY", "scale",          "rotation",     "anchorX",
                           "anchorY",   "cropLeft",  "cropRight",      "cropTop",      "cropBottom",
                           "opacity",   "blendMode", "flipHorizontal", "flipVertical", "cornerPinEnabled",
                           "cornerTLX", "cornerTLY", "cornerTRX",      "cornerTRY",    "cornerBLX",
                           "cornerBLY", "cornerBRX", "cornerBRY"};

TEST(Transform, IdentityWritesAll23Keys)
{
    const Json j = toJson(Transform());
    EXPECT_EQ(test::writtenKeys(Transform()), kKeys);
    EXPECT_EQ(j["blendMode"], "normal");
    EXPECT_EQ(j["anchorX"], 0.5);
    EXPECT_EQ(j["anchorY"], 0.5);
    EXPECT_EQ(j["scale"], 1.0);
    EXPECT_EQ(j["opacity"], 1.0);
    EXPECT_EQ(j["cornerPinEnabled"], false);
    for (const char* zero : {"positionX", "rotation", "cropLeft", "cornerTLX", "cornerBRY"})
        EXPECT_EQ(j[zero], 0.0) << zero;
    EXPECT_EQ(Transform::identity(), Transform());
}

TEST(Transform, DecodingTable)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath; // null: reads
    };
    const Case cases[] = {
        {"identity as written", [](Json&) {}, nullptr},
        {"integral doubles without fraction",
         [](Json& j) {
             j["scale"] = 2;
             j["rotation"] = -90;
         },
         nullptr},
        {"unknown key", [](Json& j) { j["skew"] = 3; }, nullptr},
        {"missing cornerBRY", [](Json& j) { j.erase("cornerBRY"); }, "cornerBRY"},
        {"missing positionX", [](Json& j) { j.erase("positionX"); }, "positionX"},
        {"opacity as string", [](Json& j) { j["opacity"] = "1"; }, "opacity"},
        {"null scale", [](Json& j) { j["scale"] = nullptr; }, "scale"},
        {"flip as number", [](Json& j) { j["flipVertical"] = 0; }, "flipVertical"},
        {"blend mode as number", [](Json& j) { j["blendMode"] = 1; }, "blendMode"},
    };
    for (const auto& c : cases) {
        Json j = toJson(Transform());
        c.edit(j);
        Transform t;
        t.positionX = 42; // must stay untouched when reading fails
        const auto status = fromJson(j, t);
        if (!c.errorPath) {
            EXPECT_TRUE(status) << c.what << ": " << (status ? "" : errorText(status.error()));
            continue;
        }
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what;
        EXPECT_EQ(t.positionX, 42) << c.what;
    }
}

TEST(Transform, RoundTripAndEquality)
{
    Transform t;
    t.positionX = -12.25;
    t.positionY = 1e-9;
    t.scale = -2;
    t.rotation = 359.5;
    t.cropLeft = 5000;
    t.opacity = 1.5;
    t.blendMode = QStringLiteral("überlagern/multiply");
    t.flipHorizontal = true;
    t.cornerBRY = 0.125;
    const auto back = test::roundTrip(t);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, t);

    Transform pinned = Transform();
    pinned.cornerTRX = 0.1; // differs while the pin is off
    EXPECT_NE(pinned, Transform());

    Transform negativeZero;
    negativeZero.rotation = -0.0;
    EXPECT_EQ(negativeZero, Transform());
    EXPECT_EQ(qHash(negativeZero), qHash(Transform()));
}

} // namespace
} // namespace oryn
