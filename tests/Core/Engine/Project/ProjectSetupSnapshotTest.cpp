/*
 * Checks how the setup record is read from and written to JSON: its key table, which keys are
 * required, which value types are accepted, and what survives a round trip. Small objects are
 * built from the four required keys plus extra text, while the largest test finds a fitting value
 * for every key by following the decoder's own error paths. The last test places the record inside
 * a whole document to see that its failure spreads outwards.
 */
#include "Core/Engine/Project/AppProjectSnapshot.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace oryn;

namespace {

// Holds the four required members without braces, so decodeWith can add more members before
// closing the object.
const std::string kRequired =
    R"("platformPreset":"p","aspectRatio":"16:9","resolutionPreset":"1080p","exportPreset":"e")";

// The extra text must be empty or start with a comma, because it is joined directly to the last
// required member.
JsonResult<ProjectSetupSnapshot> decodeWith(const std::string& extra)
{
    return decodeValue<ProjectSetupSnapshot>(QByteArray::fromStdString("{" + kRequired + extra + "}"));
}

} // namespace

TEST(ProjectSetupSnapshot, TableHas112DistinctKeysOfWhichFourRequired)
{
    const auto& keys = ProjectSetupSnapshot::allKeys();
    EXPECT_EQ(keys.size(), 112);
    // A set drops repeats, so an equal size proves that no key occurs twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 112);
    EXPECT_EQ(ProjectSetupSnapshot::requiredKeys(),
              (QStringList{"platformPreset", "aspectRatio", "resolutionPreset", "exportPreset"}));
    // Spot checks at the seams of the table, spelled as stored.
    EXPECT_EQ(keys.at(4), "exportPresetProfile");
    EXPECT_EQ(keys.at(90), "layoutModeLocks");
    EXPECT_EQ(keys.at(91), "modeLayoutOverrides");
    // Index 111 is the last of 112, so this also fixes the end of the table.
    EXPECT_EQ(keys.at(111), "storageCacheBytes");
}

TEST(ProjectSetupSnapshot, EmptyObjectFailsOnTheFirstRequiredKey)
{
    const auto result = decodeValue<ProjectSetupSnapshot>(QByteArrayLiteral("{}"));
    ASSERT_FALSE(result);
    // With all four required keys absent, the error must name the first in table order.
    EXPECT_TRUE(result.error().message().contains("platformPreset"));
}

TEST(ProjectSetupSnapshot, RequiredOnlyDecodesAndEncodesBackToFourKeys)
{
    const auto setup = decodeWith("");
    ASSERT_TRUE(setup);
    EXPECT_FALSE(setup->captionsEnabled);
    // Members that were absent are not written at all, neither as null nor as a default value.
    EXPECT_EQ(toJson(*setup).size(), 4u);
}

TEST(ProjectSetupSnapshot, ValueRulesTable)
{
    struct Case {
        std::string extra;
        bool decodes;
    };
    // Covers the borders between types: an integer member takes 2 but not 2.5, and a text member
    // takes "30" but not 30. The storage size accepts 9223372036854775807, the largest signed
    // 64-bit value, and refuses one more. Null passes for an optional key but not for a required
    // one, and unknown keys are ignored.
    const Case cases[] = {
        {R"(,"captionsEnabled":null)", true},
        {R"(,"aiMaxAutoIterations":2.5)", false},
        {R"(,"aiMaxAutoIterations":2)", true},
        {R"(,"aiQualityThreshold":2)", true},
        {R"(,"exportFrameRate":30)", false},
        {R"(,"exportFrameRate":"30")", true},
        {R"(,"layoutModeLocks":{})", true},
        {R"(,"aiUsageModeUsage":{"auto":3,"manual":1.5})", false},
        {R"(,"storageCacheBytes":9223372036854775807)", true},
        {R"(,"storageCacheBytes":9223372036854775808)", false},
        {R"(,"modeLayoutOverrides":{"edit":{"mediaPanelWidth":1,"controlsPanelWidth":2,"timelinePanelHeight":3,"timelineWidthRatio":0.5}})",
         false},
        {R"(,"somethingNew":[1,2])", true},
        {R"(,"exportPreset":null)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeWith(c.extra).has_value(), c.decodes) << c.extra;
}

TEST(ProjectSetupSnapshot, NullAndUnknownKeysAreGoneAfterReencoding)
{
    const auto setup =
        decodeWith(R"(,"captionsEnabled":null,"somethingNew":1,"layoutModeLocks":{},"aiQualityThreshold":2)");
    ASSERT_TRUE(setup);
    // The whole number 2 in the text is accepted for a floating-point member.
    EXPECT_EQ(setup->aiQualityThreshold, 2.0);
    const Json written = toJson(*setup);
    EXPECT_FALSE(written.contains("captionsEnabled"));
    EXPECT_FALSE(written.contains("somethingNew"));
    // An empty object counts as a present value and is written back, unlike the null, which is
    // dropped.
    ASSERT_TRUE(written.contains("layoutModeLocks"));
    EXPECT_TRUE(written["layoutModeLocks"].is_object());
    EXPECT_TRUE(written["layoutModeLocks"].empty());
}

TEST(ProjectSetupSnapshot, EveryMemberRoundTripsWhenPresent)
{
    // Build an object holding every key with a value of its type, derived from
    // a decoded record so the test follows the table instead of copying it.
    Json full = Json::object();
    for (const auto& key : ProjectSetupSnapshot::allKeys())
        full[key.toStdString()] = "s";
    ProjectSetupSnapshot probe;
    // Strings decode; for the other members the first failure names the key,
    // and we substitute a value of the right type until everything decodes.
    const Json candidates[] = {Json(true),
                               Json(7),
                               Json(0.25),
                               Json::object({{"k", true}}),
                               Json::object({{"k", 3}}),
                               Json::object({{"m",
                                              {{"mediaPanelWidth", 1},
                                               {"controlsPanelWidth", 2},
                                               {"timelinePanelHeight", 3},
                                               {"timelineWidthRatio", 0.5},
                                               {"timelineAnchorMode", "a"}}}})};
    // Every pass settles one key, and there are 112, so 500 passes are ample; the bound only stops
    // an endless loop.
    for (int guard = 0; guard < 500; ++guard) {
        const auto status = fromJson(full, probe);
        if (status)
            break;
        // A fault may lie deeper, as in key.m.field; the part before the first dot is the
        // top-level key whose value has to be replaced.
        const std::string key = status.error().path.section(u'.', 0, 0).toStdString();
        ASSERT_TRUE(full.contains(key)) << status.error().message().toStdString();
        bool fixed = false;
        for (const auto& candidate : candidates) {
            // Tried on a copy, so a candidate that does not fit leaves the object unchanged for
            // the next one.
            Json trial = full;
            trial[key] = candidate;
            const auto again = fromJson(trial, probe);
            // A candidate fits when everything decodes or when the first failure has moved on to
            // another key. If the error still names this key, the value is still wrong.
            if (again || again.error().path.section(u'.', 0, 0).toStdString() != key) {
                full = trial;
                fixed = true;
                break;
            }
        }
        ASSERT_TRUE(fixed) << key;
    }
    // Decodes once more after the loop, which could also have ended by reaching its bound.
    ASSERT_TRUE(fromJson(full, probe));
    const Json written = toJson(probe);
    // Every key must be written back; a member that is read but never written would lower this
    // count.
    EXPECT_EQ(written.size(), 112u);
    ProjectSetupSnapshot back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, probe);
}

TEST(ProjectSetupSnapshot, DocumentWithoutExportPresetFailsAsAWhole)
{
    // The document's other two keys are present and the setup lacks only exportPreset. A faulty
    // setup must fail the document instead of being silently dropped.
    const auto result = decodeValue<AppProjectSnapshot>(QByteArray::fromStdString(
        R"({"mediaFileURLs":[],"timelineClips":[],"projectSetup":{"platformPreset":"p","aspectRatio":"a","resolutionPreset":"r"}})"));
    EXPECT_FALSE(result);
}
