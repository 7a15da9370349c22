/*
 * Pins the values by which the AI edit models are stored or shown: the index and name of edit
 * cases, the raw strings of small enumerations, the JSON form of a speed ramp segment and the
 * timecode label of a silence candidate. The tests share no state and mostly walk tables, with
 * SCOPED_TRACE naming the row that failed. Names, indexes and key order are compared literally, so
 * renaming or reordering one of the listed items fails here.
 */
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/Animation/SpeedRampSegment.h"
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

TEST(AIEditIntent, TheFortyEightCasesKeepTheirOrderAndNames)
{
    using namespace AIEditKinds;
    // A sample of positions, not the full list. A case inserted or moved shifts the index of those
    // behind it, so the later rows notice, up to uploadTiming at 47.
    struct Row {
        AIEditType::Payload payload;
        qsizetype index;
        const char* name;
    } rows[] = {
        {RemoveSilentPauses{}, 0, "removeSilentPauses"},
        {ApplyDraftTimeline{}, 4, "applyDraftTimeline"},
        {RemoveFillersFromTranscript{}, 8, "removeFillersFromTranscript"},
        {FreezeFrame{}, 17, "freezeFrame"},
        {SetTransition{}, 32, "setTransition"},
        {VideoAgentEdit{}, 38, "videoAgentEdit"},
        {AutoChapters{}, 39, "autoChapters"},
        {UploadTiming{}, 47, "uploadTiming"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AIEditType type{row.payload};
        EXPECT_EQ(type.caseIndex(), row.index);
        EXPECT_EQ(type.caseName(), QString::fromLatin1(row.name));
    }
    // Ties the declared count to the variant, so an alternative added without raising the count
    // fails.
    EXPECT_EQ(std::variant_size_v<AIEditType::Payload>, size_t(AIEditType::kCaseCount));
    // Parameterless cases still compare as their case.
    EXPECT_EQ(AIEditType{ScoreThumbnails{}}, AIEditType{ScoreThumbnails{}});
    EXPECT_FALSE(AIEditType{ScoreThumbnails{}} == AIEditType{UploadTiming{}});
}

TEST(AIEditIntent, TheSmallEnumerationsListTheirCasesAsStored)
{
    EXPECT_EQ(allCases<SpeedRampEasing>().size(), 4);
    EXPECT_EQ(rawValue(SpeedRampEasing::easeInOut), QStringLiteral("easeInOut"));
    EXPECT_EQ(rawValue(AIIntentGapFillMode::customColor), QStringLiteral("customColor"));
    EXPECT_EQ(rawValue(BeatSubdivision::triplet), QStringLiteral("triplet"));
    EXPECT_EQ(rawValue(AIIntentHighlightStyle::cinematic), QStringLiteral("cinematic"));
    EXPECT_EQ(rawValue(ObjectFillMethod::clone), QStringLiteral("clone"));
    EXPECT_EQ(rawValue(BlurType::bokeh), QStringLiteral("bokeh"));
    // Matching is case-sensitive, and an unknown spelling gives no value instead of a default.
    EXPECT_EQ(enumFromRaw<SpeedRampEasing>(std::string_view("EaseIn")), std::nullopt);
}

TEST(AIEditIntent, ASpeedRampSegmentReadsBackOnlyWithAllFourKeys)
{
    const SpeedRampSegment segment{0.25, 0.5, 2.0, SpeedRampEasing::easeOut};
    const Json written = toJson(segment);
    // Exact text is compared, so the key order counts here, and 2.0 has to stay written as a
    // floating-point number.
    EXPECT_EQ(written.dump(), R"({"startFraction":0.25,"endFraction":0.5,"speed":2.0,"easing":"easeOut"})");
    SpeedRampSegment read;
    ASSERT_TRUE(fromJson(written, read));
    EXPECT_EQ(read, segment);

    // Each row breaks one thing and keeps the rest valid, so the refusal can only come from that.
    // The array row even has fitting values in the right order.
    struct Bad {
        const char* name;
        const char* json;
    } bad[] = {
        {"missing easing", R"({"startFraction":0,"endFraction":1,"speed":1})"},
        {"unknown easing", R"({"startFraction":0,"endFraction":1,"speed":1,"easing":"bounce"})"},
        {"speed as text", R"({"startFraction":0,"endFraction":1,"speed":"1","easing":"linear"})"},
        {"not an object", R"([0,1,1,"linear"])"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        SpeedRampSegment out;
        EXPECT_FALSE(fromJson(Json::parse(b.json), out));
    }
    // Other keys are ignored.
    ASSERT_TRUE(
        fromJson(Json::parse(R"({"startFraction":0,"endFraction":1,"speed":0.5,"easing":"linear","x":1})"), read));
    // read still held 2.0 from the first round trip, so 0.5 shows that the second read wrote to
    // it.
    EXPECT_DOUBLE_EQ(read.speed, 0.5);
}

TEST(AIEditIntent, SilenceCandidatesLabelTheirStartAsTimecode)
{
    // At 30 a second, 108'015 frames are 3600 full seconds and 15 frames over, hence 1:00:00:15.
    // At 0.5 the rate is raised to one frame a second, so frame 75 is 75 seconds, or 0:01:15:00;
    // the rows with 90 frames come to 0:01:30:00 the same way.
    struct Row {
        qint64 frame;
        double rate;
        const char* label;
    } rows[] = {
        {0, 30, "0:00:00:00"},
        {108'015, 30, "1:00:00:15"},
        {75, 0.5, "0:01:15:00"},
        // 30 frames to the timecode second at 29.97, as the toolbar counts.
        {29, 29.97, "0:00:00:29"},
        {30, 29.97, "0:00:01:00"},
        // Rates that are no rate count as one frame a second instead of overflowing.
        {90, std::numeric_limits<double>::quiet_NaN(), "0:01:30:00"},
        {90, 1e300, "0:01:30:00"},
        {90, -std::numeric_limits<double>::infinity(), "0:01:30:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SilenceDetectionResult candidate;
        candidate.startFrame = row.frame;
        candidate.frameRate = row.rate;
        EXPECT_EQ(candidate.timecodeLabel(), QString::fromLatin1(row.label));
    }
}

} // namespace
} // namespace oryn
