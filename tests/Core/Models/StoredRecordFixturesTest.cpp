// Records of the stores, queues and panels (collaboration, corpus snapshots,
// libraries and catalogs, colour and animation settings, the render queue), read
// from text as they were written before their writers were generated: what was
// written comes back byte for byte, what an old file left out reads back as it
// always did, and what never read still does not.

#include "AI/Studio/AudioCorpusFeatures.h"
#include "AI/Studio/PacingCorpusFeatures.h"
#include "AI/Studio/SEOCorpusFeatures.h"
#include "AI/Voice/VoiceCommandResult.h"
#include "Core/Engine/Collaboration/CollaborationModel.h"
#include "Core/Engine/Project/AppProjectSnapshot.h"
#include "Core/Engine/Project/ProjectCatalogItem.h"
#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Animation/FreezeFrameConfig.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Color/HDRSettings.h"
#include "Core/Models/Effects/MaskLayer.h"
#include "Core/Models/Export/RenderQueueJob.h"
#include "Core/Models/RecordCodecFixture.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Playlist/PlaylistItem.h"
#include "Creator/ShotBreakdownItem.h"
#include "Media/Libraries/ORYNLibrary.h"

namespace oryn {
namespace {

/// Whether a text reads at all: "read" or "refused", for rows whose refusal is
/// worded by the reader of the day.
template <class T>
std::string readsAt(const char* text)
{
    // The decoded value is dropped at once, since the row asks just whether there is one. The
    // answer is a plain word, so a row using this function has to give "refused" or "read" as its
    // fourth string: unlike a reencode row, it can't expect its own JSON back. Wording the answer
    // here, and not passing on the reader's error, lets error messages change without touching the
    // table.
    return decodeValue<T>(QByteArrayView(text)) ? "read" : "refused";
}

// FreezeFrameConfig is read and written through its own fromJson and toJson, so its rows go
// through this function and not through reencode or readsAt. It has the same shape as those, text
// in and string out, which lets it sit in the same column of the table. One function serves both
// kinds of row: a config that reads gives its JSON, and one that doesn't gives the same "refused"
// that readsAt uses.
std::string reencodeFreezeFrame(const char* text)
{
    // With exceptions turned off by the last argument, malformed text gives a discarded value and
    // not a throw. A typing slip in a fixture therefore reaches fromJson as a value that is no
    // object, and doesn't end the test through an exception.
    const auto json = Json::parse(text, nullptr, false);
    // The result may be empty, and the rows below show when. Leaving out "zoomAmount" empties it,
    // and so does a "detectedBestFrameScore" of null, while leaving that score out altogether
    // still gives a config.
    const auto config = FreezeFrameConfig::fromJson(json);
    // Test the result before using it, since a refused config has nothing to write. dump() without
    // an argument writes compact JSON with no spaces or line breaks, which is why the fixture
    // texts have none either. A whole double keeps its decimal, so a duration of two seconds must
    // be spelled 2.0 in a row and not 2.
    return config ? config->toJson().dump() : "refused";
}

// An optional field that is missing and one that is null both read as "not set", and neither is
// written: the comment with "frame":null and "editedAt":null comes back without those keys.
// Required fields are strict. A comment needs its "replies" even when the list is empty, and an
// unknown role or an unreadable date refuses the whole record, not just that field. A link's frame
// range must run forwards, so [10,20] is kept and [20,10] refuses the link. Times keep three
// digits of milliseconds, so .120Z doesn't shorten to .12Z.
TEST(StoredRecordFixtures, Collaboration)
{
    // A row holds a name, the function to run, the text to feed it and, where the answer differs
    // from that text, the answer expected. With three entries the input is its own expected
    // output, so key order, number format and spacing all count. The name is what tells rows
    // apart, so it should state the one thing the row is about. Adjacent raw strings join into one
    // text, and a break between them adds nothing to the JSON.
    expectFixtures({
        {"collaborator seen", reencode<CollaboratorIdentity>,
         R"({"id":"c","name":"N","email":"e@x","color":"#fff","role":"Editor","isOnline":true,)"
         R"("lastSeen":"2026-01-02T03:04:05.120Z"})"},
        {"collaborator never seen", reencode<CollaboratorIdentity>,
         R"({"id":"c","name":"N","email":"","color":"","role":"Viewer","isOnline":false})"},
        {"collaborator of an unknown role", readsAt<CollaboratorIdentity>,
         R"({"id":"c","name":"N","email":"","color":"","role":"Boss","isOnline":false})", "refused"},
        {"comment with replies", reencode<CollabReviewComment>,
         R"({"id":"m","authorID":"a","authorName":"A","authorColor":"#000","frame":48,"clipID":"k","text":"T",)"
         R"("resolvedAt":"2026-01-02T03:04:05.000Z","resolvedBy":"b","replies":[{"id":"r","authorID":"b",)"
         R"("authorName":"B","authorColor":"#111","text":"ok","replies":[],"createdAt":"2026-01-03T00:00:00.000Z"}],)"
         R"("attachedTimecode":"00:00:02:00","createdAt":"2026-01-02T00:00:00.000Z",)"
         R"("editedAt":"2026-01-02T01:00:00.000Z"})"},
        {"comment with nulls", reencode<CollabReviewComment>,
         R"({"id":"m","authorID":"a","authorName":"A","authorColor":"","frame":null,"text":"T","replies":[],)"
         R"("createdAt":"2026-01-02T00:00:00.000Z","editedAt":null})",
         R"({"id":"m","authorID":"a","authorName":"A","authorColor":"","text":"T","replies":[],)"
         R"("createdAt":"2026-01-02T00:00:00.000Z"})"},
        {"comment without replies", readsAt<CollabReviewComment>,
         R"({"id":"m","authorID":"a","authorName":"A","authorColor":"","text":"T","createdAt":"2026-01-02T00:00:00.000Z"})",
         "refused"},
        {"comment with a date that is not one", readsAt<CollabReviewComment>,
         R"({"id":"m","authorID":"a","authorName":"A","authorColor":"","text":"T","replies":[],"createdAt":"soon"})",
         "refused"},
        {"review link whole", reencode<ReviewLink>,
         R"({"id":"l","token":"t","projectID":"p","name":"N","expiresAt":"2026-02-01T00:00:00.000Z",)"
         R"("isPasswordProtected":true,"passwordHash":"h","allowComments":true,"allowDownload":false,)"
         R"("frameRange":[10,20],"createdAt":"2026-01-01T00:00:00.000Z","viewCount":3,"approvalStatus":"Needs Changes"})"},
        {"review link open", reencode<ReviewLink>,
         R"({"id":"l","token":"t","projectID":"p","name":"N","isPasswordProtected":false,"allowComments":false,)"
         R"("allowDownload":true,"createdAt":"2026-01-01T00:00:00.000Z","viewCount":0,"approvalStatus":"Pending Review"})"},
        {"review link with a range that runs backwards", readsAt<ReviewLink>,
         R"({"id":"l","token":"t","projectID":"p","name":"N","isPasswordProtected":false,"allowComments":false,)"
         R"("allowDownload":true,"frameRange":[20,10],"createdAt":"2026-01-01T00:00:00.000Z","viewCount":0,)"
         R"("approvalStatus":"Pending Review"})",
         "refused"},
        {"session", reencode<CollaborationSession>,
         R"({"id":"s","projectID":"p","projectName":"P","participants":[{"id":"c","name":"N","email":"","color":"",)"
         R"("role":"Owner","isOnline":true}],"comments":[],"reviewLinks":[],"version":4,)"
         R"("lastModifiedAt":"2026-01-01T00:00:00.000Z","lastModifiedBy":"c","pendingChanges":1})"},
    });
}

// The schema version, date and sample count head each snapshot, and leaving out the count refuses
// the audio one. Of the fields after the header, the audio ones may all be absent, and an absent
// map isn't written back as an empty one. The pacing median, by contrast, is required. Being
// optional doesn't make a block lenient inside: "globalTitlePatterns" may be left out, but once
// present it needs its "avgWordCount", or the whole snapshot is refused.
TEST(StoredRecordFixtures, CorpusSnapshots)
{
    // Number types show in the text and have to survive the trip. Counts such as "avgWordCount":9
    // stay whole, while a share of zero is written 0.0 and the loudness -14.0, so changing a field
    // between integer and double breaks these rows even though the value is equal.
    expectFixtures({
        {"audio whole", reencode<AudioCorpusFeatures>,
         R"({"schemaVersion":"1","analyzedAtISO":"2026-01-01","sampleVideoCount":40,"perNicheTopGenre":{"gaming":"edm"},)"
         R"("globalTopGenre":"lofi","perNicheLoudnessTargetLUFS":{"gaming":-12.5},"globalLoudnessTargetLUFS":-14.0})"},
        {"audio with the header only", reencode<AudioCorpusFeatures>,
         R"({"schemaVersion":"1","analyzedAtISO":"x","sampleVideoCount":0,"globalTopGenre":null})",
         R"({"schemaVersion":"1","analyzedAtISO":"x","sampleVideoCount":0})"},
        {"audio without a count", readsAt<AudioCorpusFeatures>, R"({"schemaVersion":"1","analyzedAtISO":"x"})",
         "refused"},
        {"titles per niche and overall", reencode<SEOCorpusFeatures>,
         R"({"schemaVersion":"2","analyzedAtISO":"x","sampleVideoCount":3,"perNicheTitlePatterns":{"tech":)"
         R"({"questionPct":0.25,"numberedPct":0.5,"emotionalPct":0.0,"avgWordCount":9,"allCapsPct":0.125}},)"
         R"("globalTitlePatterns":{"questionPct":0.1,"numberedPct":0.2,"emotionalPct":0.3,"avgWordCount":7,"allCapsPct":0.0}})"},
        {"title patterns without a count", readsAt<SEOCorpusFeatures>,
         R"({"schemaVersion":"2","analyzedAtISO":"x","sampleVideoCount":3,)"
         R"("globalTitlePatterns":{"questionPct":0.1,"numberedPct":0.2,"emotionalPct":0.3,"allCapsPct":0.0}})",
         "refused"},
        {"pacing", reencode<PacingCorpusFeatures>,
         R"({"schemaVersion":"1","analyzedAtISO":"x","sampleVideoCount":2,"globalMedianAvgDurationSeconds":3.5})"},
        {"pacing without its median", readsAt<PacingCorpusFeatures>,
         R"({"schemaVersion":"1","analyzedAtISO":"x","sampleVideoCount":2})", "refused"},
    });
}

// These records treat a bad value in three different ways. A library refuses a null or missing
// date, though its dates may be negative, as -3600.0 shows. A catalog item refuses an id that
// isn't a UUID, but takes one in lower case and writes it in upper case, so code comparing ids
// with the stored text must allow for the change. A playlist item gives up its frame range and
// keeps the rest: a start of 5 with no end loses both keys, and so does 30 to 30, because the end
// has to lie after the start.
TEST(StoredRecordFixtures, LibrariesCatalogsAndPlaylists)
{
    // Text fields that are empty are still written, as "colorSpace":"" and "notes":"" show, and an
    // empty "tags" list stays too. Fields that are not set vanish instead: an item never opened
    // has neither "lastOpenedAtISO8601" nor "thumbnailPath". Empty and absent therefore aren't
    // interchangeable, and a playlist item without its "notes" key is refused although an empty
    // one reads.
    expectFixtures({
        {"library", reencode<ORYNLibrary>,
         R"({"id":"l","name":"Main","path":"/m","storageType":"external","sizeGB":1.5,"clipCount":12,"eventCount":2,)"
         R"("isOpen":true,"isDefault":false,"lastOpenedDate":100.5,"createdDate":-3600.0})"},
        {"library never dated", readsAt<ORYNLibrary>,
         R"({"id":"l","name":"Main","path":"/m","storageType":"managed","sizeGB":0,"clipCount":0,"eventCount":0,)"
         R"("isOpen":false,"isDefault":false,"lastOpenedDate":100.5})",
         "refused"},
        {"library with a null date", readsAt<ORYNLibrary>,
         R"({"id":"l","name":"Main","path":"/m","storageType":"managed","sizeGB":0,"clipCount":0,"eventCount":0,)"
         R"("isOpen":false,"isDefault":false,"lastOpenedDate":null,"createdDate":0})",
         "refused"},
        {"catalog item whole", reencode<ProjectCatalogItem>,
         R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","name":"P","createdAtISO8601":"c","updatedAtISO8601":"u",)"
         R"("lastOpenedAtISO8601":"o","filePath":"/p.oryn","thumbnailPath":"/t.png","durationFrames":300,"frameRate":25.0,)"
         R"("width":3840,"height":2160,"colorSpace":"Rec. 709","tags":["x"],"status":{"missingMedia":true,)"
         R"("hasProxy":false,"hasRenderCache":true,"archived":false},"isFavorite":true})"},
        {"catalog item with a lower-case id, never opened", reencode<ProjectCatalogItem>,
         R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","name":"P","createdAtISO8601":"c","updatedAtISO8601":"u",)"
         R"("filePath":"/p.oryn","durationFrames":0,"frameRate":30.0,"width":1920,"height":1080,"colorSpace":"",)"
         R"("tags":[],"status":{"missingMedia":false,"hasProxy":false,"hasRenderCache":false,"archived":true},)"
         R"("isFavorite":false})",
         R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","name":"P","createdAtISO8601":"c","updatedAtISO8601":"u",)"
         R"("filePath":"/p.oryn","durationFrames":0,"frameRate":30.0,"width":1920,"height":1080,"colorSpace":"",)"
         R"("tags":[],"status":{"missingMedia":false,"hasProxy":false,"hasRenderCache":false,"archived":true},)"
         R"("isFavorite":false})"},
        {"catalog item whose id is not one", readsAt<ProjectCatalogItem>,
         R"({"id":"project-1","name":"P","createdAtISO8601":"c","updatedAtISO8601":"u","filePath":"/p.oryn",)"
         R"("durationFrames":0,"frameRate":30.0,"width":1920,"height":1080,"colorSpace":"","tags":[],)"
         R"("status":{"missingMedia":false,"hasProxy":false,"hasRenderCache":false,"archived":true},"isFavorite":false})",
         "refused"},
        {"playlist item with its frames", reencode<PlaylistItem>,
         R"({"id":"A","clipName":"c","startTC":"00:00:00:00","endTC":"00:00:01:00","duration":"1s","isEnabled":true,)"
         R"("notes":"n","startFrame":0,"endFrame":30})"},
        {"playlist item with half a range", reencode<PlaylistItem>,
         R"({"id":"A","clipName":"c","startTC":"","endTC":"","duration":"","isEnabled":false,"notes":"","startFrame":5})",
         R"({"id":"A","clipName":"c","startTC":"","endTC":"","duration":"","isEnabled":false,"notes":""})"},
        {"playlist item with a range that runs backwards", reencode<PlaylistItem>,
         R"({"id":"A","clipName":"c","startTC":"","endTC":"","duration":"","isEnabled":false,"notes":"",)"
         R"("startFrame":30,"endFrame":30})",
         R"({"id":"A","clipName":"c","startTC":"","endTC":"","duration":"","isEnabled":false,"notes":""})"},
        {"playlist item without notes", readsAt<PlaylistItem>,
         R"({"id":"A","clipName":"c","startTC":"","endTC":"","duration":"","isEnabled":false})", "refused"},
    });
}

// Choices are stored by their display text, so "Dolby Vision P8" reads while "dolbyVisionProfile8"
// refuses the settings; rewording such a label would make saved files unreadable. One incomplete
// keyframe refuses its whole curve. A mask writes the fields of every kind it can be, so a
// gradient mask still carries a shape and an empty "subjectLabel", and needs that label to read. A
// freeze frame likewise writes "zoomAmount" with the zoom off and can't be read without it.
TEST(StoredRecordFixtures, ColourAndMotion)
{
    // One piece of the first row uses the delimiter j, because its text contains "Filmic (Hable)"
    // followed by a quote. That closing bracket and quote would end an ordinary raw string in the
    // middle of the JSON. Any new fixture text with a bracket right before a quote needs a
    // delimiter of its own in the same way.
    expectFixtures({
        {"hdr", reencode<HDRSettings>,
         R"({"format":"Dolby Vision P8","maxCLL":4000,"maxFALL":400,"masteringPeakLuminance":1000,)"
         R"j("masteringMinLuminance":0.005,"toneMappingMethod":"Filmic (Hable)","sdrFallbackGamma":2.4,)j"
         R"("sdrFallbackSaturation":0.9,"showHDRClipping":true,"hdrMonitorCal":1000})"},
        {"hdr under a format's short name", readsAt<HDRSettings>,
         R"({"format":"dolbyVisionProfile8","maxCLL":4000,"maxFALL":400,"masteringPeakLuminance":1000,)"
         R"("masteringMinLuminance":0.005,"toneMappingMethod":"ACES","sdrFallbackGamma":2.4,)"
         R"("sdrFallbackSaturation":0.9,"showHDRClipping":true,"hdrMonitorCal":1000})",
         "refused"},
        {"hdr without its monitor", readsAt<HDRSettings>,
         R"({"format":"HDR10","maxCLL":4000,"maxFALL":400,"masteringPeakLuminance":1000,)"
         R"("masteringMinLuminance":0.005,"toneMappingMethod":"ACES","sdrFallbackGamma":2.4,)"
         R"("sdrFallbackSaturation":0.9,"showHDRClipping":true})",
         "refused"},
        {"curve", reencode<AnimCurve>,
         R"({"id":"c","param":"Position X","keyframes":[{"id":"k1","normalizedTime":0.0,"value":-0.5,)"
         R"("interpolation":"Ease In"},{"id":"k2","normalizedTime":1.0,"value":0.25,"interpolation":"Linear"}],)"
         R"("isEnabled":false})"},
        {"curve with a keyframe of no time", readsAt<AnimCurve>,
         R"({"id":"c","param":"Scale","keyframes":[{"id":"k1","value":1.0,"interpolation":"Linear"}],"isEnabled":true})",
         "refused"},
        {"mask", reencode<MaskLayer>,
         R"({"id":"m","type":"Gradient Mask","isInverted":true,"opacity":0.75,"feather":12.0,"isEnabled":false,)"
         R"("shape":"Ellipse","centerX":0.5,"centerY":0.25,"width":0.5,"height":0.3,"gradientDir":"Radial",)"
         R"("gradientStart":0.3,"gradientEnd":0.7,"subjectDetectionConfidence":0.0,"subjectLabel":""})"},
        {"mask without a label", readsAt<MaskLayer>,
         R"({"id":"m","type":"Shape Mask","isInverted":false,"opacity":1.0,"feather":0.0,"isEnabled":true,)"
         R"("shape":"Rectangle","centerX":0.5,"centerY":0.5,"width":0.5,"height":0.3,"gradientDir":"Vertical",)"
         R"("gradientStart":0.3,"gradientEnd":0.7,"subjectDetectionConfidence":0.0})",
         "refused"},
        {"freeze frame detected", reencodeFreezeFrame,
         R"({"source":"AI Best Frame","insertPosition":"Replace Selection","durationSeconds":1.5,"dissolveInSeconds":0.25,)"
         R"("dissolveOutSeconds":0.0,"addZoomEffect":true,"zoomAmount":1.1,"detectedBestFrameSeconds":3.5,)"
         R"("detectedBestFrameScore":0.875})"},
        {"freeze frame as chosen", reencodeFreezeFrame,
         R"({"source":"Clip End","insertPosition":"After Clip","durationSeconds":2.0,"dissolveInSeconds":0.0,)"
         R"("dissolveOutSeconds":0.0,"addZoomEffect":false,"zoomAmount":1.05})"},
        {"freeze frame with a null detection", reencodeFreezeFrame,
         R"({"source":"Clip End","insertPosition":"After Clip","durationSeconds":2.0,"dissolveInSeconds":0.0,)"
         R"("dissolveOutSeconds":0.0,"addZoomEffect":false,"zoomAmount":1.05,"detectedBestFrameScore":null})",
         "refused"},
        {"freeze frame without zoom", reencodeFreezeFrame,
         R"({"source":"Clip End","insertPosition":"After Clip","durationSeconds":2.0,"dissolveInSeconds":0.0,)"
         R"("dissolveOutSeconds":0.0,"addZoomEffect":false})",
         "refused"},
    });
}

// JSON has no way to write infinity or NaN, and the library's dump() turns both into null. A null
// is what the reader refuses in the "freeze frame with a null detection" row, so a config holding
// such a number must be cleaned before it is written or it could not be loaded again. Required
// numbers get a fallback value, optional ones are left out.
TEST(StoredRecordFixtures, FreezeFrameWritesFiniteNumbersOnly)
{
    // The fields not set below keep their defaults and appear in the expected text: "Clip End",
    // "After Clip", both dissolves at 0.0 and no zoom effect. The test therefore also pins those
    // defaults, and changing one in the struct fails here.
    FreezeFrameConfig config;
    // Duration is written whatever its value, so infinity has to be replaced and not skipped: the
    // text carries 2.0 in its place.
    config.durationSeconds = std::numeric_limits<double>::infinity();
    // NaN is neither below nor above any bound, so a plain range comparison can let it through and
    // the writer has to ask whether the number is finite. The text shows 1.05 instead, even though
    // the zoom effect is off.
    config.zoomAmount = std::numeric_limits<double>::quiet_NaN();
    // This field is optional, so a value that can't be written is treated as not set. Its key is
    // missing from the expected text, with neither null nor a made-up time in its place.
    config.detectedBestFrameSeconds = std::numeric_limits<double>::quiet_NaN();
    // A good value next to a bad one shows that the two detection fields are judged separately:
    // the score is written even though the time beside it is dropped.
    config.detectedBestFrameScore = 0.5;
    // The comparison is on text, so it also fixes the order of the keys. They follow the record
    // and not the alphabet, which means toJson has to return a JSON type that keeps insertion
    // order; one that sorts its keys would put "addZoomEffect" first and fail.
    EXPECT_EQ(config.toJson().dump(),
              R"({"source":"Clip End","insertPosition":"After Clip","durationSeconds":2.0,"dissolveInSeconds":0.0,)"
              R"("dissolveOutSeconds":0.0,"addZoomEffect":false,"zoomAmount":1.05,"detectedBestFrameScore":0.5})");
}

// A render job from before "origin" existed still reads, and is written back with an empty origin
// and with its progress of 0 as 0.0. Start and finish times and the output size may be absent and
// then stay absent. "source" and "settings" are open objects whose contents pass through
// unchanged, nested lists included, but they must be objects: [] is refused where {} reads. An
// empty id is refused too, and so is progress beyond 1, such as 1.5.
TEST(StoredRecordFixtures, QueueVoiceAndBindings)
{
    // The three refused render jobs repeat the input of the older build's job with a single change
    // each: the settings, the id or the progress. Since that job reads without an origin, the
    // refusal can come from nothing but the changed field. Keep new refusal rows this close to one
    // that reads, or they may pass for the wrong reason.
    expectFixtures({
        {"render job finished", reencode<RenderQueueJob>,
         R"({"id":"j","kind":"proxies","name":"N","origin":"batch","projectPath":"/p","timelineId":"t",)"
         R"("outputPath":"/o.mov","state":"running","progress":0.5,"attempts":2,"error":"","queuedAtMs":1000,)"
         R"("startedAtMs":2000,"finishedAtMs":3000,"outputBytes":4096,"source":{"clip":"c","range":[1,2]},)"
         R"("settings":{"preset":"x"}})"},
        {"render job queued by an older build", reencode<RenderQueueJob>,
         R"({"id":"j","kind":"export","name":"N","projectPath":"","timelineId":"t","outputPath":"","state":"queued",)"
         R"("progress":0,"attempts":0,"error":"","queuedAtMs":1000,"source":{},"settings":{}})",
         R"({"id":"j","kind":"export","name":"N","origin":"","projectPath":"","timelineId":"t","outputPath":"",)"
         R"("state":"queued","progress":0.0,"attempts":0,"error":"","queuedAtMs":1000,"source":{},"settings":{}})"},
        {"render job whose settings are not an object", readsAt<RenderQueueJob>,
         R"({"id":"j","kind":"export","name":"N","projectPath":"","timelineId":"t","outputPath":"","state":"queued",)"
         R"("progress":0,"attempts":0,"error":"","queuedAtMs":1000,"source":{},"settings":[]})",
         "refused"},
        {"render job with no id", readsAt<RenderQueueJob>,
         R"({"id":"","kind":"export","name":"N","projectPath":"","timelineId":"t","outputPath":"","state":"queued",)"
         R"("progress":0,"attempts":0,"error":"","queuedAtMs":1000,"source":{},"settings":{}})",
         "refused"},
        {"render job past done", readsAt<RenderQueueJob>,
         R"({"id":"j","kind":"export","name":"N","projectPath":"","timelineId":"t","outputPath":"","state":"queued",)"
         R"("progress":1.5,"attempts":0,"error":"","queuedAtMs":1000,"source":{},"settings":{}})",
         "refused"},
        {"voice command resolved", reencode<VoiceCommandResult>,
         R"({"recognizedText":"fix audio","resolvedAICommand":"fix audio","confidence":0.75,)"
         R"("disambiguationOptions":["fix color"]})"},
        {"voice command unresolved", reencode<VoiceCommandResult>,
         R"({"recognizedText":"hm","confidence":0.0,"disambiguationOptions":[]})"},
        {"binding", reencode<KeyboardCustomBinding>, R"({"customKey":"K","customModifiers":["cmd","shift"]})"},
        {"binding without modifiers", readsAt<KeyboardCustomBinding>, R"({"customKey":"K"})", "refused"},
        {"shot", reencode<ShotBreakdownItem>,
         R"({"id":"s","shotNumber":3,"scriptLine":"L","shotType":"Close-Up","cameraMovement":"Static",)"
         R"("bRollDescription":"","audioNote":"VO","duration":2.5,"accepted":true,"isEdited":false})"},
    });
}

// Older mixers are filled in on reading: a bus without limiter fields gets false and -0.3, a null
// "chain" becomes [], missing lanes become {} and a lane with no "visible" is shown. A default
// covers what is absent, not what is wrong, so a ceiling of "loud" refuses the whole model. A Clip
// is more forgiving with its optional fields: "locked":"yes" turns into false, the number in
// "assetId" and the word in "rating" are dropped, and "speedKeyframes":{} becomes []. It still
// can't do without its "layerIndex".
TEST(StoredRecordFixtures, MixersProjectSnapshotsAndClips)
{
    // Keys come out in the writer's order, whatever the input had: the second clip gives "speed"
    // before "titleText" and gets them back the other way round. Both clips also gain a full
    // "transform" and "audio", so a new field with a default in either has to be added to both
    // expected texts. The master bus keeps its own ceiling of -2.0 while the bus beside it falls
    // back to -0.3. The loudness target holds an en dash that must come back as the same UTF-8
    // bytes, not as an escape.
    expectFixtures({
        {"mixers whole", reencode<AudioPostModel>,
         R"({"buses":[{"id":"b","name":"Dialogue","roles":["Dialogue","Narration"],"customRoles":["VO"],"volume":0.8,)"
         R"("pan":-0.25,"muted":true,"soloed":false,"outputBusID":"m","sends":[{"id":"s","targetBusID":"r",)"
         R"("sendLevel":0.5,"preFader":true}],"chain":[],"limiterEnabled":true,"limiterCeiling":-1.0}],)"
         R"("masterBus":{"id":"master","volume":1.0,"loudnessTarget":"YouTube –13 LUFS","limiterEnabled":true,)"
         R"("limiterCeiling":-1.0,"limiterSettings":"x"},"automationLanes":{"b":[{"id":"l","parameter":"Pan",)"
         R"("keyframes":[{"id":"k","frame":12,"value":0.5,"interpolation":"ease"}],"visible":false}]}})"},
        {"mixers of an older build", reencode<AudioPostModel>,
         R"({"buses":[{"id":"b","name":"Music","roles":[],"volume":1.0,"pan":0.0,"muted":false,"soloed":false,)"
         R"("sends":[],"chain":null}],"masterBus":{"id":"master","volume":1.0,"loudnessTarget":"YouTube –13 LUFS",)"
         R"("limiterEnabled":false,"limiterCeiling":-2.0}})",
         R"({"buses":[{"id":"b","name":"Music","roles":[],"customRoles":[],"volume":1.0,"pan":0.0,"muted":false,)"
         R"("soloed":false,"sends":[],"chain":[],"limiterEnabled":false,"limiterCeiling":-0.3}],)"
         R"("masterBus":{"id":"master","volume":1.0,"loudnessTarget":"YouTube –13 LUFS","limiterEnabled":false,)"
         R"("limiterCeiling":-2.0},"automationLanes":{}})"},
        {"lanes of an older build", reencode<AudioPostModel>,
         R"({"buses":[],"masterBus":{"id":"master","volume":1.0,"loudnessTarget":"YouTube –13 LUFS",)"
         R"("limiterEnabled":false,"limiterCeiling":-2.0},"automationLanes":{"b":[{"id":"l","parameter":"Volume",)"
         R"("keyframes":[]}]}})",
         R"({"buses":[],"masterBus":{"id":"master","volume":1.0,"loudnessTarget":"YouTube –13 LUFS",)"
         R"("limiterEnabled":false,"limiterCeiling":-2.0},"automationLanes":{"b":[{"id":"l","parameter":"Volume",)"
         R"("keyframes":[],"visible":true}]}})"},
        {"a bus whose ceiling is not a number", readsAt<AudioPostModel>,
         R"({"buses":[{"id":"b","name":"Music","roles":[],"volume":1.0,"pan":0.0,"muted":false,"soloed":false,)"
         R"("sends":[],"limiterCeiling":"loud"}],"masterBus":{"id":"master","volume":1.0,)"
         R"("loudnessTarget":"YouTube –13 LUFS","limiterEnabled":false,"limiterCeiling":-2.0}})",
         "refused"},
        {"project clip whole", reencode<TimelineClipSnapshot>,
         R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","mediaFileURL":"file:///a.mov","mediaName":"a",)"
         R"("timelineStartSeconds":1.5,"sourceStart":0.0,"sourceEnd":2.0,"laneID":"v2","transitionChoice":"dissolve",)"
         R"("parentClipID":"1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","connectionOffsetSeconds":0.25})"},
        {"project clip in lower case, unconnected", reencode<TimelineClipSnapshot>,
         R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","mediaFileURL":"u","mediaName":"a","sourceStart":0,)"
         R"("sourceEnd":2,"parentClipID":null})",
         R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","mediaFileURL":"u","mediaName":"a","sourceStart":0.0,)"
         R"("sourceEnd":2.0})"},
        {"project clip whose parent is not an id", readsAt<TimelineClipSnapshot>,
         R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","mediaFileURL":"u","mediaName":"a","sourceStart":0,)"
         R"("sourceEnd":2,"parentClipID":"p"})",
         "refused"},
        {"transcript clip", reencode<TimelineTranscriptClipProjectSnapshot>,
         R"({"clipID":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","clipName":"c","generatedAtISO8601":"g","tokens":)"
         R"([{"id":"1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","clipID":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","text":"um",)"
         R"("startSeconds":0.5,"endSeconds":0.75,"confidence":0.9,"isFiller":true}]})"},
        {"project", reencode<AppProjectSnapshot>,
         R"({"mediaFileURLs":["u"],"selectedMediaFileURL":"u","timelineClips":[],)"
         R"("selectedTimelineClipID":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","timelineVersions":[{"id":)"
         R"("1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","name":"v1","createdAtISO8601":"c","timelineClips":[]}],)"
         R"("transcriptClips":[]})"},
        {"clip with only what places it", reencode<Clip>,
         R"({"id":"C1","type":"video","name":"Shot","timelineStartFrame":10,"durationFrames":50,"sourceInFrame":5,)"
         R"("sourceOutFrame":55,"layerIndex":0})",
         R"({"id":"C1","type":"video","name":"Shot","timelineStartFrame":10,"durationFrames":50,"sourceInFrame":5,)"
         R"("sourceOutFrame":55,"layerIndex":0,"selected":false,"disabled":false,"locked":false,"effects":[],"transform":{"positionX":0.0,"positionY":0.0,"scale":1.0,"rotation":0.0,"anchorX":0.5,"anchorY":0.5,)"
         R"("cropLeft":0.0,"cropRight":0.0,"cropTop":0.0,"cropBottom":0.0,"opacity":1.0,"blendMode":"normal",)"
         R"("flipHorizontal":false,"flipVertical":false,"cornerPinEnabled":false,"cornerTLX":0.0,"cornerTLY":0.0,)"
         R"("cornerTRX":0.0,"cornerTRY":0.0,"cornerBLX":0.0,"cornerBLY":0.0,"cornerBRX":0.0,"cornerBRY":0.0},)"
         R"("audio":{"volume":1.0,"pan":0.0,"fadeInFrames":0,"fadeOutFrames":0,"role":"dialogue","muted":false,)"
         R"("solo":false,"volumeKeyframes":[]},"speedKeyframes":[]})"},
        {"clip with values that do not read", reencode<Clip>,
         R"({"id":"C1","assetId":7,"type":"title","name":"T","timelineStartFrame":0,"durationFrames":5,"sourceInFrame":0,)"
         R"("sourceOutFrame":5,"layerIndex":2,"parentClipId":"P","connectionFrame":3,"locked":"yes","speed":2.0,)"
         R"("titleText":"Hi","keywords":["k"],"rating":"five","speedKeyframes":{},"storyGroupID":"g"})",
         R"({"id":"C1","type":"title","name":"T","timelineStartFrame":0,"durationFrames":5,"sourceInFrame":0,)"
         R"("sourceOutFrame":5,"layerIndex":2,"parentClipId":"P","connectionFrame":3,"selected":false,"disabled":false,)"
         R"("locked":false,"effects":[],"transform":{"positionX":0.0,"positionY":0.0,"scale":1.0,"rotation":0.0,"anchorX":0.5,"anchorY":0.5,)"
         R"("cropLeft":0.0,"cropRight":0.0,"cropTop":0.0,"cropBottom":0.0,"opacity":1.0,"blendMode":"normal",)"
         R"("flipHorizontal":false,"flipVertical":false,"cornerPinEnabled":false,"cornerTLX":0.0,"cornerTLY":0.0,)"
         R"("cornerTRX":0.0,"cornerTRY":0.0,"cornerBLX":0.0,"cornerBLY":0.0,"cornerBRX":0.0,"cornerBRY":0.0},)"
         R"("audio":{"volume":1.0,"pan":0.0,"fadeInFrames":0,"fadeOutFrames":0,"role":"dialogue","muted":false,)"
         R"("solo":false,"volumeKeyframes":[]},"titleText":"Hi","speed":2.0,"keywords":["k"],"speedKeyframes":[],)"
         R"("storyGroupID":"g"})"},
        {"clip without its layer", readsAt<Clip>,
         R"({"id":"C1","type":"video","name":"Shot","timelineStartFrame":10,"durationFrames":50,"sourceInFrame":5,)"
         R"("sourceOutFrame":55})",
         "refused"},
    });
}

} // namespace
} // namespace oryn
