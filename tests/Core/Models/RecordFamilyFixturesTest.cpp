// Stored records, family by family, read from text as their earlier hand-written
// writers wrote it: what was written comes back byte for byte, what an old file
// left out reads back as it always did, and a malformed field is refused by name.

#include "AI/Voice/VoiceoverResult.h"
#include "Core/Engine/Project/ProjectSetupSnapshot.h"
#include "Core/Input/KeyboardShortcut2.h"
#include "Core/Learning/LearningModule.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/AI/PerceptionScene.h"
#include "Core/Models/AI/PerceptionShot.h"
#include "Core/Models/Audio/TempoPoint.h"
#include "Core/Models/Audio/TimeSignatureChange.h"
#include "Core/Models/Captions/CaptionLane.h"
#include "Core/Models/Color/GradeParams.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/TransitionSuggestion.h"
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Publish/QueuePublishTarget.h"
#include "Core/Models/RecordCodecFixture.h"
#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/MulticamAngle.h"
#include "Core/Models/Timeline/MulticamClipGroup.h"
#include "Core/Models/Timeline/ProtectedRange.h"
#include "Core/Models/Timeline/SnapOptions.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "Core/Models/Workspace/Macro.h"
#include "Core/Store/Annotations/FrameAnnotation.h"
#include "Core/Store/ClipMetadata/ClipTag.h"
#include "Core/Store/ClipMetadata/Keyword.h"
#include "Core/Store/ClipMetadata/KeywordCollection.h"
#include "Core/Store/CloudJob.h"
#include "Core/Store/CrashSafeUndoEntry.h"
#include "Core/Store/Layout/SafeAreaStore.h"
#include "Core/Store/LocalCredential.h"
#include "Core/Store/Notes/ProjectNote.h"
#include "Core/Store/TimelineHistoryEntry.h"
#include "Media/Management/IngestOptions.h"

#include <limits>

namespace oryn {
namespace {

/// A record built in code, for records that are only ever written.
struct WrittenFixture {
    // Printed when the comparison fails. The rows of a table share one EXPECT_EQ, so this text is
    // what tells a reader which row broke.
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and has to build its record
    // inside its own body. The unary plus before the lambdas in the tables turns them into such a
    // pointer explicitly.
    std::string (*written)();
    // The whole JSON text, compared by content with the returned string. Key order and number
    // spelling therefore count: 0.0 and 0 are different results here.
    const char* expected;
};

// Takes its rows as an initializer_list, whose backing array lives only until the calling
// statement ends. The rows are used up inside the loop for that reason; keeping the list for later
// would leave it dangling.
void expectWritten(std::initializer_list<WrittenFixture> fixtures)
{
    // EXPECT_EQ rather than ASSERT_EQ keeps the loop going after a mismatch, so one run reports
    // each row that differs and not just the first.
    for (const WrittenFixture& f : fixtures)
        EXPECT_EQ(f.written(), f.expected) << f.name;
}

// A keyframe's value may be null but may not be absent: null is kept and written back as null,
// while a missing key is refused. The value may also be a number or text, as 2.5 and "slow" show.
// A frame has to be a whole number, so 1.5 is refused and not rounded to a neighbour.
TEST(RecordFamilyFixtures, EffectsAndKeyframes)
{
    // A row with one text expects that same text back. A row with a second text expects that
    // instead, either as the rewritten JSON or as a message starting with "refused: ".
    // Neighbouring raw strings are joined by the compiler with nothing between them, so splitting
    // a long record adds no bytes. Inside them a closing parenthesis followed by a quote ends the
    // literal, so no JSON text here may contain that pair.
    expectFixtures({
        {"effect with a null keyframe value", reencode<Effect>,
         R"({"id":"e1","type":"blur","enabled":false,"parameters":{"mode":"fast","radius":2.5},)"
         R"("keyframes":[{"id":"k1","parameter":"radius","frame":4,"value":null,"interpolation":"hold"},)"
         R"({"id":"k2","parameter":"mode","frame":9,"value":"slow","interpolation":"ease"}]})"},
        {"keyframe without a value", reencode<Keyframe>,
         R"({"id":"k","parameter":"p","frame":1,"interpolation":"linear"})", "refused: value: missing key"},
        {"keyframe frame fractional", reencode<Keyframe>,
         R"({"id":"k","parameter":"p","frame":1.5,"value":1,"interpolation":"linear"})",
         "refused: frame: expected an integer, found 1.5"},
        {"effect without keyframes", reencode<Effect>, R"({"id":"e","type":"t","enabled":true,"parameters":{}})",
         "refused: keyframes: missing key"},
        {"effect not an object", reencode<Effect>, "[]", "refused: expected object, found array"},
    });
}

// The category comes from a fixed set of names, so "Pet" is refused and the message quotes it,
// where falling back to Custom would quietly change the tag. Custom is what a newly built tag
// carries, not what an unreadable one becomes.
TEST(RecordFamilyFixtures, ClipTags)
{
    expectFixtures({
        {"whole", reencode<ClipTag>,
         R"({"id":"t1","name":"Ana","category":"Person","confidence":0.75,"aiGenerated":true})"},
        {"unknown category", reencode<ClipTag>,
         R"({"id":"t1","name":"Ana","category":"Pet","confidence":0.75,"aiGenerated":true})",
         "refused: category: unknown value \"Pet\""},
        {"without confidence", reencode<ClipTag>, R"({"id":"t1","name":"Ana","category":"Scene","aiGenerated":false})",
         "refused: confidence: missing key"},
    });
    // JSON has no spelling for NaN, so no input text could carry this case through a decoder. The
    // record has to be built in code and only its written form checked.
    expectWritten({
        {"a confidence that is not finite is written as zero",
         +[] {
             // Only the id and the confidence are set. The empty name, the Custom category and the
             // false flag in the expected text are the defaults of a new ClipTag, so changing a
             // default changes this row too.
             ClipTag tag;
             tag.id = QStringLiteral("t");
             // The NaN has to be replaced before the text is produced: the expected output holds
             // 0.0, a number the confidence field can be read from again.
             tag.confidence = std::numeric_limits<double>::quiet_NaN();
             // The expected keys run id, name, category, confidence, aiGenerated, which is not
             // alphabetical. The JSON object must therefore keep the order in which toJson fills
             // it.
             return toJson(tag).dump();
         },
         R"({"id":"t","name":"","category":"Custom","confidence":0.0,"aiGenerated":false})"},
    });
}

// Reading a lane is lenient except for its layer index. In the second row a role of 7 becomes
// empty text, the unknown format becomes SRT, and the text "x" and the null both become true. An
// unknown format is thus replaced, where an unknown clip tag category is refused. Without
// layerIndex the lane is refused.
TEST(RecordFamilyFixtures, CaptionLanes)
{
    // The first row sets WebVTT and two false flags, each the opposite of its default. A reader
    // that skipped those keys would give back SRT and true, and the row would fail.
    expectFixtures({
        {"whole", reencode<CaptionLane>,
         R"({"layerIndex":4,"role":"subs","language":"en","format":"WebVTT","isEnabled":false,"burnIn":false})"},
        {"what does not read keeps its default", reencode<CaptionLane>,
         R"({"layerIndex":2,"role":7,"format":"nope","isEnabled":"x","burnIn":null})",
         R"({"layerIndex":2,"role":"","language":"","format":"SRT","isEnabled":true,"burnIn":true})"},
        {"without a layer", reencode<CaptionLane>, R"({"role":"subs"})", "refused: layerIndex: missing key"},
    });
}

// A group may lack an active angle, and the key then stays out of the written text, but its marker
// list has to be present even when empty. An angle is looser: a null asset becomes empty text, the
// offset becomes 0 and the sync method Waveform. That default covers only an absent sync method;
// one that is present and unknown, such as "Clap", is still refused.
TEST(RecordFamilyFixtures, MulticamGroupsAndAngles)
{
    // The group row nests a complete angle, so it also pins the angle's own key order within its
    // parent. The early angle comes back longer than it went in, because the filled-in defaults
    // are written out.
    expectFixtures({
        {"group", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[{"id":"a1","name":"A","cameraLabel":"Cam A","assetID":"x","offsetFrames":12,)"
         R"("syncMethod":"Timecode","color":"#ffffff","isActiveVideo":true,"isActiveAudio":false}],"activeAngleID":"a1",)"
         R"("frameRate":25.0,"durationFrames":100,"switchMarkers":[]})"},
        {"group without an active angle", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[],"frameRate":25.0,"durationFrames":100,"switchMarkers":[]})"},
        {"group without markers", reencode<MulticamClipGroup>,
         R"({"id":"g","name":"G","angles":[],"frameRate":25.0,"durationFrames":100})",
         "refused: switchMarkers: missing key"},
        {"angle of an early file", reencode<MulticamAngle>,
         R"({"id":"a1","name":"A","cameraLabel":"C","assetID":null})",
         R"({"id":"a1","name":"A","cameraLabel":"C","assetID":"","offsetFrames":0,"syncMethod":"Waveform","color":"#6ba0e0",)"
         R"("isActiveVideo":false,"isActiveAudio":false})"},
        {"angle with a bad sync method", reencode<MulticamAngle>,
         R"({"id":"a1","name":"A","cameraLabel":"C","syncMethod":"Clap"})",
         "refused: syncMethod: unknown value \"Clap\""},
        {"angle without a camera label", reencode<MulticamAngle>, R"({"id":"a1","name":"A"})",
         "refused: cameraLabel: missing key"},
    });
}

// These option records have no fallback for the keys tried here: a missing createProxies or
// toBeatGrid is refused, so a stored choice is not silently replaced by a default. Booleans are
// strict as well, and the number 1 does not pass for true.
TEST(RecordFamilyFixtures, IngestAndEditingOptions)
{
    // The flags in the snapping and lane rows alternate, false, true, false. If two neighbouring
    // keys were tied to each other's members, the values would come back swapped and the text
    // would differ.
    expectFixtures({
        {"ingest", reencode<IngestOptions>,
         R"({"createProxies":false,"proxyResolution":"1/4","organizeIntoBins":false,"binNamingScheme":"By Camera",)"
         R"("verifyAfterCopy":false,"generateThumbnails":false,"transcodeToOptimizedMedia":true,"deleteFromCardAfter":true})"},
        {"ingest without proxies", reencode<IngestOptions>,
         R"({"proxyResolution":"1/4","organizeIntoBins":false,"binNamingScheme":"By Camera","verifyAfterCopy":false,)"
         R"("generateThumbnails":false,"transcodeToOptimizedMedia":true,"deleteFromCardAfter":true})",
         "refused: createProxies: missing key"},
        {"snapping", reencode<SnapOptions>,
         R"({"toClipEdges":false,"toPlayhead":true,"toMarkers":false,"toBeatGrid":true})"},
        {"snapping without the beat grid", reencode<SnapOptions>,
         R"({"toClipEdges":false,"toPlayhead":true,"toMarkers":false})", "refused: toBeatGrid: missing key"},
        {"lanes", reencode<DestinationLanes>, R"({"video":false,"audio1":true,"audio2":false})"},
        {"lanes with a number", reencode<DestinationLanes>, R"({"video":1,"audio1":true,"audio2":false})",
         "refused: video: expected boolean, found number"},
    });
}

// A point's time is stored beside its bar and tempo and is required, so it is not worked out again
// from the other two when absent. Bar numbers are whole: 3.5 is refused, not cut to 3. Tempo and
// time may have fractions, as 90.5 and 12.25 do.
TEST(RecordFamilyFixtures, TempoMaps)
{
    expectFixtures({
        {"tempo point", reencode<TempoPoint>,
         R"({"id":"t","barNumber":5,"bpm":90.5,"isRamp":true,"timeSeconds":12.25})"},
        {"tempo point without time", reencode<TempoPoint>, R"({"id":"t","barNumber":5,"bpm":90.5,"isRamp":true})",
         "refused: timeSeconds: missing key"},
        {"signature", reencode<TimeSignatureChange>, R"({"id":"s","barNumber":3,"numerator":6,"denominator":8})"},
        {"signature with a fractional bar", reencode<TimeSignatureChange>,
         R"({"id":"s","barNumber":3.5,"numerator":6,"denominator":8})",
         "refused: barNumber: expected an integer, found 3.5"},
    });
}

// The compound timelines, the notes and the tags may be missing. An empty compoundTimelines object
// is written back as {}, while an absent one stays absent, so the record has to remember presence
// and not merely emptiness. A null note counts as absent and its key disappears on writing. The
// timelines and media lists are different: they are written even when empty, and a project without
// mediaAssets is refused.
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

// Timestamps are parsed and then written with three digits of milliseconds. Whole seconds read
// fine but gain ".000", so rewriting such a file changes its text though not the instant. The
// first row's 89 milliseconds must come out padded as .089, since .89 would mean 890.
TEST(RecordFamilyFixtures, HistoryEntries)
{
    // The last two rows fail at different steps: "yesterday" is text but does not parse as a date,
    // while 5 is not text at all. Each step has its own message, and both name the timestamp
    // field.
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

// The writer leaves out appliedTransition and clipID when they are not set, and puts them after
// the fixed keys when they are. The second row pins the defaults of a new suggestion: Cross
// Dissolve, a confidence of 0.0 and 15 frames.
TEST(RecordFamilyFixtures, TransitionSuggestions)
{
    expectWritten({
        {"applied, on a clip",
         +[] {
             // The suggested transition is left alone, so the expected text shows the default
             // Cross Dissolve next to the applied Fade to Black. That proves the two are written
             // from separate members.
             TransitionSuggestion s;
             s.id = QStringLiteral("s1");
             s.fromSceneName = QStringLiteral("A");
             s.toSceneName = QStringLiteral("B");
             s.reason = QStringLiteral("mood");
             s.confidence = 0.5;
             // The enumerator is written as its readable name, "Fade to Black", and not as the
             // identifier or a number. Renaming that text would change stored records.
             s.appliedTransition = TransitionType::fadeToBlack;
             s.durationFrames = 20;
             // The member and its key have different names: outgoingClipID is written as "clipID".
             // Code that reads the output has to look for the key.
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

// A keyword needs its notes key, and a note needs its date. A missing date and a null date are
// both refused, but with different messages, so the two cases stay distinguishable. Dates here are
// plain numbers with fractions, such as 86400.25, unlike the ISO text of the history entries. A
// note's tag is from a fixed set, so "Later" is refused.
TEST(RecordFamilyFixtures, KeywordsAndNotes)
{
    expectFixtures({
        {"collection", reencode<KeywordCollection>,
         R"({"id":"c","name":"Shots","keywords":[{"id":"k","name":"Wide","color":"#ff0000","shortcut":"1","usageCount":3,"notes":"n"}]})"},
        {"keyword without notes", reencode<Keyword>,
         R"({"id":"k","name":"Wide","color":"","shortcut":"","usageCount":3})", "refused: notes: missing key"},
        {"note", reencode<ProjectNote>,
         R"({"id":"n","title":"T","body":"B","tag":"Bug","isPinned":true,"createdAt":86400.25,"timecode":"00:00:01:00"})"},
        {"note without a date", reencode<ProjectNote>,
         R"({"id":"n","title":"T","body":"B","tag":"Bug","isPinned":true,"timecode":""})",
         "refused: createdAt: missing key"},
        {"note with a null date", reencode<ProjectNote>,
         R"({"id":"n","title":"T","body":"B","tag":"Bug","isPinned":true,"createdAt":null,"timecode":""})",
         "refused: createdAt: null where a value is required"},
        {"note of an unknown tag", reencode<ProjectNote>,
         R"({"id":"n","title":"T","body":"B","tag":"Later","isPinned":true,"createdAt":1,"timecode":""})",
         "refused: tag: unknown value \"Later\""},
    });
}

// The undo entry's timestamp comes back as "2026-01-01T00:00:00Z" with no milliseconds added. A
// history entry's timestamp would gain ".000", so the two kinds must not be given the same date
// handling. The affected clip count is required and is not taken as 0 when missing.
TEST(RecordFamilyFixtures, UndoLogAndGrades)
{
    // Grade values return as stored, including 6500.0 and -1.0, and a whole value keeps its ".0"
    // because the fields are written as floating point. Text in a number field is refused, with
    // both the expected and the found type named.
    expectFixtures({
        {"undo entry", reencode<CrashSafeUndoEntry>,
         R"({"id":"u","projectID":"p","commandName":"Blade","isAIGenerated":false,"beforeTimelineID":"b",)"
         R"("afterTimelineID":"a","affectedClipCount":2,"timestampISO8601":"2026-01-01T00:00:00Z"})"},
        {"undo entry without a count", reencode<CrashSafeUndoEntry>,
         R"({"id":"u","projectID":"p","commandName":"Blade","isAIGenerated":false,"beforeTimelineID":"b",)"
         R"("afterTimelineID":"a","timestampISO8601":""})",
         "refused: affectedClipCount: missing key"},
        {"grade", reencode<GradeParams>,
         R"({"exposure":0.5,"contrast":-0.25,"brightness":0.0,"highlights":1.0,"shadows":-1.0,"saturation":1.5,)"
         R"("temperature":6500.0,"tint":2.0,"sceneName":"Dusk"})"},
        {"grade with a text exposure", reencode<GradeParams>,
         R"({"exposure":"x","contrast":0,"brightness":0,"highlights":0,"shadows":0,"saturation":0,"temperature":0,"tint":0,"sceneName":""})",
         "refused: exposure: expected number, found string"},
    });
}

// A result address has to be absolute: "r.mp4" is refused, while a null one counts as no result
// and is dropped. The escape %20 must survive reading and writing, since decoding it would change
// the address. A voiceover may lack its audio address, but a number in that place is an error and
// is not treated as absent.
TEST(RecordFamilyFixtures, JobsAndVoiceovers)
{
    // The submitted, started and completed times are single letters here and still come back
    // unchanged, so they are carried as text and not parsed as dates. The queued job also shows
    // that an empty payloadHint is written, while unset times and errors are left out.
    expectFixtures({
        {"job", reencode<CloudJob>,
         R"({"id":"j","kind":"generativeBRoll","status":"running","progress":0.5,"submittedAtISO8601":"s",)"
         R"("startedAtISO8601":"t","completedAtISO8601":"c","resultURL":"https://example.com/r%20x.mp4","error":"e","payloadHint":"h"})"},
        {"job just queued", reencode<CloudJob>,
         R"({"id":"j","kind":"exportRender","status":"queued","progress":0.0,"submittedAtISO8601":"s","resultURL":null,"payloadHint":""})",
         R"({"id":"j","kind":"exportRender","status":"queued","progress":0.0,"submittedAtISO8601":"s","payloadHint":""})"},
        {"job with a relative result", reencode<CloudJob>,
         R"({"id":"j","kind":"exportRender","status":"queued","progress":0,"submittedAtISO8601":"s","resultURL":"r.mp4","payloadHint":""})",
         "refused: resultURL: not an absolute URL"},
        {"voiceover", reencode<VoiceoverResult>,
         R"({"id":"v","voiceID":"alto","durationSeconds":3.5,"audioURL":"file:///tmp/v.wav","status":"done","error":"e"})"},
        {"voiceover without audio", reencode<VoiceoverResult>,
         R"({"id":"v","voiceID":"alto","durationSeconds":3.5,"status":"failed"})"},
        {"voiceover with a number for its audio", reencode<VoiceoverResult>,
         R"({"id":"v","voiceID":"alto","durationSeconds":3.5,"audioURL":5,"status":"failed"})",
         "refused: audioURL: expected string, found number"},
    });
}

// A refusal inside a nested object gives the dotted path, as in "config.showTitleSafe". The record
// in that row also lacks isVisible, yet only the key inside config is named: one problem is
// reported, and the nested config is read before the flag that follows it.
TEST(RecordFamilyFixtures, SafeAreaGuidesAndLearningModules)
{
    // The adjustments of a seed event are an open map: "other" is not among the threshold names,
    // yet it comes back with its value. The map itself has to be there. The last row decodes a
    // seed event on its own, so its message gives the bare key with no path through a module.
    expectFixtures({
        {"guides", reencode<SafeAreaGuides>,
         R"({"config":{"showTitleSafe":true,"showActionSafe":false,"showCenterCross":true,"showAspectGuide":false,)"
         R"("titleSafePercent":80.0,"actionSafePercent":93.75,"overlayOpacity":1.0,"guideColor":{"r":1.0,"g":1.0,"b":1.0,"a":0.5},)"
         R"("preset":"Broadcast EBU/SMPTE"},"isVisible":true})"},
        {"guides without visibility", reencode<SafeAreaGuides>, R"({"config":{}})",
         "refused: config.showTitleSafe: missing key"},
        {"module", reencode<LearningModule>,
         R"({"key":"pacing","displayName":"Pacing","icon":"speedometer","description":"d","thresholds":{"audioDenoiseFloorDB":0.5,)"
         R"("loudnessTargetDB":0.5,"silenceDBThreshold":0.5,"speechDuckLevelDB":0.5,"pacingTargetMultiplier":0.5,"cutsPerMinute":0.5,)"
         R"("minClipLengthSecs":0.5,"hookDurationSecs":0.5,"exposureBoostMax":0.5,"saturationBoostMax":0.5,"skinToneDampening":0.5,)"
         R"("contrastUnderMotion":0.5,"colorWarmthBias":0.5,"brollCoverageRatio":0.5,"titleCardFrequency":0.5,"musicPresenceTarget":0.5,)"
         R"("highlightMinConfidence":0.5,"preferredTransition":"cut","captionStyle":"bold"},)"
         R"("seedEvents":[{"kind":"corrected","summary":"s","thresholdAdjustments":{"cutsPerMinute":-1.5,"other":2.0}}]})"},
        {"seed event without adjustments", reencode<LearningModule::SeedEvent>, R"({"kind":"exported","summary":"s"})",
         "refused: thresholdAdjustments: missing key"},
    });
}

// Four keys are required. The optional ones tried here stay absent when they were absent, with no
// default written in their place, so a snapshot still shows what was never recorded. A null
// optional key is treated the same way and is gone after rewriting.
TEST(RecordFamilyFixtures, ProjectSetups)
{
    // The second row takes optional keys of different kinds: text, a flag, a fraction, whole
    // numbers, a map of flags and a map of counts. Each has to return in its own form, so 3 must
    // not become 3.0, nor 0.75 lose its fraction.
    expectFixtures({
        {"the required keys only", reencode<ProjectSetupSnapshot>,
         R"({"platformPreset":"youtube","aspectRatio":"16:9","resolutionPreset":"1080p","exportPreset":"web"})"},
        {"some of the optional keys", reencode<ProjectSetupSnapshot>,
         R"({"platformPreset":"a","aspectRatio":"b","resolutionPreset":"c","exportPreset":"d","exportFileFormat":"mp4",)"
         R"("showVideoLaneTwo":true,"aiQualityThreshold":0.75,"aiMaxAutoIterations":3,"layoutModeLocks":{"edit":true},)"
         R"("aiUsageModeUsage":{"auto":4},"storageCacheBytes":1024})"},
        {"a null optional key", reencode<ProjectSetupSnapshot>,
         R"({"platformPreset":"a","aspectRatio":"b","resolutionPreset":"c","exportPreset":"d","layoutMode":null})",
         R"({"platformPreset":"a","aspectRatio":"b","resolutionPreset":"c","exportPreset":"d"})"},
        {"without the export preset", reencode<ProjectSetupSnapshot>,
         R"({"platformPreset":"a","aspectRatio":"b","resolutionPreset":"c"})", "refused: exportPreset: missing key"},
    });
}

// An early timeline gains four empty tables when written: sync groups, protected ranges, audition
// groups and multicam groups. The transcript, the tempo and the caption lanes stay absent instead.
// Both groups therefore have to be kept apart when a table is added. The markers list is not among
// these tables and is refused when missing.
TEST(RecordFamilyFixtures, TimelinesAndTheirTables)
{
    // The leniency belongs to the timeline and not to the entries in its tables. A sync group with
    // only an id leaves an empty table, a tempo of "fast" vanishes, and an object where the
    // caption lanes should be a list is dropped. A protected range read by itself without a reason
    // is refused.
    expectFixtures({
        {"a timeline with its tables", reencode<Timeline>,
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[],"markers":[],)"
         R"("syncGroups":[{"id":"s","name":"S","clipIDs":["c"],"locked":true}],"protectedRanges":[{"startFrame":1,"endFrame":5,"reason":"r"}],)"
         R"("transcript":[],"auditionGroups":[{"id":"a","clipID":"c","alternateAssetIDs":["x"],"activeIndex":1,"name":"A"}],)"
         R"("multicamGroups":[],"bpm":120.5,"captionLanes":[]})"},
        {"an early timeline", reencode<Timeline>,
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[],"markers":[]})",
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[],"markers":[],)"
         R"("syncGroups":[],"protectedRanges":[],"auditionGroups":[],"multicamGroups":[]})"},
        {"tables that do not read are dropped", reencode<Timeline>,
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[],"markers":[],)"
         R"("syncGroups":[{"id":"s"}],"bpm":"fast","captionLanes":{}})",
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[],"markers":[],)"
         R"("syncGroups":[],"protectedRanges":[],"auditionGroups":[],"multicamGroups":[]})"},
        {"a timeline without markers", reencode<Timeline>,
         R"({"id":"t","name":"T","frameRate":30.0,"durationFrames":90,"primaryStoryline":[],"connectedClips":[]})",
         "refused: markers: missing key"},
        {"a range without a reason", reencode<ProtectedRange>, R"({"startFrame":1,"endFrame":5})",
         "refused: reason: missing key"},
        {"style match", reencode<StyleMatchSnapshot>,
         R"({"dateISO8601":"2026-01-01","moduleKey":"m","matchScore":0.5,"closestCreatorId":"c","cutsPerMin":12.5,"loudnessDB":-14.0})"},
        {"style match without loudness", reencode<StyleMatchSnapshot>,
         R"({"dateISO8601":"2026-01-01","moduleKey":"m","matchScore":0.5,"closestCreatorId":"c","cutsPerMin":12.5})",
         "refused: loudnessDB: missing key"},
    });
}

// The model config has to carry its draft count. The refused row lacks the training date too, yet
// the message names only draftClipCount, so the date may be absent. The runtime config is the
// reverse: the empty one is filled entirely from defaults, including the nested gate, and a null
// model path becomes empty text. Even so, a runtime mode that is present but unknown is refused.
TEST(RecordFamilyFixtures, LocalVisionConfigsAndDatasets)
{
    // Numbers such as 0.33 have no exact binary form. Returning the same bytes needs the shortest
    // text that reads back to the same double; seventeen digits would give 0.33000000000000002. In
    // the full runtime config each value differs from the default in the row after it, so a key
    // that was skipped on reading would show up as a changed value.
    expectFixtures({
        {"model config", reencode<LocalVisionModelConfig>,
         R"({"schemaVersion":"vision-model-v1","trainedAtISO8601":"2026-01-01T00:00:00Z","visualWeightShotChange":0.33,)"
         R"("visualWeightActivity":0.27,"visualWeightConfidence":0.24,"visualWeightEnergy":0.16,"scoreWeightVisualComposite":0.75,)"
         R"("scoreWeightContinuity":0.2,"scoreWeightPaceBonus":0.05,"continuityNormalizationSeconds":12.0,"paceWindowSeconds":8.0,)"
         R"("suggestedDurationFactor":0.45,"suggestedDurationMinimumSeconds":1.2,"suggestedDurationMaximumSeconds":8.0,)"
         R"("quietSuggestionLowEnergyThreshold":0.75,"quietSuggestionMaxItems":3,"longClipSuggestionThresholdSeconds":7.5,)"
         R"("shortClipSuggestionThresholdSeconds":1.0,"draftClipCount":6})"},
        {"model config without a draft count", reencode<LocalVisionModelConfig>,
         R"({"schemaVersion":"vision-model-v1","visualWeightShotChange":0.33,)"
         R"("visualWeightActivity":0.27,"visualWeightConfidence":0.24,"visualWeightEnergy":0.16,"scoreWeightVisualComposite":0.75,)"
         R"("scoreWeightContinuity":0.2,"scoreWeightPaceBonus":0.05,"continuityNormalizationSeconds":12.0,"paceWindowSeconds":8.0,)"
         R"("suggestedDurationFactor":0.45,"suggestedDurationMinimumSeconds":1.2,"suggestedDurationMaximumSeconds":8.0,)"
         R"("quietSuggestionLowEnergyThreshold":0.75,"quietSuggestionMaxItems":3,"longClipSuggestionThresholdSeconds":7.5,)"
         R"("shortClipSuggestionThresholdSeconds":1.0})",
         "refused: draftClipCount: missing key"},
        {"runtime config", reencode<LocalVisionRuntimeConfig>,
         R"({"schemaVersion":"vision-runtime-v2","runtimeMode":"teacher_primary","activeMilestone":"m2_trims",)"
         R"("teacherModelID":"t","teacherModelVersion":"v2","teacherModelPath":"/m","enforceAppleSiliconOnly":false,)"
         R"("teacherWeight":0.5,"humanWeight":0.5,"takeoverGate":{"minimumLabeledSessions":10,"topKAgreementThreshold":0.8,)"
         R"("editDeltaRatioThreshold":0.9,"stabilityWindow":2},"autoTrainEnabled":false,"autoTrainMinimumSamples":20,)"
         R"("autoTrainEveryNSamples":4})"},
        {"an empty runtime config reads as the defaults", reencode<LocalVisionRuntimeConfig>,
         R"({"teacherModelPath":null})",
         R"({"schemaVersion":"vision-runtime-v1","runtimeMode":"shadow","activeMilestone":"m1_ranking",)"
         R"("teacherModelID":"oss_vision_teacher","teacherModelVersion":"v1","teacherModelPath":"","enforceAppleSiliconOnly":true,)"
         R"("teacherWeight":0.35,"humanWeight":0.65,"takeoverGate":{"minimumLabeledSessions":50,"topKAgreementThreshold":0.9,)"
         R"("editDeltaRatioThreshold":1.0,"stabilityWindow":3},"autoTrainEnabled":true,"autoTrainMinimumSamples":50,)"
         R"("autoTrainEveryNSamples":5})"},
        {"runtime config with a bad mode", reencode<LocalVisionRuntimeConfig>, R"({"runtimeMode":"primary"})",
         "refused: runtimeMode: unknown value \"primary\""},
        {"learning dataset", reencode<LocalVisionLearningDataset>,
         R"({"schemaVersion":"vision-learning-v1","samples":[]})"},
        {"training dataset", reencode<LocalVisionTrainingDataset>, R"({"schemaVersion":"s","samples":[]})"},
        {"training dataset without samples", reencode<LocalVisionTrainingDataset>, R"({"schemaVersion":"s"})",
         "refused: samples: missing key"},
        {"learning sample without an analysis", reencode<LocalVisionLearningSample>,
         R"({"createdAtISO8601":"x","inHouseRankings":[],"humanOutcomeTimeline":[],"inHouseEditDelta":0,"teacherEditDelta":0})",
         "refused: analysis: missing key"},
    });
}

// A point is stored as an array and not as an object with named members. Numbers past the second
// are dropped, so [1,2,3] becomes [1.0,2.0], and a point with a single number is refused because
// it has no second coordinate. Coordinates are written as floating point even when read as whole
// numbers. An element without text is written without that key.
TEST(RecordFamilyFixtures, FrameAnnotations)
{
    expectFixtures({
        {"annotation", reencode<FrameAnnotation>,
         R"({"id":"a","frameNumber":42,"elements":[{"id":"e","type":"Arrow","points":[[1.0,2.5],[3.0,4.0]],)"
         R"("color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"lineWidth":2.0,"text":"look"}],"label":"L","authorInitials":"AB",)"
         R"("createdAt":100.25,"resolved":true,"projectID":"p"})"},
        {"a point with more numbers", reencode<AnnotationElement>,
         R"({"id":"e","type":"Line","points":[[1,2,3]],"color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"lineWidth":1.5})",
         R"({"id":"e","type":"Line","points":[[1.0,2.0]],"color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"lineWidth":1.5})"},
        {"a point of one number", reencode<AnnotationElement>,
         R"({"id":"e","type":"Line","points":[[1]],"color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"lineWidth":1.5})",
         "refused: points: a point is an array of two numbers"},
        {"annotation without elements", reencode<FrameAnnotation>,
         R"({"id":"a","frameNumber":42,"label":"L","authorInitials":"AB","createdAt":100.25,"resolved":true})",
         "refused: elements: missing key"},
    });
}

// The import date, file size and content hash are conveniences: a value of the wrong kind, or a
// size of -1, is dropped and the asset still loads. That tolerance does not reach the keyword
// ranges, whose absence refuses the asset. The early asset returns unchanged, so missing optional
// parts such as the width or hasAudio are not filled in.
TEST(RecordFamilyFixtures, MediaAssetsAndTransitions)
{
    // The transition's parameters may be an empty object, as its refused row has it, but its
    // alignment has to be stated. The message names alignment, which shows that the empty object
    // was accepted.
    expectFixtures({
        {"asset", reencode<MediaAsset>,
         R"({"id":"m","filePath":"/m.mov","name":"M","type":"video","durationFrames":300,"frameRate":25.0,"width":1920,)"
         R"("height":1080,"codec":"h264","audioChannels":2,"thumbnailCacheKey":"t","waveformCacheKey":"w","hasAudio":true,)"
         R"("proxyFilePath":"/p.mov","useProxy":false,"keywordRanges":[{"id":"k","keyword":"wide","startFrame":1,"endFrame":5,)"
         R"("color":"#fff"}],"ratingRanges":[{"id":"r","rating":"favorite","startFrame":2,"endFrame":3}],"assetNotes":"n",)"
         R"("assetRating":"favorite","assetKeywords":["wide"],"importedAt":"2026-01-01T00:00:00Z","fileSize":1024,"contentHash":"abc"})"},
        {"an early asset", reencode<MediaAsset>,
         R"({"id":"m","filePath":"/m.mov","name":"M","type":"audio","durationFrames":300,"frameRate":25.0,"keywordRanges":[],)"
         R"("ratingRanges":[],"assetRating":"unrated","assetKeywords":[]})"},
        {"conveniences another program wrote otherwise are dropped", reencode<MediaAsset>,
         R"({"id":"m","filePath":"/m.mov","name":"M","type":"audio","durationFrames":300,"frameRate":25.0,"keywordRanges":[],)"
         R"("ratingRanges":[],"assetRating":"unrated","assetKeywords":[],"importedAt":7,"fileSize":-1,"contentHash":false})",
         R"({"id":"m","filePath":"/m.mov","name":"M","type":"audio","durationFrames":300,"frameRate":25.0,"keywordRanges":[],)"
         R"("ratingRanges":[],"assetRating":"unrated","assetKeywords":[]})"},
        {"asset without keyword ranges", reencode<MediaAsset>,
         R"({"id":"m","filePath":"/m.mov","name":"M","type":"audio","durationFrames":300,"frameRate":25.0,)"
         R"("ratingRanges":[],"assetRating":"unrated","assetKeywords":[]})",
         "refused: keywordRanges: missing key"},
        {"transition", reencode<TransitionEffect>,
         R"({"type":"crossfade","durationFrames":12,"parameters":{"softness":0.5},"alignment":"start_on_cut"})"},
        {"transition without alignment", reencode<TransitionEffect>,
         R"({"type":"crossfade","durationFrames":12,"parameters":{}})", "refused: alignment: missing key"},
    });
}

// The schedule may be absent or null, and both mean unscheduled. Once there is text it has to be a
// date: "soon" is refused and not read as unscheduled, which would lose the intent to publish at a
// set time. This is stricter than the import date of a media asset, where a bad value is dropped.
TEST(RecordFamilyFixtures, PublishQueueTargets)
{
    // In the third row scheduledDate comes first in the input and last in the output, so the key
    // order is set by the writer and not taken from the file. The same row gains ".000", as
    // history timestamps do.
    expectFixtures({
        {"scheduled", reencode<QueuePublishTarget>,
         R"({"id":"q","platform":"youtube","title":"T","description":"D","tags":["a"],"visibility":"Public","customWidth":1080,)"
         R"("customHeight":1920,"exportPreset":"H.264 1080p","status":"Draft","statusMessage":"m","packID":"p",)"
         R"("scheduledDate":"2026-05-01T12:00:00.000Z"})"},
        {"unscheduled", reencode<QueuePublishTarget>,
         R"({"id":"q","platform":"youtube","title":"T","description":"","tags":[],"visibility":"Public",)"
         R"("exportPreset":"H.264 1080p","status":"Draft","scheduledDate":null})",
         R"({"id":"q","platform":"youtube","title":"T","description":"","tags":[],"visibility":"Public",)"
         R"("exportPreset":"H.264 1080p","status":"Draft"})"},
        {"scheduled in whole seconds", reencode<QueuePublishTarget>,
         R"({"scheduledDate":"2026-05-01T12:00:00Z","id":"q","platform":"youtube","title":"T","description":"","tags":[],)"
         R"("visibility":"Public","exportPreset":"H.264 1080p","status":"Draft"})",
         R"({"id":"q","platform":"youtube","title":"T","description":"","tags":[],"visibility":"Public",)"
         R"("exportPreset":"H.264 1080p","status":"Draft","scheduledDate":"2026-05-01T12:00:00.000Z"})"},
        {"scheduled at no date", reencode<QueuePublishTarget>,
         R"({"id":"q","platform":"youtube","title":"T","description":"","tags":[],"visibility":"Public",)"
         R"("exportPreset":"H.264 1080p","status":"Draft","scheduledDate":"soon"})",
         "refused: scheduledDate: not an ISO-8601 date"},
    });
}

// The custom key and custom modifiers are present only on a changed shortcut. A null customKey
// counts as not customised and is left out on writing, while an empty defaultModifiers list is
// kept. A bad list entry is named by its position counted from zero, as in "defaultModifiers[0]".
// The enabled flag has no default and must be stored.
TEST(RecordFamilyFixtures, KeyboardShortcuts)
{
    expectFixtures({
        {"customised", reencode<KeyboardShortcut2>,
         R"({"id":"A1","action":"blade","category":"Edit","displayName":"Blade","defaultKey":"B","defaultModifiers":["cmd"],)"
         R"("customKey":"K","customModifiers":["cmd","shift"],"isEnabled":false})"},
        {"as shipped", reencode<KeyboardShortcut2>,
         R"({"id":"A1","action":"blade","category":"Edit","displayName":"Blade","defaultKey":"B","defaultModifiers":[],)"
         R"("customKey":null,"isEnabled":true})",
         R"({"id":"A1","action":"blade","category":"Edit","displayName":"Blade","defaultKey":"B","defaultModifiers":[],"isEnabled":true})"},
        {"a modifier that is not text", reencode<KeyboardShortcut2>,
         R"({"id":"A1","action":"blade","category":"Edit","displayName":"Blade","defaultKey":"B","defaultModifiers":[1],"isEnabled":true})",
         "refused: defaultModifiers[0]: expected string, found number"},
        {"without the enabled flag", reencode<KeyboardShortcut2>,
         R"({"id":"A1","action":"blade","category":"Edit","displayName":"Blade","defaultKey":"B","defaultModifiers":[]})",
         "refused: isEnabled: missing key"},
    });
}

// A macro never used has no last-used date, and a null one is dropped, while its count of 0 is
// still written. Numeric counts out of range are pulled back into it, but this applies to numbers
// only: the text "3" is refused even though it looks like one.
TEST(RecordFamilyFixtures, Macros)
{
    // Clamping has to come before the conversion to an integer, because converting 1e30 to an
    // integer type that cannot hold it is undefined in C++. The delay ends at 60000 and a count of
    // -4.5 at 0. The count 18446744073709551615 is the largest unsigned 64-bit value; a plain cast
    // would typically turn it into -1, but it has to become 9223372036854775807, the signed
    // maximum. A double cannot hold that result exactly, so it must be produced as an integer.
    expectFixtures({
        {"used", reencode<Macro>,
         R"({"id":"m","name":"N","description":"D","steps":[{"id":"s","actionName":"blade","parameters":{"at":"playhead"},)"
         R"("delayBeforeMs":250,"description":"cut"}],"shortcutKey":"F5","category":"Edit","lastUsedDate":500.5,"useCount":3,)"
         R"("createdDate":100.0})"},
        {"never used", reencode<Macro>,
         R"({"id":"m","name":"N","description":"","steps":[],"category":"Edit","lastUsedDate":null,"useCount":0,"createdDate":100.0})",
         R"({"id":"m","name":"N","description":"","steps":[],"category":"Edit","useCount":0,"createdDate":100.0})"},
        {"counts a hand-edited file pushed out of range are clamped", reencode<Macro>,
         R"({"id":"m","name":"N","description":"","steps":[{"id":"s","actionName":"a","parameters":{},"delayBeforeMs":1e30,)"
         R"("description":""}],"category":"","useCount":-4.5,"createdDate":1.0})",
         R"({"id":"m","name":"N","description":"","steps":[{"id":"s","actionName":"a","parameters":{},"delayBeforeMs":60000,)"
         R"("description":""}],"category":"","useCount":0,"createdDate":1.0})"},
        {"a use count beyond 64 bits", reencode<Macro>,
         R"({"id":"m","name":"N","description":"","steps":[],"category":"","useCount":18446744073709551615,"createdDate":1.0})",
         R"({"id":"m","name":"N","description":"","steps":[],"category":"","useCount":9223372036854775807,"createdDate":1.0})"},
        {"a use count as text", reencode<Macro>,
         R"({"id":"m","name":"N","description":"","steps":[],"category":"","useCount":"3","createdDate":1.0})",
         "refused: useCount: expected number, found string"},
        {"without a creation date", reencode<Macro>,
         R"({"id":"m","name":"N","description":"","steps":[],"category":"","useCount":3})",
         "refused: createdDate: missing key"},
    });
}

// A credential without its hash is refused, so it cannot load as an account with an empty one. The
// hash text itself passes through untouched: "$argon2id$x" comes back as written, with no check of
// its form at this level.
TEST(RecordFamilyFixtures, LocalCredentials)
{
    expectFixtures({
        {"credential", reencode<LocalCredential>,
         R"({"userId":"user-1a2b3c4d","username":"u","email":"e@example.com","displayName":"U","passwordHash":"$argon2id$x",)"
         R"("createdAtISO8601":"2026-01-01T00:00:00Z"})"},
        {"credential without a hash", reencode<LocalCredential>,
         R"({"userId":"user-1a2b3c4d","username":"u","email":"e","displayName":"U","createdAtISO8601":""})",
         "refused: passwordHash: missing key"},
    });
}

// A luminance band outside the known names refuses the shot, and the message quotes the value
// found. A scene's mood is optional, with null meaning none. A graph has to hold its beats list
// even when there is nothing to put in it, as the other lists in that row are present and empty.
TEST(RecordFamilyFixtures, PerceptionShotsAndScenes)
{
    expectFixtures({
        {"shot", reencode<PerceptionShot>,
         R"({"id":"s","startFrame":0,"endFrame":48,"confidence":0.9,"tags":["face"],"audioPresent":true,"audioRMS":-20.5,)"
         R"("luminanceBand":"highmid","dominantWarmth":0.25,"subjectDensity":0.5,"motionLevel":0.75,"lipSyncFlag":"talkingNoAudio",)"
         R"("lipSyncConfidence":0.5,"shotType":"closeup","tensionScore":0.125})"},
        {"shot of an unknown band", reencode<PerceptionShot>,
         R"({"id":"s","startFrame":0,"endFrame":48,"confidence":0.9,"tags":[],"audioPresent":true,"audioRMS":-20.5,)"
         R"("luminanceBand":"grey","dominantWarmth":0.25,"subjectDensity":0.5,"motionLevel":0.75,"lipSyncFlag":"ok",)"
         R"("lipSyncConfidence":0.5,"shotType":"closeup","tensionScore":0.125})",
         "refused: luminanceBand: unknown value \"grey\""},
        {"scene", reencode<PerceptionScene>, R"({"id":"c","startFrame":0,"endFrame":96,"summary":"s","mood":"calm"})"},
        {"scene of no mood", reencode<PerceptionScene>,
         R"({"id":"c","startFrame":0,"endFrame":96,"summary":"s","mood":null})",
         R"({"id":"c","startFrame":0,"endFrame":96,"summary":"s"})"},
        {"graph without beats", reencode<PerceptionGraph>,
         R"({"projectID":"p","timelineID":"t","generatedAtISO8601":"x","transcriptWords":[],"speakers":[],"shots":[],)"
         R"("scenes":[],"subjects":[]})",
         "refused: beats: missing key"},
    });
}

// These records use snake_case keys, unlike the camelCase of the other families. The member's name
// is not accepted in their place: a ranking that carries mediaFileURL is refused because
// media_file_url is missing. Trim suggestions and the full draft may be absent or null and are
// then left out, while an empty rankings list is written back.
TEST(RecordFamilyFixtures, LocalVisionTeacherOutputs)
{
    // A run without a fallback leaves the reason out instead of writing empty text or null, so the
    // presence of that key tells the two run rows apart. The latency stays a whole number, 120,
    // beside fractional values such as 0.5.
    expectFixtures({
        {"outputs", reencode<LocalVisionTeacherOutputs>,
         R"({"rankings":[{"media_file_url":"file:///a.mov","media_name":"a","score":0.75}],)"
         R"("trim_suggestions":[{"media_file_url":"file:///a.mov","source_start":1.5,"source_end":4.0,"confidence":0.5}],)"
         R"("full_draft":[{"media_file_url":"file:///a.mov","media_name":"a","source_start":1.5,"source_end":4.0,)"
         R"("lane_hint":"primary","confidence":0.5}]})"},
        {"rankings only", reencode<LocalVisionTeacherOutputs>, R"({"rankings":[],"full_draft":null})",
         R"({"rankings":[]})"},
        {"a ranking under its member's name", reencode<LocalVisionTeacherRankingItem>,
         R"({"mediaFileURL":"x","media_name":"a","score":0.75})", "refused: media_file_url: missing key"},
        {"run", reencode<LocalVisionTeacherRunMetadata>,
         R"({"teacher_model_id":"t","teacher_model_version":"v1","teacher_runtime":"cpu","teacher_latency_ms":120,)"
         R"("teacher_confidence_summary":0.5,"teacher_used_as_primary":false,"teacher_fallback_reason":"slow"})"},
        {"run with no fallback", reencode<LocalVisionTeacherRunMetadata>,
         R"({"teacher_model_id":"t","teacher_model_version":"v1","teacher_runtime":"cpu","teacher_latency_ms":120,)"
         R"("teacher_confidence_summary":0.5,"teacher_used_as_primary":true})"},
    });
}

} // namespace
} // namespace oryn
