// Stored and received records, read from text as it was written before their
// codecs were generated from field descriptions: each reads and writes back the
// same bytes, and each malformed field is refused with the message it had.

#include "AI/AIAnalysisResponse.h"
#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIModelRegistry.h"
#include "AI/VoiceClone/VoiceCloneConfig.h"
#include "Core/Engine/Collaboration/CollaborationModel.h"
#include "Core/Models/ClipKeyframe.h"
#include "Core/Models/ClipRetimingSettings.h"
#include "Core/Models/IngestSource.h"
#include "Core/Models/LayoutCell.h"
#include "Core/Models/MotionPathNode.h"
#include "Core/Models/NoiseReductionSettings.h"
#include "Core/Models/ScalerConfig.h"
#include "Core/Models/SpatialVideoConfig.h"
#include "Core/Models/SpeedRampPoint.h"
#include "Core/Models/SubtitleStyle.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Core/Models/TimelapseSettings.h"
#include "Core/Models/TitleAnimationSettings.h"
#include "Core/Services/AccountWireFormat.h"
#include "Core/Store/ClipMetadata/SmartBin.h"
#include "Core/Store/SyncTools/SyncClip.h"
#include "Creator/CreatorBrief.h"
#include "Creator/ProductionBrief.h"
#include "Export/Chapters/AutoChapter.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "Media/Management/ProxyRecord.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

/// The text written back from what `text` reads as, or "refused: " and the message.
template <class T>
std::string reencode(const char* text)
{
    const auto decoded = decodeValue<T>(QByteArrayView(text));
    if (!decoded)
        return "refused: " + decoded.error().message().toStdString();
    return toJson(*decoded).dump();
}

struct Fixture {
    const char* name;
    std::string (*reencode)(const char*);
    const char* text;
    /// What comes back; null: the text itself.
    const char* expected = nullptr;
};

void expectFixtures(std::initializer_list<Fixture> fixtures)
{
    for (const Fixture& f : fixtures)
        EXPECT_EQ(f.reencode(f.text), f.expected ? f.expected : f.text) << f.name;
}

TEST(RecordCodecFixtures, AnalysisRepliesComeBackByteForByte)
{
    using T = AIAnalysisResponse;
    expectFixtures({
        {"bare", reencode<T>, R"({"ok":true})"},
        {"failure", reencode<T>, R"({"ok":false,"error":"engine down"})"},
        {"every member", reencode<T>,
         R"({"ok":true,"capability":"smartCut","result":{"status":"done","analysisSource":"local",)"
         R"("edits":[{"clipId":"c1","removeWordCount":3,"removePauseSeconds":1.25,"analysisSource":"local"},{}],)"
         R"("gains":[{"clipId":"c2","measuredLufs":-14.5,"gainDb":2.0,"analysisSource":"x"}],)"
         R"("emotions":[{"clipId":"c3","excitement":0.5,"humor":0.25,"tension":0.125,"joy":1.0,)"
         R"("dominant":"joy","analysisSource":"y"}],"captions":[{"clipId":"c4","style":"bold"}],)"
         R"("transitions":[{"fromClipId":"c5","transition":"dissolve"}],)"
         R"("adjustments":[{"clipId":"c6","deltaExposure":-0.5,"deltaTemperature":200.0}],)"
         R"("chapters":[{"id":"ch1","title":"Intro"}],"recomposedSegments":[{"clipId":"c7","destinationIndex":2}],)"
         R"("flagged":[{"clipId":"c8","reasons":["blur","dark"],"analysisSource":"z"}],)"
         R"("tracks":[{"clipId":"c9","subjects":[],"analysisSource":"w"}],"rankedHooks":[{"clipId":"c10","hookScore":0.75}]},)"
         R"("coverage":{"implementedCount":3,"totalCapabilities":9},"engineVersion":"2.1","analysisSource":"local",)"
         R"("error":"partial"})"},
        {"nulls and unknown members drop out", reencode<T>,
         R"({"ok":true,"x":1,"result":{"gains":[{"clipId":null,"measuredLufs":-14}],"edits":null},"error":null})",
         R"({"ok":true,"result":{"gains":[{"measuredLufs":-14.0}]}})"},
        {"empty lists stay", reencode<T>, R"({"ok":true,"result":{"edits":[],"rankedHooks":[]}})"},
        {"ok missing", reencode<T>, R"({"capability":"x"})", "refused: ok: missing key"},
        {"ok null", reencode<T>, R"({"ok":null})", "refused: ok: null where a value is required"},
        {"ok as text", reencode<T>, R"({"ok":"true"})", "refused: ok: expected boolean, found string"},
        {"not an object", reencode<T>, "[true]", "refused: expected object, found array"},
        {"coverage missing total", reencode<T>, R"({"ok":true,"coverage":{"implementedCount":3}})",
         "refused: coverage.totalCapabilities: missing key"},
        {"gains as object", reencode<T>, R"({"ok":true,"result":{"gains":{"clipId":"a"}}})",
         "refused: result.gains: expected array, found object"},
        {"element not an object", reencode<T>, R"({"ok":true,"result":{"edits":[{},1]}})",
         "refused: result.edits[1]: expected object, found number"},
        {"reasons not strings", reencode<T>, R"({"ok":true,"result":{"flagged":[{"reasons":["a",1]}]}})",
         "refused: result.flagged[0].reasons[1]: expected string, found number"},
        {"word count fractional", reencode<T>, R"({"ok":true,"result":{"edits":[{"removeWordCount":1.5}]}})",
         "refused: result.edits[0].removeWordCount: expected an integer, found 1.5"},
    });
}

// Settings, presets and small stored records, one table: every field present
// comes back as written; a field of the wrong type and a required one missing
// are refused by name.
TEST(RecordCodecFixtures, SmallStoredRecordsComeBackByteForByte)
{
    expectFixtures({
        {"RemoteAuthSession whole", reencode<RemoteAuthSession>,
         R"j({"userId":"v-userId","email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j"},
        {"RemoteAuthSession bad userId", reencode<RemoteAuthSession>,
         R"j({"userId":5,"email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j",
         "refused: userId: expected string, found number"},
        {"RemoteAuthSession without userId", reencode<RemoteAuthSession>,
         R"j({"email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j",
         "refused: userId: missing key"},
        {"RemoteRefreshResponse whole", reencode<RemoteRefreshResponse>,
         R"j({"ok":true,"accessToken":"v-accessToken","refreshToken":"v-refreshToken","expiresInSeconds":7,"error":"v-error"})j"},
        {"RemoteRefreshResponse bad ok", reencode<RemoteRefreshResponse>,
         R"j({"ok":"x","accessToken":"v-accessToken","refreshToken":"v-refreshToken","expiresInSeconds":7,"error":"v-error"})j",
         "refused: ok: expected boolean, found string"},
        {"RemoteRefreshResponse without ok", reencode<RemoteRefreshResponse>,
         R"j({"accessToken":"v-accessToken","refreshToken":"v-refreshToken","expiresInSeconds":7,"error":"v-error"})j",
         "refused: ok: missing key"},
        {"ProxyRecord whole", reencode<ProxyRecord>,
         R"j({"id":"v-id","originalPath":"v-originalPath","proxyPath":"v-proxyPath","optimizedPath":"v-optimizedPath","proxyStatus":"missing","proxyProgress":0.5})j"},
        {"ProxyRecord bad id", reencode<ProxyRecord>,
         R"j({"id":5,"originalPath":"v-originalPath","proxyPath":"v-proxyPath","optimizedPath":"v-optimizedPath","proxyStatus":"missing","proxyProgress":0.5})j",
         "refused: id: expected string, found number"},
        {"ProxyRecord without id", reencode<ProxyRecord>,
         R"j({"originalPath":"v-originalPath","proxyPath":"v-proxyPath","optimizedPath":"v-optimizedPath","proxyStatus":"missing","proxyProgress":0.5})j",
         "refused: id: missing key"},
        {"ClipKeyframe whole", reencode<ClipKeyframe>,
         R"j({"id":"v-id","parameter":"v-parameter","frame":7,"value":0.5,"interpolation":"Bezier"})j"},
        {"ClipKeyframe bad id", reencode<ClipKeyframe>,
         R"j({"id":5,"parameter":"v-parameter","frame":7,"value":0.5,"interpolation":"Bezier"})j",
         "refused: id: expected string, found number"},
        {"ClipKeyframe without id", reencode<ClipKeyframe>,
         R"j({"parameter":"v-parameter","frame":7,"value":0.5,"interpolation":"Bezier"})j", "refused: id: missing key"},
        {"AIModelDescriptor whole", reencode<AIModelDescriptor>,
         R"j({"id":"v-id","displayName":"v-displayName","version":"v-version","provider":"legacyClaudeParserFallback","capability":"exportReadiness","enabled":true,"fallbackModelID":"v-fallbackModelID"})j"},
        {"AIModelDescriptor bad id", reencode<AIModelDescriptor>,
         R"j({"id":5,"displayName":"v-displayName","version":"v-version","provider":"legacyClaudeParserFallback","capability":"exportReadiness","enabled":true,"fallbackModelID":"v-fallbackModelID"})j",
         "refused: id: expected string, found number"},
        {"AIModelDescriptor without id", reencode<AIModelDescriptor>,
         R"j({"displayName":"v-displayName","version":"v-version","provider":"legacyClaudeParserFallback","capability":"exportReadiness","enabled":true,"fallbackModelID":"v-fallbackModelID"})j",
         "refused: id: missing key"},
        {"SyncClip whole", reencode<SyncClip>,
         R"j({"id":"v-id","name":"v-name","type":"multicam","duration":"v-duration","offsetSec":0.5,"isEnabled":true,"isMasterAudio":true})j"},
        {"SyncClip bad id", reencode<SyncClip>,
         R"j({"id":5,"name":"v-name","type":"multicam","duration":"v-duration","offsetSec":0.5,"isEnabled":true,"isMasterAudio":true})j",
         "refused: id: expected string, found number"},
        {"SyncClip without id", reencode<SyncClip>,
         R"j({"name":"v-name","type":"multicam","duration":"v-duration","offsetSec":0.5,"isEnabled":true,"isMasterAudio":true})j",
         "refused: id: missing key"},
        {"SpatialVideoConfig whole", reencode<SpatialVideoConfig>,
         R"j({"format":"Anaglyphic (Red-Cyan)","source":"VR180 / Equirect","baselineIPD":0.5,"convergencePoint":0.5,"depthStrength":0.5,"parallaxLimit":0.5,"colorMatch":true,"geometricCorrection":true,"cropOverscan":true,"maxVideoBitrateMbps":7})j"},
        {"SpatialVideoConfig bad format", reencode<SpatialVideoConfig>,
         R"j({"format":"no-such-value","source":"VR180 / Equirect","baselineIPD":0.5,"convergencePoint":0.5,"depthStrength":0.5,"parallaxLimit":0.5,"colorMatch":true,"geometricCorrection":true,"cropOverscan":true,"maxVideoBitrateMbps":7})j",
         "refused: format: unknown value \"no-such-value\""},
        {"SpatialVideoConfig without format", reencode<SpatialVideoConfig>,
         R"j({"source":"VR180 / Equirect","baselineIPD":0.5,"convergencePoint":0.5,"depthStrength":0.5,"parallaxLimit":0.5,"colorMatch":true,"geometricCorrection":true,"cropOverscan":true,"maxVideoBitrateMbps":7})j",
         "refused: format: missing key"},
        {"SmartBin whole", reencode<SmartBin>,
         R"j({"id":"v-id","name":"v-name","query":"v-query","matchedClipNames":["a","b"]})j"},
        {"SmartBin bad id", reencode<SmartBin>,
         R"j({"id":5,"name":"v-name","query":"v-query","matchedClipNames":["a","b"]})j",
         "refused: id: expected string, found number"},
        {"SmartBin without id", reencode<SmartBin>,
         R"j({"name":"v-name","query":"v-query","matchedClipNames":["a","b"]})j", "refused: id: missing key"},
        {"ProductionBrief::ScheduleDay whole", reencode<ProductionBrief::ScheduleDay>,
         R"j({"date":"v-date","location":"v-location","shots":["a","b"],"crew":["a","b"]})j"},
        {"ProductionBrief::ScheduleDay bad date", reencode<ProductionBrief::ScheduleDay>,
         R"j({"date":5,"location":"v-location","shots":["a","b"],"crew":["a","b"]})j",
         "refused: date: expected string, found number"},
        {"ProductionBrief::ScheduleDay without date", reencode<ProductionBrief::ScheduleDay>,
         R"j({"location":"v-location","shots":["a","b"],"crew":["a","b"]})j", "refused: date: missing key"},
        {"ProductionBrief::TechnicalSpecs whole", reencode<ProductionBrief::TechnicalSpecs>,
         R"j({"camera":"v-camera","resolution":"v-resolution","frameRate":"v-frameRate","audio":"v-audio","lighting":"v-lighting"})j"},
        {"ProductionBrief::TechnicalSpecs bad camera", reencode<ProductionBrief::TechnicalSpecs>,
         R"j({"camera":5,"resolution":"v-resolution","frameRate":"v-frameRate","audio":"v-audio","lighting":"v-lighting"})j",
         "refused: camera: expected string, found number"},
        {"ProductionBrief::TechnicalSpecs without camera", reencode<ProductionBrief::TechnicalSpecs>,
         R"j({"resolution":"v-resolution","frameRate":"v-frameRate","audio":"v-audio","lighting":"v-lighting"})j",
         "refused: camera: missing key"},
        {"AIQualityScore whole", reencode<AIQualityScore>,
         R"j({"overall":0.5,"pacing":0.5,"continuity":0.5,"captionReadiness":0.5,"audioReadiness":0.5,"colorReadiness":0.5,"blockers":["a","b"]})j"},
        {"AIQualityScore bad overall", reencode<AIQualityScore>,
         R"j({"overall":"x","pacing":0.5,"continuity":0.5,"captionReadiness":0.5,"audioReadiness":0.5,"colorReadiness":0.5,"blockers":["a","b"]})j",
         "refused: overall: expected number, found string"},
        {"AIQualityScore without overall", reencode<AIQualityScore>,
         R"j({"pacing":0.5,"continuity":0.5,"captionReadiness":0.5,"audioReadiness":0.5,"colorReadiness":0.5,"blockers":["a","b"]})j",
         "refused: overall: missing key"},
        {"CollabUser whole", reencode<CollabUser>,
         R"j({"id":"v-id","displayName":"v-displayName","colorHex":"v-colorHex","avatarInitial":"v-avatarInitial"})j"},
        {"CollabUser bad id", reencode<CollabUser>,
         R"j({"id":5,"displayName":"v-displayName","colorHex":"v-colorHex","avatarInitial":"v-avatarInitial"})j",
         "refused: id: expected string, found number"},
        {"CollabUser without id", reencode<CollabUser>,
         R"j({"displayName":"v-displayName","colorHex":"v-colorHex","avatarInitial":"v-avatarInitial"})j",
         "refused: id: missing key"},
        {"CollabCursor whole", reencode<CollabCursor>,
         R"j({"id":"v-id","displayName":"v-displayName","colorHex":"v-colorHex","playheadFrame":7,"selectedClipIDs":["a","b"],"lastUpdatedISO8601":"v-lastUpdatedISO8601"})j"},
        {"CollabCursor bad id", reencode<CollabCursor>,
         R"j({"id":5,"displayName":"v-displayName","colorHex":"v-colorHex","playheadFrame":7,"selectedClipIDs":["a","b"],"lastUpdatedISO8601":"v-lastUpdatedISO8601"})j",
         "refused: id: expected string, found number"},
        {"CollabCursor without id", reencode<CollabCursor>,
         R"j({"displayName":"v-displayName","colorHex":"v-colorHex","playheadFrame":7,"selectedClipIDs":["a","b"],"lastUpdatedISO8601":"v-lastUpdatedISO8601"})j",
         "refused: id: missing key"},
        {"AutoChapter whole", reencode<AutoChapter>,
         R"j({"id":"v-id","title":"v-title","timecodeSeconds":0.5,"description":"v-description","isEnabled":true})j"},
        {"AutoChapter bad id", reencode<AutoChapter>,
         R"j({"id":5,"title":"v-title","timecodeSeconds":0.5,"description":"v-description","isEnabled":true})j",
         "refused: id: expected string, found number"},
        {"AutoChapter without id", reencode<AutoChapter>,
         R"j({"title":"v-title","timecodeSeconds":0.5,"description":"v-description","isEnabled":true})j",
         "refused: id: missing key"},
        {"AutoSubtitleStyle whole", reencode<AutoSubtitleStyle>,
         R"j({"fontName":"v-fontName","fontSize":0.5,"textColor":"v-textColor","backgroundOpacity":0.5,"position":"v-position","isBold":true,"isItalic":true,"maxCharsPerLine":7,"maxLines":7})j"},
        {"AutoSubtitleStyle bad fontName", reencode<AutoSubtitleStyle>,
         R"j({"fontName":5,"fontSize":0.5,"textColor":"v-textColor","backgroundOpacity":0.5,"position":"v-position","isBold":true,"isItalic":true,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontName: expected string, found number"},
        {"AutoSubtitleStyle without fontName", reencode<AutoSubtitleStyle>,
         R"j({"fontSize":0.5,"textColor":"v-textColor","backgroundOpacity":0.5,"position":"v-position","isBold":true,"isItalic":true,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontName: missing key"},
        {"CaptionSegment whole", reencode<CaptionSegment>,
         R"j({"id":"v-id","text":"v-text","startFrame":7,"endFrame":7,"isEditing":true,"confidence":0.5,"frameRate":7})j"},
        {"CaptionSegment bad id", reencode<CaptionSegment>,
         R"j({"id":5,"text":"v-text","startFrame":7,"endFrame":7,"isEditing":true,"confidence":0.5,"frameRate":7})j",
         "refused: id: expected string, found number"},
        {"CaptionSegment without id", reencode<CaptionSegment>,
         R"j({"text":"v-text","startFrame":7,"endFrame":7,"isEditing":true,"confidence":0.5,"frameRate":7})j",
         "refused: id: missing key"},
        {"VoiceCloneConfig whole", reencode<VoiceCloneConfig>,
         R"j({"speakerName":"v-speakerName","pitchAdjust":0.5,"rateAdjust":0.5,"energyAdjust":0.5,"useNaturalPauses":true,"addBreathSounds":true,"outputLanguage":"v-outputLanguage"})j"},
        {"VoiceCloneConfig bad speakerName", reencode<VoiceCloneConfig>,
         R"j({"speakerName":5,"pitchAdjust":0.5,"rateAdjust":0.5,"energyAdjust":0.5,"useNaturalPauses":true,"addBreathSounds":true,"outputLanguage":"v-outputLanguage"})j",
         "refused: speakerName: expected string, found number"},
        {"VoiceCloneConfig without speakerName", reencode<VoiceCloneConfig>,
         R"j({"pitchAdjust":0.5,"rateAdjust":0.5,"energyAdjust":0.5,"useNaturalPauses":true,"addBreathSounds":true,"outputLanguage":"v-outputLanguage"})j",
         "refused: speakerName: missing key"},
        {"MotionPathNode whole", reencode<MotionPathNode>,
         R"j({"id":"v-id","normalizedX":0.5,"normalizedY":0.5,"normalizedTime":0.5,"easeIn":true,"easeOut":true,"speed":0.5})j"},
        {"MotionPathNode bad id", reencode<MotionPathNode>,
         R"j({"id":5,"normalizedX":0.5,"normalizedY":0.5,"normalizedTime":0.5,"easeIn":true,"easeOut":true,"speed":0.5})j",
         "refused: id: expected string, found number"},
        {"MotionPathNode without id", reencode<MotionPathNode>,
         R"j({"normalizedX":0.5,"normalizedY":0.5,"normalizedTime":0.5,"easeIn":true,"easeOut":true,"speed":0.5})j",
         "refused: id: missing key"},
        {"NoiseReductionSettings whole", reencode<NoiseReductionSettings>,
         R"j({"enabled":true,"mode":"v-mode","threshold":0.5,"reduction":0.5,"sensitivity":0.5,"lowBandEnabled":true,"midBandEnabled":true,"highBandEnabled":true,"lowCutoff":0.5,"highCutoff":0.5,"bypassed":true})j"},
        {"NoiseReductionSettings bad enabled", reencode<NoiseReductionSettings>,
         R"j({"enabled":"x","mode":"v-mode","threshold":0.5,"reduction":0.5,"sensitivity":0.5,"lowBandEnabled":true,"midBandEnabled":true,"highBandEnabled":true,"lowCutoff":0.5,"highCutoff":0.5,"bypassed":true})j",
         "refused: enabled: expected boolean, found string"},
        {"NoiseReductionSettings without enabled", reencode<NoiseReductionSettings>, R"j({"mode":"v-mode","threshold":0.5,"reduction":0.5,"sensitivity":0.5,"lowBandEnabled":true,"midBandEnabled":true,"highBandEnabled":true,"lowCutoff":0.5,"highCutoff":0.5,"bypassed":true})j",
         "refused: enabled: missing key"},
        {"TimelapseSettings whole", reencode<TimelapseSettings>,
         R"j({"speedMultiplier":0.5,"deflickerEnabled":true,"deflickerStrength":0.5,"motionBlurEnabled":true,"motionBlurAmount":0.5,"stabilizationEnabled":true,"outputFPS":0.5,"preserveAudio":true,"rampInSeconds":0.5,"rampOutSeconds":0.5,"mode":"Freeze + Speed"})j"},
        {"TimelapseSettings bad speedMultiplier", reencode<TimelapseSettings>,
         R"j({"speedMultiplier":"x","deflickerEnabled":true,"deflickerStrength":0.5,"motionBlurEnabled":true,"motionBlurAmount":0.5,"stabilizationEnabled":true,"outputFPS":0.5,"preserveAudio":true,"rampInSeconds":0.5,"rampOutSeconds":0.5,"mode":"Freeze + Speed"})j",
         "refused: speedMultiplier: expected number, found string"},
        {"TimelapseSettings without speedMultiplier", reencode<TimelapseSettings>,
         R"j({"deflickerEnabled":true,"deflickerStrength":0.5,"motionBlurEnabled":true,"motionBlurAmount":0.5,"stabilizationEnabled":true,"outputFPS":0.5,"preserveAudio":true,"rampInSeconds":0.5,"rampOutSeconds":0.5,"mode":"Freeze + Speed"})j",
         "refused: speedMultiplier: missing key"},
        {"LayoutCell whole", reencode<LayoutCell>,
         R"j({"id":"v-id","x":0.5,"y":0.5,"w":0.5,"h":0.5,"assignedClipName":"v-assignedClipName","borderWidth":0.5,"cornerRadius":0.5})j"},
        {"LayoutCell bad id", reencode<LayoutCell>,
         R"j({"id":5,"x":0.5,"y":0.5,"w":0.5,"h":0.5,"assignedClipName":"v-assignedClipName","borderWidth":0.5,"cornerRadius":0.5})j",
         "refused: id: expected string, found number"},
        {"LayoutCell without id", reencode<LayoutCell>,
         R"j({"x":0.5,"y":0.5,"w":0.5,"h":0.5,"assignedClipName":"v-assignedClipName","borderWidth":0.5,"cornerRadius":0.5})j",
         "refused: id: missing key"},
        {"SubtitleStyle whole", reencode<SubtitleStyle>,
         R"j({"fontFamily":"v-fontFamily","fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7})j"},
        {"SubtitleStyle bad fontFamily", reencode<SubtitleStyle>,
         R"j({"fontFamily":5,"fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontFamily: expected string, found number"},
        {"SubtitleStyle without fontFamily", reencode<SubtitleStyle>,
         R"j({"fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontFamily: missing key"},
        {"ClipRetimingSettings whole", reencode<ClipRetimingSettings>,
         R"j({"speed":0.5,"reversed":true,"quality":"Nearest Frame","freezeAtEnd":true,"freezeDurationFrames":7,"preservePitch":true,"rampInFrames":7,"rampOutFrames":7})j"},
        {"ClipRetimingSettings bad speed", reencode<ClipRetimingSettings>,
         R"j({"speed":"x","reversed":true,"quality":"Nearest Frame","freezeAtEnd":true,"freezeDurationFrames":7,"preservePitch":true,"rampInFrames":7,"rampOutFrames":7})j",
         "refused: speed: expected number, found string"},
        {"ClipRetimingSettings without speed", reencode<ClipRetimingSettings>,
         R"j({"reversed":true,"quality":"Nearest Frame","freezeAtEnd":true,"freezeDurationFrames":7,"preservePitch":true,"rampInFrames":7,"rampOutFrames":7})j",
         "refused: speed: missing key"},
        {"IngestSource whole", reencode<IngestSource>,
         R"j({"id":"v-id","path":"v-path","deviceName":"v-deviceName","mediaType":"Folder","clipCount":7,"totalSizeGB":0.5,"status":"Error","progress":0.5})j"},
        {"IngestSource bad id", reencode<IngestSource>,
         R"j({"id":5,"path":"v-path","deviceName":"v-deviceName","mediaType":"Folder","clipCount":7,"totalSizeGB":0.5,"status":"Error","progress":0.5})j",
         "refused: id: expected string, found number"},
        {"IngestSource without id", reencode<IngestSource>,
         R"j({"path":"v-path","deviceName":"v-deviceName","mediaType":"Folder","clipCount":7,"totalSizeGB":0.5,"status":"Error","progress":0.5})j",
         "refused: id: missing key"},
        {"ScalerConfig whole", reencode<ScalerConfig>,
         R"j({"conformMode":"AI Subject Reframe","scale":0.5,"posX":0.5,"posY":0.5,"rotation":0.5,"paddingStyle":"Mirrored Edges","paddingColor":"v-paddingColor","maintainAspect":true,"targetWidth":7,"targetHeight":7,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5})j"},
        {"ScalerConfig bad conformMode", reencode<ScalerConfig>,
         R"j({"conformMode":"no-such-value","scale":0.5,"posX":0.5,"posY":0.5,"rotation":0.5,"paddingStyle":"Mirrored Edges","paddingColor":"v-paddingColor","maintainAspect":true,"targetWidth":7,"targetHeight":7,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5})j",
         "refused: conformMode: unknown value \"no-such-value\""},
        {"ScalerConfig without conformMode", reencode<ScalerConfig>,
         R"j({"scale":0.5,"posX":0.5,"posY":0.5,"rotation":0.5,"paddingStyle":"Mirrored Edges","paddingColor":"v-paddingColor","maintainAspect":true,"targetWidth":7,"targetHeight":7,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5})j",
         "refused: conformMode: missing key"},
        {"SpeedRampPoint whole", reencode<SpeedRampPoint>,
         R"j({"id":"v-id","normalizedTime":0.5,"speedFactor":0.5,"easeIn":true,"easeOut":true})j"},
        {"SpeedRampPoint bad id", reencode<SpeedRampPoint>,
         R"j({"id":5,"normalizedTime":0.5,"speedFactor":0.5,"easeIn":true,"easeOut":true})j",
         "refused: id: expected string, found number"},
        {"SpeedRampPoint without id", reencode<SpeedRampPoint>,
         R"j({"normalizedTime":0.5,"speedFactor":0.5,"easeIn":true,"easeOut":true})j", "refused: id: missing key"},
        {"TitleAnimationSettings whole", reencode<TitleAnimationSettings>,
         R"j({"presetID":"v-presetID","duration":0.5,"easing":"v-easing","stagger":0.5,"direction":"v-direction","strength":0.5,"trigger":"Loop"})j"},
        {"TitleAnimationSettings bad presetID", reencode<TitleAnimationSettings>,
         R"j({"presetID":5,"duration":0.5,"easing":"v-easing","stagger":0.5,"direction":"v-direction","strength":0.5,"trigger":"Loop"})j",
         "refused: presetID: expected string, found number"},
        {"TitleAnimationSettings without presetID", reencode<TitleAnimationSettings>,
         R"j({"duration":0.5,"easing":"v-easing","stagger":0.5,"direction":"v-direction","strength":0.5,"trigger":"Loop"})j",
         "refused: presetID: missing key"},
        {"TimecodeOverlayConfig whole", reencode<TimecodeOverlayConfig>,
         R"j({"primaryMode":"Custom Text","secondaryMode":"Custom Text","showSecondary":true,"position":"Center","fontSize":0.5,"textColor":"v-textColor","hasBackground":true,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"hasOutline":true,"outlineWidth":0.5,"customText":"v-customText","frameRateOverride":0.5,"dropFrame":true})j"},
        {"TimecodeOverlayConfig bad primaryMode", reencode<TimecodeOverlayConfig>,
         R"j({"primaryMode":"no-such-value","secondaryMode":"Custom Text","showSecondary":true,"position":"Center","fontSize":0.5,"textColor":"v-textColor","hasBackground":true,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"hasOutline":true,"outlineWidth":0.5,"customText":"v-customText","frameRateOverride":0.5,"dropFrame":true})j",
         "refused: primaryMode: unknown value \"no-such-value\""},
        {"TimecodeOverlayConfig without primaryMode", reencode<TimecodeOverlayConfig>,
         R"j({"secondaryMode":"Custom Text","showSecondary":true,"position":"Center","fontSize":0.5,"textColor":"v-textColor","hasBackground":true,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"hasOutline":true,"outlineWidth":0.5,"customText":"v-customText","frameRateOverride":0.5,"dropFrame":true})j",
         "refused: primaryMode: missing key"},
        {"CreatorBrief whole", reencode<CreatorBrief>,
         R"j({"videoGoal":"review","targetAudience":"v-targetAudience","platform":"facebookFeed","tone":"raw","durationSeconds":0.5,"contentType":"comedy","keyMessage":"v-keyMessage","cta":"v-cta","visualStyle":"highEnergy","editingStyle":"montageStyle","brandPackID":"v-brandPackID","language":"hinglish","rawIdea":"v-rawIdea"})j"},
        {"CreatorBrief bad videoGoal", reencode<CreatorBrief>,
         R"j({"videoGoal":"no-such-value","targetAudience":"v-targetAudience","platform":"facebookFeed","tone":"raw","durationSeconds":0.5,"contentType":"comedy","keyMessage":"v-keyMessage","cta":"v-cta","visualStyle":"highEnergy","editingStyle":"montageStyle","brandPackID":"v-brandPackID","language":"hinglish","rawIdea":"v-rawIdea"})j",
         "refused: videoGoal: unknown value \"no-such-value\""},
        {"CreatorBrief without videoGoal", reencode<CreatorBrief>,
         R"j({"targetAudience":"v-targetAudience","platform":"facebookFeed","tone":"raw","durationSeconds":0.5,"contentType":"comedy","keyMessage":"v-keyMessage","cta":"v-cta","visualStyle":"highEnergy","editingStyle":"montageStyle","brandPackID":"v-brandPackID","language":"hinglish","rawIdea":"v-rawIdea"})j",
         "refused: videoGoal: missing key"},
    });
}

} // namespace
} // namespace oryn
