/*
 * Checks which hand-off JSON texts are decoded into a bundle and which are refused, and that the
 * decoded fields keep their values. The texts are assembled from fragments, so that a case can
 * add, drop or spoil one key at one level and leave the rest valid.
 */
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Each fragment is pasted after an existing key of its object, so it must start with a comma or be
// empty. The asset text has no sizeBytes of its own; the caller's fragment has to supply it.
std::string bundleText(const std::string& top, const std::string& metadata, const std::string& asset)
{
    return R"({"schemaVersion":"oryn.project.handoff.v1")" + top + R"(,"bundle":{"metadata":{"projectName":"Demo")"
        + metadata + R"(},"assets":[{"id":"a1","name":"clip.mov","durationSeconds":12.5)" + asset + "}]}}";
}

// These are the keys whose absence refuses a bundle, kept out of the builder so that a case can
// leave one out.
const std::string kTop = R"(,"source":"web","openIn":"desktop","mediaRelinkRequired":true)";
const std::string kAsset = R"(,"sizeBytes":1000)";

} // namespace

TEST(WebHandoffBundle, AcceptsOnlyWellFormedBundlesOfTheSupportedVersion)
{
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The cases with a null project name or another version are written out in full, because the
    // builder always writes the supported version and a name.
    const Case cases[] = {
        {"minimal", bundleText(kTop, "", kAsset), true},
        {"null and missing optionals",
         bundleText(kTop + R"(,"note":null)", R"(,"prompt":null)", kAsset + R"(,"dimensions":null)"), true},
        {"dimensions present",
         bundleText(kTop, R"(,"tone":"calm")", kAsset + R"(,"dimensions":{"width":1920,"height":1080})"), true},
        {"extra keys at every level", bundleText(kTop + R"(,"x":1)", R"(,"y":{})", kAsset + R"(,"z":[])"), true},
        {"missing source", bundleText(R"(,"openIn":"desktop","mediaRelinkRequired":true)", "", kAsset), false},
        {"missing openIn", bundleText(R"(,"source":"web","mediaRelinkRequired":true)", "", kAsset), false},
        {"missing mediaRelinkRequired", bundleText(R"(,"source":"web","openIn":"desktop")", "", kAsset), false},
        {"fractional sizeBytes", bundleText(kTop, "", R"(,"sizeBytes":12.5)"), false},
        {"dimensions without height", bundleText(kTop, "", kAsset + R"(,"dimensions":{"width":1})"), false},
        {"projectName null",
         R"({"schemaVersion":"oryn.project.handoff.v1","source":"w","openIn":"d","mediaRelinkRequired":false,)"
         R"("bundle":{"metadata":{"projectName":null},"assets":[]}})",
         false},
        {"another version",
         R"({"schemaVersion":"oryn.project.handoff.v2","source":"w","openIn":"d","mediaRelinkRequired":false,)"
         R"("bundle":{"metadata":{"projectName":""},"assets":[]}})",
         false},
        {"not JSON", "{", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebHandoffBundle::decodeAccepted(QByteArray::fromStdString(c.text)).has_value(), c.accepted)
            << c.name;
}

TEST(WebHandoffBundle, DecodesTheFieldsRegistrationAndRelinkingUse)
{
    const auto bundle = WebHandoffBundle::decodeAccepted(
        QByteArray::fromStdString(bundleText(kTop, "", kAsset + R"(,"dimensions":{"width":640,"height":360})")));
    // Stops here on failure, since the lines below read through the optional.
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->mediaRelinkRequired);
    EXPECT_EQ(bundle->bundle.metadata.projectName, "Demo");
    // The size is asserted first because first() needs a list that is not empty.
    ASSERT_EQ(bundle->bundle.assets.size(), 1);
    const auto& asset = bundle->bundle.assets.first();
    EXPECT_EQ(asset.id, "a1");
    EXPECT_EQ(asset.name, "clip.mov");
    EXPECT_EQ(asset.sizeBytes, 1000);
    EXPECT_EQ(asset.durationSeconds, 12.5);
    ASSERT_TRUE(asset.dimensions);
    EXPECT_EQ(asset.dimensions->width, 640);
}
