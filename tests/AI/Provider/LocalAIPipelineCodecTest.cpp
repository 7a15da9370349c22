/*
 * Checks how stored analysis, draft, model and runtime documents turn into C++ values and back,
 * and which malformed ones are refused. Most cases start from a legacy JSON text, change a few
 * keys on a parsed copy, then go through decode(), which wraps the fromJson overload for the type
 * under test. Expected values pin the fallback rules: current key, older key, then default. The
 * last two tests leave the in-memory path and go through LocalVisionRecordCodec with real files in
 * a temporary folder. The tests share nothing but the constant texts, so their order does not
 * matter.
 */
#include "Core/Models/LocalVision/LocalAIDraftSnapshot.h"
#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// A bad literal is reported with EXPECT, because gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller then carries on with a null Json, so look for this
// failure first when later checks in the same test also fail.
Json parsed(const char* text)
{
    auto tree = parseJson(QByteArray(text));
    EXPECT_TRUE(tree.has_value()) << text;
    return tree ? *tree : Json();
}

template <class T>
JsonResult<T> decode(const Json& j)
{
    // The target starts from its member defaults, so a key that fromJson leaves alone keeps its
    // default. If fromJson fails halfway, the partly filled value is dropped and just the error
    // leaves the function.
    T value{};
    if (auto status = fromJson(j, value); !status)
        return std::unexpected(status.error());
    return value;
}

// Has no engine block, no teacher run and no visual or audio block, which is what makes it useful:
// whatever a test reads for those must come from a default. Adding such a key here would quietly
// weaken several tests.
const char* kLegacyAnalysis = R"({
  "schemaVersion": "phase2-analysis-v1",
  "generatedAtISO8601": "2026-04-30T10:00:00Z",
  "projectSetup": {"platformPreset": "youtube_long", "aspectRatio": "16:9", "resolutionPreset": "1080p"},
  "mediaItems": [{"id": "123e4567-e89b-12d3-a456-426614174000", "fileURL": "file:///tmp/legacy.mov",
                  "fileName": "legacy.mov", "durationSeconds": 12, "width": 1920, "height": 1080,
                  "frameRate": 30, "hasAudio": true, "waveformSampleCount": 0}],
  "timelineClips": [],
  "stats": {"mediaCount": 1, "timelineClipCount": 0, "totalMediaDurationSeconds": 12,
            "totalTimelineDurationSeconds": 0, "averageTimelineClipDurationSeconds": 0}
})";

// Keys in extra replace those of the first media item or are added to it. The base text is parsed
// afresh on each call, so one row's keys cannot leak into the next.
Json legacyAnalysisWithItem(const Json& extra)
{
    Json doc = parsed(kLegacyAnalysis);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        doc["mediaItems"][0][it.key()] = it.value();
    return doc;
}

TEST(LocalAIPipelineCodecTest, FirstGenerationAnalysisTakesItsDefaults)
{
    // With the engine block absent, all four engine fields get values, including a provider list
    // with one entry. EngineBlockRules shows that a block which is present but lacks the list
    // behaves differently.
    const auto analysis = decode<LocalAnalysisSnapshot>(parsed(kLegacyAnalysis));
    ASSERT_TRUE(analysis.has_value()) << analysis.error().message().toStdString();
    EXPECT_EQ(analysis->engine.engineID, QStringLiteral("oryn_local_vision_engine"));
    EXPECT_EQ(analysis->engine.engineVersion, QStringLiteral("phase2-v1"));
    EXPECT_EQ(analysis->engine.sourcePolicy, QStringLiteral("local_only"));
    EXPECT_EQ(analysis->engine.providersUsed, QStringList{QStringLiteral("in_house")});
    const auto& item = analysis->mediaItems.at(0);
    EXPECT_EQ(item.width, 1920);
    EXPECT_EQ(item.waveformAverageAmplitude, 0.0);
    EXPECT_EQ(item.shotChangeScore, 0.0);
    EXPECT_EQ(item.visualSignals.confidenceScore, 0.0);
    EXPECT_EQ(item.audioEnergyProfile.lowEnergyRatio, 0.0);
    EXPECT_FALSE(analysis->teacherRun.has_value());
}

// Each row: keys added to the legacy media item, then what the item must read as
// (or that the whole document fails).
struct MediaItemRow {
    const char* name;
    const char* extra;
    // Rows with false here stop after this field. Aggregate initialisation sets their numbers to
    // zero, and the loop does not read them.
    bool decodes;
    double shotChange;
    // The score inside visual_signals, kept apart from the flat one because the two can differ:
    // with 0.6 in the block and 0.2 in the flat key, the item reads 0.2 flat and 0.6 in the block.
    double blockShotChange;
    double lowEnergy;
    double audioAverage;
    double audioLow;
};

TEST(LocalAIPipelineCodecTest, MediaItemKeysFollowCurrentThenOlderThenDefault)
{
    // The fallback between flat values and blocks differs by direction. A flat lowEnergyRatio of
    // 0.3 also fills the audio block, but a block value of 0.9 leaves the flat value at 0. For the
    // shot score it is the block that fills a missing flat value.
    const MediaItemRow rows[] = {
        {"flat values build the audio block", R"({"waveformAverageAmplitude": 0.4, "lowEnergyRatio": 0.3})", true, 0, 0,
         0.3, 0.4, 0.3},
        {"flat score follows the block", R"({"visual_signals": {"shot_change_score": 0.6}})", true, 0.6, 0.6, 0, 0, 0},
        {"flat score wins over the block", R"({"visual_signals": {"shot_change_score": 0.6}, "shotChangeScore": 0.2})",
         true, 0.2, 0.6, 0, 0, 0},
        {"audio block does not feed the flat values", R"({"audio_energy_profile": {"low_energy_ratio": 0.9}})", true, 0,
         0, 0, 0, 0.9},
        {"snake case beats camel case", R"({"low_energy_ratio": 0.7, "lowEnergyRatio": 0.1})", true, 0, 0, 0.7, 0, 0.7},
        {"null counts as missing", R"({"low_energy_ratio": null, "lowEnergyRatio": 0.5})", true, 0, 0, 0.5, 0, 0.5},
        {"wrong type fails whatever the older key holds", R"({"low_energy_ratio": "x", "lowEnergyRatio": 0.5})", false},
        {"fractional width fails", R"({"width": 1920.5})", false},
        {"unknown keys are ignored", R"({"somethingNew": [1, 2]})", true, 0, 0, 0, 0, 0},
        {"bad UUID fails", R"({"id": "not-a-uuid"})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto analysis = decode<LocalAnalysisSnapshot>(legacyAnalysisWithItem(parsed(row.extra)));
        ASSERT_EQ(analysis.has_value(), row.decodes);
        // A refused document holds an error instead of a snapshot, so dereferencing it below would
        // be undefined behaviour.
        if (!row.decodes)
            continue;
        const auto& item = analysis->mediaItems.at(0);
        EXPECT_EQ(item.shotChangeScore, row.shotChange);
        EXPECT_EQ(item.visualSignals.shotChangeScore, row.blockShotChange);
        EXPECT_EQ(item.lowEnergyRatio, row.lowEnergy);
        EXPECT_EQ(item.audioEnergyProfile.averageAmplitude, row.audioAverage);
        EXPECT_EQ(item.audioEnergyProfile.lowEnergyRatio, row.audioLow);
    }
}

TEST(LocalAIPipelineCodecTest, EngineBlockRules)
{
    Json doc = parsed(kLegacyAnalysis);
    // This block leaves out providersUsed. The list then reads as empty rather than as "in_house",
    // the default used when the whole block is missing.
    doc["engine"] = parsed(R"({"engineID": "e", "engineVersion": "v", "sourcePolicy": "p"})");
    auto analysis = decode<LocalAnalysisSnapshot>(doc);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_TRUE(analysis->engine.providersUsed.isEmpty());
    // engineID has no fallback inside a block that is present, so leaving it out fails the whole
    // snapshot.
    doc["engine"] = parsed(R"({"engineVersion": "v", "sourcePolicy": "p"})");
    EXPECT_FALSE(decode<LocalAnalysisSnapshot>(doc).has_value());
    // Null stands for an absent key at the top level too: the engine goes back to its full default
    // and the teacher run stays unset.
    doc["engine"] = nullptr;
    doc["teacher_run"] = nullptr;
    analysis = decode<LocalAnalysisSnapshot>(doc);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(analysis->engine.engineVersion, QStringLiteral("phase2-v1"));
    EXPECT_FALSE(analysis->teacherRun.has_value());
    // An unset optional is left out when written, not stored as null.
    EXPECT_FALSE(toJson(*analysis).contains("teacher_run"));
}

const char* kLegacyDraft = R"({
  "schemaVersion": "phase2-ai-draft-v1", "generatedAtISO8601": "2026-04-30T10:00:01Z",
  "basedOnAnalysisGeneratedAtISO8601": "2026-04-30T10:00:00Z", "strategy": "phase2-vision-v1",
  "summary": {"note": "n", "recommendationCount": 1, "targetPacingSeconds": 3},
  "pacingSuggestions": [{"id": "pace-balanced", "message": "m", "severity": "low"}],
  "recommendedTimeline": [{"id": "123E4567-E89B-12D3-A456-426614174000", "mediaFileURL": "file:///tmp/legacy.mov",
                           "mediaName": "legacy.mov", "sourceStart": 0, "sourceEnd": 2, "laneHint": "videoLane1",
                           "rationale": "legacy rationale", "draftScore": 0.4}]
})";

TEST(LocalAIPipelineCodecTest, FirstGenerationDraftTakesItsDefaults)
{
    const auto draft = decode<LocalAIDraftSnapshot>(parsed(kLegacyDraft));
    ASSERT_TRUE(draft.has_value()) << draft.error().message().toStdString();
    // The engine version is taken from the draft's strategy text, not from a fixed default.
    // DraftClipKeys proves it by changing strategy to "phase2-vision-v2" and reading that back
    // here.
    EXPECT_EQ(draft->generationProvenance.engineVersion, QStringLiteral("phase2-vision-v1"));
    EXPECT_EQ(draft->generationProvenance.sourcePolicy, QStringLiteral("local_only"));
    EXPECT_EQ(draft->generationProvenance.scoringVersion, QStringLiteral("deterministic-v1"));
    EXPECT_EQ(draft->blendStrategy, QStringLiteral("in_house_only"));
    EXPECT_FALSE(draft->teacherOutputs.has_value());
    EXPECT_FALSE(draft->pacingSuggestions.at(0).timelineClipID.has_value());
    const auto& clip = draft->recommendedTimeline.at(0);
    EXPECT_EQ(clip.rationale, QStringLiteral("legacy rationale"));
    EXPECT_EQ(clip.draftScore, 0.4);
    const Json written = toJson(*draft);
    // Key counts catch a field that is added or dropped by accident. The clip is written with nine
    // keys against eight in the input, the suggestion keeps three because its unset timelineClipID
    // is omitted, and the document grows from seven keys to nine. A deliberate change of format
    // has to update these numbers.
    EXPECT_EQ(written["recommendedTimeline"][0].size(), 9u);
    EXPECT_EQ(written["pacingSuggestions"][0].size(), 3u);
    EXPECT_EQ(written.size(), 9u);
}

struct DraftClipRow {
    const char* name;
    const char* clip;
    bool decodes;
    // The rationale, lane and score are compared just for rows that decode, so the failing row
    // leaves them null or zero.
    const char* rationale;
    const char* lane;
    double score;
};

TEST(LocalAIPipelineCodecTest, DraftClipKeys)
{
    const DraftClipRow rows[] = {
        {"explainability wins", R"({"explainability": "a", "rationale": "b"})", true, "a", "videoLane1", 0},
        {"rationale alone", R"({"rationale": "b", "lane_hint": "v2", "draft_score": 0.7})", true, "b", "v2", 0.7},
        {"neither", R"({})", true, "Local in-house vision heuristic.", "videoLane1", 0},
        {"no end", R"({"source_end": null})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The base clip uses snake case keys while the legacy draft above uses camel case, so both
        // spellings of the clip are covered. It has no lane, score or rationale, which lets each
        // row show the defaults.
        Json clip = parsed(R"({"id": "123E4567-E89B-12D3-A456-426614174000", "media_file_url": "file:///a.mov",
                               "media_name": "a.mov", "source_start": 0})");
        if (std::string(row.name) != "no end")
            clip["source_end"] = 2;
        const Json extra = parsed(row.clip);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            clip[it.key()] = it.value();
        const auto decoded = decode<LocalAIDraftClip>(clip);
        ASSERT_EQ(decoded.has_value(), row.decodes);
        if (!row.decodes)
            continue;
        EXPECT_EQ(decoded->rationale, QString::fromUtf8(row.rationale));
        EXPECT_EQ(decoded->laneHint, QString::fromUtf8(row.lane));
        EXPECT_EQ(decoded->draftScore, row.score);
    }
    Json doc = parsed(kLegacyDraft);
    // An optional id may be missing, but a malformed one is not treated as missing: it fails the
    // whole draft.
    doc["pacingSuggestions"][0]["timelineClipID"] = "nope";
    EXPECT_FALSE(decode<LocalAIDraftSnapshot>(doc).has_value());
    doc = parsed(kLegacyDraft);
    doc["teacher_outputs"] = nullptr;
    doc["blend_strategy"] = nullptr;
    doc["strategy"] = "phase2-vision-v2";
    const auto draft = decode<LocalAIDraftSnapshot>(doc);
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->generationProvenance.engineVersion, QStringLiteral("phase2-vision-v2"));
    EXPECT_EQ(draft->blendStrategy, QStringLiteral("in_house_only"));
}

TEST(LocalAIPipelineCodecTest, ModelConfigIsReadWholeOrNotAtAll)
{
    // The defaults must survive a round trip unchanged. The training time is unset in them and so
    // is not written, which also shows that its absence does not count as a missing key.
    const Json defaults = toJson(LocalVisionModelConfig::defaults());
    EXPECT_FALSE(defaults.contains("trainedAtISO8601"));
    auto back = decode<LocalVisionModelConfig>(defaults);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, LocalVisionModelConfig::defaults());

    // Unlike the snapshots, the model config has no default for a single missing key. One erased
    // key refuses the lot, so old weights are not mixed with new defaults.
    Json missing = defaults;
    missing.erase("draftClipCount");
    EXPECT_FALSE(decode<LocalVisionModelConfig>(missing).has_value());
    Json fraction = defaults;
    // An integer field refuses 3.5, while a floating point field accepts the whole number 12
    // further down. Unknown keys are tolerated on reading but are not carried into the next write.
    fraction["quietSuggestionMaxItems"] = 3.5;
    EXPECT_FALSE(decode<LocalVisionModelConfig>(fraction).has_value());
    Json whole = defaults;
    whole["continuityNormalizationSeconds"] = 12;
    whole["extraKey"] = true;
    back = decode<LocalVisionModelConfig>(whole);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->continuityNormalizationSeconds, 12.0);
    EXPECT_FALSE(toJson(*back).contains("extraKey"));
}

TEST(LocalAIPipelineCodecTest, RuntimeConfigFallsBackAsAWhole)
{
    // Runtime settings are the lenient counterpart: an empty object decodes. What is present must
    // still be right, so the mode name is case-sensitive and a takeoverGate with just those three
    // keys fails the entire config.
    struct Row {
        const char* text;
        bool decodes;
    } rows[] = {
        {R"({})", true},
        {R"({"runtimeMode": "teacher_primary"})", true},
        {R"({"runtimeMode": "Teacher_primary"})", false},
        {R"({"takeoverGate": {"minimumLabeledSessions": 1, "topKAgreementThreshold": 1, "stabilityWindow": 1}})",
         false},
        {R"({"teacherWeight": null, "autoTrainMinimumSamples": 0})", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto config = decode<LocalVisionRuntimeConfig>(parsed(row.text));
        EXPECT_EQ(config.has_value(), row.decodes);
    }
    // Decoding alone does not show what null became, so the value is read here: 0.35, the default,
    // and not zero.
    const auto config = decode<LocalVisionRuntimeConfig>(parsed(R"({"teacherWeight": null})"));
    EXPECT_EQ(config->teacherWeight, 0.35);
}

TEST(LocalAIPipelineCodecTest, WriterSortsKeysAndKeepsTheOldFileOnANonFiniteValue)
{
    auto dir = test::makeTempDir();
    // Neither "deep" nor "er" is created by the test, so a successful write shows that the writer
    // makes missing parent folders.
    const QString path = dir->path() + QStringLiteral("/deep/er/vision_model.json");
    LocalVisionModelConfig config;
    // The largest 64-bit integer has no exact double, so finding all its digits in the file proves
    // it was not converted on the way. The sum 0.1 + 0.2 likewise needs 17 significant digits to
    // read back as the same double.
    config.quietSuggestionMaxItems = std::numeric_limits<qint64>::max();
    config.visualWeightShotChange = 0.1 + 0.2;
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(path, toJson(config)).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_LT(before.indexOf("\"continuityNormalizationSeconds\""), before.indexOf("\"draftClipCount\""));
    EXPECT_LT(before.indexOf("\"schemaVersion\""), before.indexOf("\"visualWeightActivity\""));
    EXPECT_TRUE(before.contains("9223372036854775807"));
    EXPECT_TRUE(before.contains("0.30000000000000004"));

    // JSON has no notation for NaN or infinity. The write has to fail as a whole, because a
    // substitute such as null would make the model unreadable the next time it is loaded.
    config.paceWindowSeconds = std::nan("");
    EXPECT_FALSE(LocalVisionRecordCodec::writeDocument(path, toJson(config)).has_value());
    config.paceWindowSeconds = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(LocalVisionRecordCodec::writeDocument(path, toJson(config)).has_value());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Hidden files are counted as well, so a temporary file left behind by a refused write would
    // show up here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(LocalAIPipelineCodecTest, HostileDocumentsFallBackWithoutCrashing)
{
    auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/analysis.json");
    // Balanced but 100,000 levels deep: a parser or destructor that recurses once per level could
    // run out of stack.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // The explicit length of 7 keeps the embedded zero byte and the closing brace; without it the
    // constructor would stop at the zero. The first case is cut off in the middle of the document,
    // and the last is valid JSON whose root is not an object.
    const QByteArray cases[] = {QByteArray(kLegacyAnalysis).left(120), deep, QByteArray("{\"a\":\0}", 7),
                                QByteArray("[1, 2, 3]")};
    for (const auto& bytes : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const auto read = LocalVisionRecordCodec::readDocument(path);
        // Reading hands back the bytes without judging their content. The refusal comes from
        // decodeValue, so a caller has to check both steps.
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(decodeValue<LocalAnalysisSnapshot>(*read).has_value());
    }
    // Larger than the cap: refused before it is read.
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One byte past the cap is the smallest size that must be refused. Resizing gets there without
    // building that much data in memory.
    ASSERT_TRUE(big.resize(LocalVisionRecordCodec::kMaxDocumentBytes + 1));
    big.close();
    EXPECT_FALSE(LocalVisionRecordCodec::readDocument(path).has_value());
}

} // namespace
} // namespace oryn
