// Stored records, family by family, read from text as their earlier hand-written
// writers wrote it: what was written comes back byte for byte, what an old file
// left out reads back as it always did, and a malformed field is refused by name.

#include "AI/Provider/AILearningEvent.h"
#include "Core/Models/AIEditPlan.h"
#include "Core/Models/Audio/TempoPoint.h"
#include "Core/Models/Audio/TimeSignatureChange.h"
#include "Core/Models/CaptionLane.h"
#include "Core/Models/DestinationLanes.h"
#include "Core/Models/Effect.h"
#include "Core/Models/MulticamAngle.h"
#include "Core/Models/MulticamClipGroup.h"
#include "Core/Models/Project.h"
#include "Core/Models/RecordCodecFixture.h"
#include "Core/Models/SnapOptions.h"
#include "Core/Models/TransitionSuggestion.h"
#include "Core/Store/ClipMetadata/ClipTag.h"
#include "Core/Store/TimelineHistoryEntry.h"
#include "Export/OutputDestination.h"
#include "Media/Management/IngestOptions.h"

#include <limits>

namespace oryn {
namespace {

/// A record built in code, for records that are only ever written.
struct WrittenFixture {
    const char* name;
    std::string (*written)();
    const char* expected;
};

void expectWritten(std::initializer_list<WrittenFixture> fixtures)
{
    for (const WrittenFixture& f : fixtures)
        EXPECT_EQ(f.written(), f.expected) << f.name;
}

TEST(RecordFamilyFixtures, EffectsAndKeyframes)
{
    expectFixtures({
        {"effect with a null keyframe value", reencode<Effect>,
         R"({"id":"e1","type":"blur","enabled":false,"parameters":{"mode":"fast","radius":2.5},)"
         R"("keyframes":[{"id":"k1","parameter":"radius","frame":4,"value":null,"interpolation":"hold"},)"
         R"({"id":"k2","parameter":"mode","frame":9,"value":"slow","interpolation":"ease"}]})"},
        {"keyframe without a value", reencode<Keyframe>, R"({"id":"k","parameter":"p","frame":1,"interpolation":"linear"})",
         "refused: value: missing key"},
        {"keyframe frame fractional", reencode<Keyframe>,
         R"({"id":"k","parameter":"p","frame":1.5,"value":1,"interpolation":"linear"})",
         "refused: frame: expected an integer, found 1.5"},
        {"effect without keyframes", reencode<Effect>, R"({"id":"e","type":"t","enabled":true,"parameters":{}})",
         "refused: keyframes: missing key"},
        {"effect not an object", reencode<Effect>, "[]", "refused: expected object, found array"},
    });
}

TEST(RecordFamilyFixtures, ClipTags)
{
    expectFixtures({
        {"whole", reencode<ClipTag>, R"({"id":"t1","name":"Ana","category":"Person","confidence":0.75,"aiGenerated":true})"},
        {"unknown category", reencode<ClipTag>,
         R"({"id":"t1","name":"Ana","category":"Pet","confidence":0.75,"aiGenerated":true})",
         "refused: category: unknown value \"Pet\""},
        {"without confidence", reencode<ClipTag>, R"({"id":"t1","name":"Ana","category":"Scene","aiGenerated":false})",
         "refused: confidence: missing key"},
    });
    expectWritten({
        {"a confidence that is not finite is written as zero",
         +[] {
             ClipTag tag;
             tag.id = QStringLiteral("t");
             tag.confidence = std::numeric_limits<double>::quiet_NaN();
             return toJson(tag).dump();
         },
         R"({"id":"t","name":"","category":"Custom","confidence":0.0,"aiGenerated":false})"},
    });
}

TEST(RecordFamilyFixtures, EditPlansAndLearningEvents)
{
    expectFixtures({
        {"plan", reencode<AIEditPlan>,
         R"({"id":"p1","title":"T","summary":"S","operations":[],"warnings":["w"],"provider":"inHouseCloud"})"},
        {"plan without warnings", reencode<AIEditPlan>,
         R"({"id":"p1","title":"T","summary":"S","operations":[],"provider":"inHouseCloud"})",
         "refused: warnings: missing key"},
        {"event", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"2026-01-02T03:04:05Z","eventType":"editCorrected",)"
         R"("draftID":"d","operationIDs":["o1"],"compactSignal":{"n":3}})"},
        {"event without a draft", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","operationIDs":[],"compactSignal":{}})"},
        {"event with a null draft", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","draftID":null,"operationIDs":[],"compactSignal":{}})",
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","operationIDs":[],"compactSignal":{}})"},
        {"event of an unknown type", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"liked","operationIDs":[],"compactSignal":{}})",
         "refused: eventType: unknown value \"liked\""},
    });
}

TEST(RecordFamilyFixtures, CaptionLanes)
{
    expectFixtures({
        {"whole", reencode<CaptionLane>,
         R"({"layerIndex":4,"role":"subs","language":"en","format":"WebVTT","isEnabled":false,"burnIn":false})"},
        {"what does not read keeps its default", reencode<CaptionLane>,
         R"({"layerIndex":2,"role":7,"format":"nope","isEnabled":"x","burnIn":null})",
         R"({"layerIndex":2,"role":"","language":"","format":"SRT","isEnabled":true,"burnIn":true})"},
        {"without a layer", reencode<CaptionLane>, R"({"role":"subs"})", "refused: layerIndex: missing key"},
    });
}

TEST(RecordFamilyFixtures, MulticamGroupsAndAngles)
{
    expectFixtures({
        {"group", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[{"id":"a1","name":"A","cameraLabel":"Cam A","assetID":"x","offsetFrames":12,)"
         R"("syncMethod":"Timecode","color":"#ffffff","isActiveVideo":true,"isActiveAudio":false}],"activeAngleID":"a1",)"
         R"("frameRate":25.0,"durationFrames":100,"switchMarkers":[]})"},
        {"group without an active angle", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[],"frameRate":25.0,"durationFrames":100,"switchMarkers":[]})"},
        {"group without markers", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[],"frameRate":25.0,"durationFrames":100})", "refused: switchMarkers: missing key"},
        {"angle of an early file", reencode<MulticamAngle>, R"({"id":"a1","name":"A","cameraLabel":"C","assetID":null})",
         R"({"id":"a1","name":"A","cameraLabel":"C","assetID":"","offsetFrames":0,"syncMethod":"Waveform","color":"#6ba0e0",)"
         R"("isActiveVideo":false,"isActiveAudio":false})"},
        {"angle with a bad sync method", reencode<MulticamAngle>,
         R"({"id":"a1","name":"A","cameraLabel":"C","syncMethod":"Clap"})", "refused: syncMethod: unknown value \"Clap\""},
        {"angle without a camera label", reencode<MulticamAngle>, R"({"id":"a1","name":"A"})",
         "refused: cameraLabel: missing key"},
    });
}

TEST(RecordFamilyFixtures, IngestAndEditingOptions)
{
    expectFixtures({
        {"ingest", reencode<IngestOptions>,
         R"({"createProxies":false,"proxyResolution":"1/4","organizeIntoBins":false,"binNamingScheme":"By Camera",)"
         R"("verifyAfterCopy":false,"generateThumbnails":false,"transcodeToOptimizedMedia":true,"deleteFromCardAfter":true})"},
        {"ingest without proxies", reencode<IngestOptions>,
         R"({"proxyResolution":"1/4","organizeIntoBins":false,"binNamingScheme":"By Camera","verifyAfterCopy":false,)"
         R"("generateThumbnails":false,"transcodeToOptimizedMedia":true,"deleteFromCardAfter":true})",
         "refused: createProxies: missing key"},
        {"snapping", reencode<SnapOptions>, R"({"toClipEdges":false,"toPlayhead":true,"toMarkers":false,"toBeatGrid":true})"},
        {"snapping without the beat grid", reencode<SnapOptions>,
         R"({"toClipEdges":false,"toPlayhead":true,"toMarkers":false})", "refused: toBeatGrid: missing key"},
        {"lanes", reencode<DestinationLanes>, R"({"video":false,"audio1":true,"audio2":false})"},
        {"lanes with a number", reencode<DestinationLanes>, R"({"video":1,"audio1":true,"audio2":false})",
         "refused: video: expected boolean, found number"},
    });
}

TEST(RecordFamilyFixtures, TempoMaps)
{
    expectFixtures({
        {"tempo point", reencode<TempoPoint>, R"({"id":"t","barNumber":5,"bpm":90.5,"isRamp":true,"timeSeconds":12.25})"},
        {"tempo point without time", reencode<TempoPoint>, R"({"id":"t","barNumber":5,"bpm":90.5,"isRamp":true})",
         "refused: timeSeconds: missing key"},
        {"signature", reencode<TimeSignatureChange>, R"({"id":"s","barNumber":3,"numerator":6,"denominator":8})"},
        {"signature with a fractional bar", reencode<TimeSignatureChange>,
         R"({"id":"s","barNumber":3.5,"numerator":6,"denominator":8})", "refused: barNumber: expected an integer, found 3.5"},
    });
}

TEST(RecordFamilyFixtures, Projects)
{
    expectFixtures({
        {"whole", reencode<Project>,
         R"({"id":"p","name":"N","frameRate":24.0,"width":1920,"height":1080,"colorSpace":"Rec. 709","timelines":[],)"
         R"("mediaAssets":[],"compoundTimelines":{},"notes":"n","tags":["a"]})"},
        {"an early project without the optional parts", reencode<Project>,
         R"({"id":"p","name":"N","frameRate":24.0,"width":1920,"height":1080,"colorSpace":"","timelines":[],"mediaAssets":[],"notes":null})",
         R"({"id":"p","name":"N","frameRate":24.0,"width":1920,"height":1080,"colorSpace":"","timelines":[],"mediaAssets":[]})"},
        {"without media", reencode<Project>,
         R"({"id":"p","name":"N","frameRate":24.0,"width":1920,"height":1080,"colorSpace":"","timelines":[]})",
         "refused: mediaAssets: missing key"},
    });
}

TEST(RecordFamilyFixtures, HistoryEntries)
{
    expectFixtures({
        {"whole", reencode<TimelineHistoryEntry>,
         R"({"id":"h","timestamp":"2026-03-04T05:06:07.089Z","name":"Blade","isAIGenerated":true,"beforeSnapshotID":"b",)"
         R"("afterSnapshotID":"a","affectedClipIDs":["c"],"editType":"Blade"})"},
        {"a date in whole seconds", reencode<TimelineHistoryEntry>,
         R"({"id":"h","timestamp":"2026-03-04T05:06:07Z","name":"","isAIGenerated":false,"beforeSnapshotID":"",)"
         R"("afterSnapshotID":"","affectedClipIDs":[],"editType":"Edit"})",
         R"({"id":"h","timestamp":"2026-03-04T05:06:07.000Z","name":"","isAIGenerated":false,"beforeSnapshotID":"",)"
         R"("afterSnapshotID":"","affectedClipIDs":[],"editType":"Edit"})"},
        {"a date that is not one", reencode<TimelineHistoryEntry>,
         R"({"id":"h","timestamp":"yesterday","name":"","isAIGenerated":false,"beforeSnapshotID":"",)"
         R"("afterSnapshotID":"","affectedClipIDs":[],"editType":"Edit"})",
         "refused: timestamp: not an ISO-8601 date"},
        {"a date as a number", reencode<TimelineHistoryEntry>,
         R"({"id":"h","timestamp":5,"name":"","isAIGenerated":false,"beforeSnapshotID":"",)"
         R"("afterSnapshotID":"","affectedClipIDs":[],"editType":"Edit"})",
         "refused: timestamp: expected string, found number"},
    });
}

TEST(RecordFamilyFixtures, OutputDestinations)
{
    expectFixtures({
        {"whole", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"External Drive","path":"/media/x","isDefault":true,"isEnabled":false,)"
         R"("autoCopyOnExport":true,"exportPresets":["p"],"lastUsed":100.5,"note":"n"})"},
        {"never used", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"lastUsed":null,"note":""})",
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"note":""})"},
        {"a last use that is not a date", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"lastUsed":"x","note":""})",
         "refused: lastUsed: expected number, found string"},
        {"without a note", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[]})",
         "refused: note: missing key"},
    });
}

TEST(RecordFamilyFixtures, TransitionSuggestions)
{
    expectWritten({
        {"applied, on a clip",
         +[] {
             TransitionSuggestion s;
             s.id = QStringLiteral("s1");
             s.fromSceneName = QStringLiteral("A");
             s.toSceneName = QStringLiteral("B");
             s.reason = QStringLiteral("mood");
             s.confidence = 0.5;
             s.appliedTransition = TransitionType::fadeToBlack;
             s.durationFrames = 20;
             s.outgoingClipID = QStringLiteral("c1");
             return toJson(s).dump();
         },
         R"({"id":"s1","fromSceneName":"A","toSceneName":"B","suggestedTransition":"Cross Dissolve","reason":"mood",)"
         R"("confidence":0.5,"durationFrames":20,"appliedTransition":"Fade to Black","clipID":"c1"})"},
        {"not applied, under no clip", +[] { return toJson(TransitionSuggestion{}).dump(); },
         R"({"id":"","fromSceneName":"","toSceneName":"","suggestedTransition":"Cross Dissolve","reason":"",)"
         R"("confidence":0.0,"durationFrames":15})"},
    });
}

} // namespace
} // namespace oryn
