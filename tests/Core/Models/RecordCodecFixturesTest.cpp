// Stored and received records, read from text as it was written before their
// codecs were generated from field descriptions: each reads and writes back the
// same bytes, and each malformed field is refused with the message it had.

#include "AI/AIAnalysisResponse.h"
#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIModelRegistry.h"
#include "AI/VoiceClone/VoiceCloneConfig.h"
#include "Core/Engine/Collaboration/CollaborationModel.h"
#include "Core/Learning/LearningModule.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/AI/AIEditOperation.h"
#include "Core/Models/AI/PerceptionRecords.h"
#include "Core/Models/Animation/ClipKeyframe.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Animation/SpeedRampSegment.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Models/Captions/BurnStyle.h"
#include "Core/Models/Captions/SubtitlePreset.h"
#include "Core/Models/Captions/SubtitleStyle.h"
#include "Core/Models/Captions/SubtitleStyleConfig.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/CodableColor.h"
#include "Core/Models/Export/LegacyAutoChapter.h"
#include "Core/Models/Media/IngestSource.h"
#include "Core/Models/RecordCodecFixture.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/ClipConstraints.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/MulticamSwitchMarker.h"
#include "Core/Models/Timeline/ObjectTrackerData.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"
#include "Core/Models/Timeline/Transform.h"
#include "Core/Models/Timeline/VolumeKeyframe.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Models/Titles/TitleAnimationConfig.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Core/Models/Video/ScalerConfig.h"
#include "Core/Models/Video/SpatialVideoConfig.h"
#include "Core/Models/Video/TimelapseSettings.h"
#include "Core/Models/Workspace/LayoutCell.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Services/AccountWireFormat.h"
#include "Core/Store/ClipMetadata/SmartBin.h"
#include "Core/Store/SyncTools/SyncClip.h"
#include "Creator/CreatorBrief.h"
#include "Creator/ProductionBrief.h"
#include "Creator/UserStyleProfiler.h"
#include "Export/Chapters/AutoChapter.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "Media/Management/ProxyRecord.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

// Each row is decoded into the reply type and dumped again, and the outcome is compared as one
// string. A row with three entries must return its own text, which fixes the key names, their
// order, the compact spacing and the spelling of numbers. A row with a fourth entry expects either
// a different text or "refused: " followed by the message. The comparison does not stop at a
// mismatch, so one run reports each row that fails by its name.
TEST(RecordCodecFixtures, AnalysisRepliesComeBackByteForByte)
{
    using T = AIAnalysisResponse;
    // The row with nulls shows the reading rules together: "x" is unknown and vanishes, a null
    // clipId, edits or error counts as absent, and -14 is read into a double and so comes back as
    // -14.0. An empty list is a value of its own and stays as []. Refusals name the place by a
    // path with indexes from zero: in [{},1] the fault is result.edits[1]. One bad element,
    // however deep, refuses the whole reply. A count must be whole, so 1.5 is refused for
    // removeWordCount.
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
    // The records come in threes: the whole text, the first member with a bad value, and the same
    // text without that member. Text members get 5 and numbers or flags get "x", while an enum
    // gets "no-such-value", which has the right type but is refused with the value quoted. The raw
    // strings need the j delimiter: the format "Anaglyphic (Red-Cyan)" contains a closing
    // parenthesis followed by a quote, which would end a plain raw string in the middle of the
    // row.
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

// Markers, keyframes, colours and account records: the second table.
TEST(RecordCodecFixtures, MoreStoredRecordsComeBackByteForByte)
{
    // Placeholder values follow the member's kind: 0.5 for a double, 7 for an integer, true for a
    // flag. Keep to that in new rows, since a 7 given to a double would come back as 7.0 and fail
    // the comparison. Two rows differ from the usual pattern: MacAccountSession leaves out
    // syncState, not its first member, and ObjectTrackerData gets 1.5 as its bad count, so the
    // message speaks of an integer. Records holding a list get {} as the bad value and are told
    // that an array was expected.
    expectFixtures({
        {"AIModelRegistry whole", reencode<AIModelRegistry>,
         R"j({"models":[{"id":"v-id","displayName":"v-displayName","version":"v-version","provider":"legacyClaudeParserFallback","capability":"exportReadiness","enabled":true,"fallbackModelID":"v-fallbackModelID"}]})j"},
        {"AIModelRegistry bad models", reencode<AIModelRegistry>, R"j({"models":{}})j",
         "refused: models: expected array, found object"},
        {"AIModelRegistry without models", reencode<AIModelRegistry>, R"j({})j", "refused: models: missing key"},
        {"LearningModule::SeedEvent whole", reencode<LearningModule::SeedEvent>,
         R"j({"kind":"v-kind","summary":"v-summary","thresholdAdjustments":{"k":0.5}})j"},
        {"LearningModule::SeedEvent bad kind", reencode<LearningModule::SeedEvent>,
         R"j({"kind":5,"summary":"v-summary","thresholdAdjustments":{"k":0.5}})j",
         "refused: kind: expected string, found number"},
        {"LearningModule::SeedEvent without kind", reencode<LearningModule::SeedEvent>,
         R"j({"summary":"v-summary","thresholdAdjustments":{"k":0.5}})j", "refused: kind: missing key"},
        {"LearningThresholds whole", reencode<LearningThresholds>,
         R"j({"audioDenoiseFloorDB":0.5,"loudnessTargetDB":0.5,"silenceDBThreshold":0.5,"speechDuckLevelDB":0.5,"pacingTargetMultiplier":0.5,"cutsPerMinute":0.5,"minClipLengthSecs":0.5,"hookDurationSecs":0.5,"exposureBoostMax":0.5,"saturationBoostMax":0.5,"skinToneDampening":0.5,"contrastUnderMotion":0.5,"colorWarmthBias":0.5,"brollCoverageRatio":0.5,"titleCardFrequency":0.5,"musicPresenceTarget":0.5,"highlightMinConfidence":0.5,"preferredTransition":"v-preferredTransition","captionStyle":"v-captionStyle"})j"},
        {"LearningThresholds bad audioDenoiseFloorDB", reencode<LearningThresholds>,
         R"j({"audioDenoiseFloorDB":"x","loudnessTargetDB":0.5,"silenceDBThreshold":0.5,"speechDuckLevelDB":0.5,"pacingTargetMultiplier":0.5,"cutsPerMinute":0.5,"minClipLengthSecs":0.5,"hookDurationSecs":0.5,"exposureBoostMax":0.5,"saturationBoostMax":0.5,"skinToneDampening":0.5,"contrastUnderMotion":0.5,"colorWarmthBias":0.5,"brollCoverageRatio":0.5,"titleCardFrequency":0.5,"musicPresenceTarget":0.5,"highlightMinConfidence":0.5,"preferredTransition":"v-preferredTransition","captionStyle":"v-captionStyle"})j",
         "refused: audioDenoiseFloorDB: expected number, found string"},
        {"LearningThresholds without audioDenoiseFloorDB", reencode<LearningThresholds>,
         R"j({"loudnessTargetDB":0.5,"silenceDBThreshold":0.5,"speechDuckLevelDB":0.5,"pacingTargetMultiplier":0.5,"cutsPerMinute":0.5,"minClipLengthSecs":0.5,"hookDurationSecs":0.5,"exposureBoostMax":0.5,"saturationBoostMax":0.5,"skinToneDampening":0.5,"contrastUnderMotion":0.5,"colorWarmthBias":0.5,"brollCoverageRatio":0.5,"titleCardFrequency":0.5,"musicPresenceTarget":0.5,"highlightMinConfidence":0.5,"preferredTransition":"v-preferredTransition","captionStyle":"v-captionStyle"})j",
         "refused: audioDenoiseFloorDB: missing key"},
        {"TrimOperation whole", reencode<TrimOperation>,
         R"j({"id":"v-id","clipID":"v-clipID","startFrame":7,"durationFrames":7})j"},
        {"TrimOperation bad id", reencode<TrimOperation>,
         R"j({"id":5,"clipID":"v-clipID","startFrame":7,"durationFrames":7})j",
         "refused: id: expected string, found number"},
        {"TrimOperation without id", reencode<TrimOperation>,
         R"j({"clipID":"v-clipID","startFrame":7,"durationFrames":7})j", "refused: id: missing key"},
        {"BladeOperation whole", reencode<BladeOperation>, R"j({"id":"v-id","clipID":"v-clipID","frame":7})j"},
        {"BladeOperation bad id", reencode<BladeOperation>, R"j({"id":5,"clipID":"v-clipID","frame":7})j",
         "refused: id: expected string, found number"},
        {"BladeOperation without id", reencode<BladeOperation>, R"j({"clipID":"v-clipID","frame":7})j",
         "refused: id: missing key"},
        {"MoveOperation whole", reencode<MoveOperation>,
         R"j({"id":"v-id","clipID":"v-clipID","targetStartFrame":7,"targetLayerIndex":7})j"},
        {"MoveOperation bad id", reencode<MoveOperation>,
         R"j({"id":5,"clipID":"v-clipID","targetStartFrame":7,"targetLayerIndex":7})j",
         "refused: id: expected string, found number"},
        {"MoveOperation without id", reencode<MoveOperation>,
         R"j({"clipID":"v-clipID","targetStartFrame":7,"targetLayerIndex":7})j", "refused: id: missing key"},
        {"AddCaptionOperation whole", reencode<AddCaptionOperation>,
         R"j({"id":"v-id","text":"v-text","startFrame":7,"durationFrames":7})j"},
        {"AddCaptionOperation bad id", reencode<AddCaptionOperation>,
         R"j({"id":5,"text":"v-text","startFrame":7,"durationFrames":7})j",
         "refused: id: expected string, found number"},
        {"AddCaptionOperation without id", reencode<AddCaptionOperation>,
         R"j({"text":"v-text","startFrame":7,"durationFrames":7})j", "refused: id: missing key"},
        {"AddMarkerOperation whole", reencode<AddMarkerOperation>,
         R"j({"id":"v-id","frame":7,"name":"v-name","note":"v-note"})j"},
        {"AddMarkerOperation bad id", reencode<AddMarkerOperation>,
         R"j({"id":5,"frame":7,"name":"v-name","note":"v-note"})j", "refused: id: expected string, found number"},
        {"AddMarkerOperation without id", reencode<AddMarkerOperation>,
         R"j({"frame":7,"name":"v-name","note":"v-note"})j", "refused: id: missing key"},
        {"ColorMatchOperation whole", reencode<ColorMatchOperation>,
         R"j({"id":"v-id","sourceClipID":"v-sourceClipID","targetClipIDs":["a","b"]})j"},
        {"ColorMatchOperation bad id", reencode<ColorMatchOperation>,
         R"j({"id":5,"sourceClipID":"v-sourceClipID","targetClipIDs":["a","b"]})j",
         "refused: id: expected string, found number"},
        {"ColorMatchOperation without id", reencode<ColorMatchOperation>,
         R"j({"sourceClipID":"v-sourceClipID","targetClipIDs":["a","b"]})j", "refused: id: missing key"},
        {"AudioCleanOperation whole", reencode<AudioCleanOperation>,
         R"j({"id":"v-id","clipID":"v-clipID","denoiseAmount":0.5,"loudnessTargetLUFS":0.5})j"},
        {"AudioCleanOperation bad id", reencode<AudioCleanOperation>,
         R"j({"id":5,"clipID":"v-clipID","denoiseAmount":0.5,"loudnessTargetLUFS":0.5})j",
         "refused: id: expected string, found number"},
        {"AudioCleanOperation without id", reencode<AudioCleanOperation>,
         R"j({"clipID":"v-clipID","denoiseAmount":0.5,"loudnessTargetLUFS":0.5})j", "refused: id: missing key"},
        {"AddTitleOperation whole", reencode<AddTitleOperation>,
         R"j({"id":"v-id","text":"v-text","startFrame":7,"durationFrames":7,"style":"v-style"})j"},
        {"AddTitleOperation bad id", reencode<AddTitleOperation>,
         R"j({"id":5,"text":"v-text","startFrame":7,"durationFrames":7,"style":"v-style"})j",
         "refused: id: expected string, found number"},
        {"AddTitleOperation without id", reencode<AddTitleOperation>,
         R"j({"text":"v-text","startFrame":7,"durationFrames":7,"style":"v-style"})j", "refused: id: missing key"},
        {"AddTransitionOperation whole", reencode<AddTransitionOperation>,
         R"j({"id":"v-id","fromClipID":"v-fromClipID","toClipID":"v-toClipID","transitionType":"v-transitionType","durationFrames":7})j"},
        {"AddTransitionOperation bad id", reencode<AddTransitionOperation>,
         R"j({"id":5,"fromClipID":"v-fromClipID","toClipID":"v-toClipID","transitionType":"v-transitionType","durationFrames":7})j",
         "refused: id: expected string, found number"},
        {"AddTransitionOperation without id", reencode<AddTransitionOperation>,
         R"j({"fromClipID":"v-fromClipID","toClipID":"v-toClipID","transitionType":"v-transitionType","durationFrames":7})j",
         "refused: id: missing key"},
        {"ExportCheckOperation whole", reencode<ExportCheckOperation>,
         R"j({"id":"v-id","targetPreset":"v-targetPreset","requiredFixes":["a","b"]})j"},
        {"ExportCheckOperation bad id", reencode<ExportCheckOperation>,
         R"j({"id":5,"targetPreset":"v-targetPreset","requiredFixes":["a","b"]})j",
         "refused: id: expected string, found number"},
        {"ExportCheckOperation without id", reencode<ExportCheckOperation>,
         R"j({"targetPreset":"v-targetPreset","requiredFixes":["a","b"]})j", "refused: id: missing key"},
        {"ClipConstraints whole", reencode<ClipConstraints>,
         R"j({"locked":true,"preserveSync":true,"protectedRegion":true,"minDurationFrames":7,"maxDurationFrames":7})j"},
        {"ClipConstraints bad locked", reencode<ClipConstraints>,
         R"j({"locked":"x","preserveSync":true,"protectedRegion":true,"minDurationFrames":7,"maxDurationFrames":7})j",
         "refused: locked: expected boolean, found string"},
        {"ClipConstraints without locked", reencode<ClipConstraints>,
         R"j({"preserveSync":true,"protectedRegion":true,"minDurationFrames":7,"maxDurationFrames":7})j",
         "refused: locked: missing key"},
        {"CodableColor whole", reencode<CodableColor>, R"j({"r":0.5,"g":0.5,"b":0.5,"a":0.5})j"},
        {"CodableColor bad r", reencode<CodableColor>, R"j({"r":"x","g":0.5,"b":0.5,"a":0.5})j",
         "refused: r: expected number, found string"},
        {"CodableColor without r", reencode<CodableColor>, R"j({"g":0.5,"b":0.5,"a":0.5})j", "refused: r: missing key"},
        {"MacAccountSession whole", reencode<MacAccountSession>,
         R"j({"userId":"v-userId","email":"v-email","displayName":"v-displayName","syncState":"suspended","linkedAt":"v-linkedAt","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j"},
        {"MacAccountSession bad userId", reencode<MacAccountSession>,
         R"j({"userId":5,"email":"v-email","displayName":"v-displayName","syncState":"suspended","linkedAt":"v-linkedAt","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j",
         "refused: userId: expected string, found number"},
        {"MacAccountSession without syncState", reencode<MacAccountSession>,
         R"j({"userId":"v-userId","email":"v-email","displayName":"v-displayName","linkedAt":"v-linkedAt","accessToken":"v-accessToken","refreshToken":"v-refreshToken"})j",
         "refused: syncState: missing key"},
        {"Marker whole", reencode<Marker>,
         R"j({"id":"v-id","frame":7,"targetClipId":"v-targetClipId","name":"v-name","color":"v-color","note":"v-note","kind":"red","chapterTitle":"v-chapterTitle"})j"},
        {"Marker bad id", reencode<Marker>,
         R"j({"id":5,"frame":7,"targetClipId":"v-targetClipId","name":"v-name","color":"v-color","note":"v-note","kind":"red","chapterTitle":"v-chapterTitle"})j",
         "refused: id: expected string, found number"},
        {"Marker without id", reencode<Marker>,
         R"j({"frame":7,"targetClipId":"v-targetClipId","name":"v-name","color":"v-color","note":"v-note","kind":"red","chapterTitle":"v-chapterTitle"})j",
         "refused: id: missing key"},
        {"MulticamSwitchMarker whole", reencode<MulticamSwitchMarker>,
         R"j({"id":"v-id","frame":7,"toAngleID":"v-toAngleID","note":"v-note"})j"},
        {"MulticamSwitchMarker bad id", reencode<MulticamSwitchMarker>,
         R"j({"id":5,"frame":7,"toAngleID":"v-toAngleID","note":"v-note"})j",
         "refused: id: expected string, found number"},
        {"MulticamSwitchMarker without id", reencode<MulticamSwitchMarker>,
         R"j({"frame":7,"toAngleID":"v-toAngleID","note":"v-note"})j", "refused: id: missing key"},
        {"ObjectTrackerData whole", reencode<ObjectTrackerData>,
         R"j({"trackPointCount":7,"linkedEffectIDs":["a","b"]})j"},
        {"ObjectTrackerData bad trackPointCount", reencode<ObjectTrackerData>,
         R"j({"trackPointCount":1.5,"linkedEffectIDs":["a","b"]})j",
         "refused: trackPointCount: expected an integer, found 1.5"},
        {"ObjectTrackerData without trackPointCount", reencode<ObjectTrackerData>, R"j({"linkedEffectIDs":["a","b"]})j",
         "refused: trackPointCount: missing key"},
        {"SpeakerSegment whole", reencode<SpeakerSegment>,
         R"j({"id":"v-id","startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"})j"},
        {"SpeakerSegment bad id", reencode<SpeakerSegment>,
         R"j({"id":5,"startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"})j",
         "refused: id: expected string, found number"},
        {"SpeakerSegment without id", reencode<SpeakerSegment>,
         R"j({"startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"})j", "refused: id: missing key"},
        {"PerceptionSpeaker whole", reencode<PerceptionSpeaker>,
         R"j({"id":"v-id","label":"v-label","confidence":0.5,"segments":[{"id":"v-id","startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"}],"gender":"v-gender","avgPitchHz":0.5})j"},
        {"PerceptionSpeaker bad id", reencode<PerceptionSpeaker>, R"j({"id":5,"label":"v-label","confidence":0.5,"segments":[{"id":"v-id","startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"}],"gender":"v-gender","avgPitchHz":0.5})j",
         "refused: id: expected string, found number"},
        {"PerceptionSpeaker without id", reencode<PerceptionSpeaker>,
         R"j({"label":"v-label","confidence":0.5,"segments":[{"id":"v-id","startFrame":7,"endFrame":7,"confidence":0.5,"clipID":"v-clipID"}],"gender":"v-gender","avgPitchHz":0.5})j",
         "refused: id: missing key"},
        {"PerceptionSubject whole", reencode<PerceptionSubject>,
         R"j({"id":"v-id","label":"v-label","startFrame":7,"endFrame":7,"confidence":0.5,"normalizedCenterX":0.5,"normalizedCenterY":0.5,"trackID":"v-trackID"})j"},
        {"PerceptionSubject bad id", reencode<PerceptionSubject>,
         R"j({"id":5,"label":"v-label","startFrame":7,"endFrame":7,"confidence":0.5,"normalizedCenterX":0.5,"normalizedCenterY":0.5,"trackID":"v-trackID"})j",
         "refused: id: expected string, found number"},
        {"PerceptionSubject without id", reencode<PerceptionSubject>,
         R"j({"label":"v-label","startFrame":7,"endFrame":7,"confidence":0.5,"normalizedCenterX":0.5,"normalizedCenterY":0.5,"trackID":"v-trackID"})j",
         "refused: id: missing key"},
        {"PerceptionBeat whole", reencode<PerceptionBeat>,
         R"j({"id":"v-id","frame":7,"kind":"v-kind","strength":0.5})j"},
        {"PerceptionBeat bad id", reencode<PerceptionBeat>, R"j({"id":5,"frame":7,"kind":"v-kind","strength":0.5})j",
         "refused: id: expected string, found number"},
        {"PerceptionBeat without id", reencode<PerceptionBeat>, R"j({"frame":7,"kind":"v-kind","strength":0.5})j",
         "refused: id: missing key"},
        {"PerceptionQualitySummary whole", reencode<PerceptionQualitySummary>,
         R"j({"pacingScore":0.5,"audioScore":0.5,"colorScore":0.5,"framingScore":0.5,"missingSignals":["pacing"]})j"},
        {"PerceptionQualitySummary bad pacingScore", reencode<PerceptionQualitySummary>,
         R"j({"pacingScore":"x","audioScore":0.5,"colorScore":0.5,"framingScore":0.5,"missingSignals":["pacing"]})j",
         "refused: pacingScore: expected number, found string"},
        {"PerceptionQualitySummary without pacingScore", reencode<PerceptionQualitySummary>,
         R"j({"audioScore":0.5,"colorScore":0.5,"framingScore":0.5,"missingSignals":["pacing"]})j",
         "refused: pacingScore: missing key"},
        {"PerceptionTensionScore whole", reencode<PerceptionTensionScore>,
         R"j({"id":"v-id","startFrame":7,"endFrame":7,"tension":0.5,"pacing":0.5,"mood":"tense"})j"},
        {"PerceptionTensionScore bad id", reencode<PerceptionTensionScore>,
         R"j({"id":5,"startFrame":7,"endFrame":7,"tension":0.5,"pacing":0.5,"mood":"tense"})j",
         "refused: id: expected string, found number"},
        {"PerceptionTensionScore without id", reencode<PerceptionTensionScore>,
         R"j({"startFrame":7,"endFrame":7,"tension":0.5,"pacing":0.5,"mood":"tense"})j", "refused: id: missing key"},
        {"PerceptionTensionCurve whole", reencode<PerceptionTensionCurve>,
         R"j({"scores":[{"id":"v-id","startFrame":7,"endFrame":7,"tension":0.5,"pacing":0.5,"mood":"tense"}]})j"},
        {"PerceptionTensionCurve bad scores", reencode<PerceptionTensionCurve>, R"j({"scores":{}})j",
         "refused: scores: expected array, found object"},
        {"PerceptionTensionCurve without scores", reencode<PerceptionTensionCurve>, R"j({})j",
         "refused: scores: missing key"},
        {"SpeedKeyframe whole", reencode<SpeedKeyframe>,
         R"j({"id":"v-id","timelineOffset":7,"velocity":0.5,"ease":true})j"},
        {"SpeedKeyframe bad id", reencode<SpeedKeyframe>, R"j({"id":5,"timelineOffset":7,"velocity":0.5,"ease":true})j",
         "refused: id: expected string, found number"},
        {"SpeedKeyframe without id", reencode<SpeedKeyframe>, R"j({"timelineOffset":7,"velocity":0.5,"ease":true})j",
         "refused: id: missing key"},
        {"SpeedRampSegment whole", reencode<SpeedRampSegment>,
         R"j({"startFraction":0.5,"endFraction":0.5,"speed":0.5,"easing":"easeInOut"})j"},
        {"SpeedRampSegment bad startFraction", reencode<SpeedRampSegment>,
         R"j({"startFraction":"x","endFraction":0.5,"speed":0.5,"easing":"easeInOut"})j",
         "refused: startFraction: expected number, found string"},
        {"SpeedRampSegment without startFraction", reencode<SpeedRampSegment>,
         R"j({"endFraction":0.5,"speed":0.5,"easing":"easeInOut"})j", "refused: startFraction: missing key"},
        {"SubtitleStyleConfig whole", reencode<SubtitleStyleConfig>,
         R"j({"fontName":"v-fontName","fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgEnabled":true,"bgCornerRadius":0.5,"bgPaddingH":0.5,"bgPaddingV":0.5,"strokeColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"strokeWidth":0.5,"shadowEnabled":true,"shadowRadius":0.5,"shadowOpacity":0.5,"alignment":"right","verticalPosition":"bottom","bottomMarginPct":0.5,"lineSpacing":0.5,"maxCharsPerLine":7,"wordsPerLine":7,"allCaps":true,"highlightSpeaker":true,"speakerNameEnabled":true})j"},
        {"SubtitleStyleConfig bad fontName", reencode<SubtitleStyleConfig>,
         R"j({"fontName":5,"fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgEnabled":true,"bgCornerRadius":0.5,"bgPaddingH":0.5,"bgPaddingV":0.5,"strokeColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"strokeWidth":0.5,"shadowEnabled":true,"shadowRadius":0.5,"shadowOpacity":0.5,"alignment":"right","verticalPosition":"bottom","bottomMarginPct":0.5,"lineSpacing":0.5,"maxCharsPerLine":7,"wordsPerLine":7,"allCaps":true,"highlightSpeaker":true,"speakerNameEnabled":true})j",
         "refused: fontName: expected string, found number"},
        {"SubtitleStyleConfig without fontName", reencode<SubtitleStyleConfig>,
         R"j({"fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"bgEnabled":true,"bgCornerRadius":0.5,"bgPaddingH":0.5,"bgPaddingV":0.5,"strokeColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"strokeWidth":0.5,"shadowEnabled":true,"shadowRadius":0.5,"shadowOpacity":0.5,"alignment":"right","verticalPosition":"bottom","bottomMarginPct":0.5,"lineSpacing":0.5,"maxCharsPerLine":7,"wordsPerLine":7,"allCaps":true,"highlightSpeaker":true,"speakerNameEnabled":true})j",
         "refused: fontName: missing key"},
        {"TimecodeBurnInSettings whole", reencode<TimecodeBurnInSettings>,
         R"j({"enabled":true,"format":"Milliseconds","position":"Bottom Right","fontSize":0.5,"fontColor":"v-fontColor","backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"showOnFinalExport":true,"startOffset":7,"showSourceTimecode":true})j"},
        {"TimecodeBurnInSettings bad enabled", reencode<TimecodeBurnInSettings>,
         R"j({"enabled":"x","format":"Milliseconds","position":"Bottom Right","fontSize":0.5,"fontColor":"v-fontColor","backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"showOnFinalExport":true,"startOffset":7,"showSourceTimecode":true})j",
         "refused: enabled: expected boolean, found string"},
        {"TimecodeBurnInSettings without enabled", reencode<TimecodeBurnInSettings>, R"j({"format":"Milliseconds","position":"Bottom Right","fontSize":0.5,"fontColor":"v-fontColor","backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"showOnFinalExport":true,"startOffset":7,"showSourceTimecode":true})j",
         "refused: enabled: missing key"},
        {"TitleAnimationConfig whole", reencode<TitleAnimationConfig>,
         R"j({"inType":"fly","outType":"fly","inDuration":0.5,"outDuration":0.5,"inDelay":0.5,"outDelay":0.5,"wordByWord":true,"charByChar":true,"lineByLine":true,"ease":"v-ease","repeatCount":7,"reverseOnRepeat":true,"motionBlur":true,"inDirection":"v-inDirection","outDirection":"v-outDirection"})j"},
        {"TitleAnimationConfig bad inType", reencode<TitleAnimationConfig>,
         R"j({"inType":"no-such-value","outType":"fly","inDuration":0.5,"outDuration":0.5,"inDelay":0.5,"outDelay":0.5,"wordByWord":true,"charByChar":true,"lineByLine":true,"ease":"v-ease","repeatCount":7,"reverseOnRepeat":true,"motionBlur":true,"inDirection":"v-inDirection","outDirection":"v-outDirection"})j",
         "refused: inType: unknown value \"no-such-value\""},
        {"TitleAnimationConfig without inType", reencode<TitleAnimationConfig>,
         R"j({"outType":"fly","inDuration":0.5,"outDuration":0.5,"inDelay":0.5,"outDelay":0.5,"wordByWord":true,"charByChar":true,"lineByLine":true,"ease":"v-ease","repeatCount":7,"reverseOnRepeat":true,"motionBlur":true,"inDirection":"v-inDirection","outDirection":"v-outDirection"})j",
         "refused: inType: missing key"},
        {"TranscriptWord whole", reencode<TranscriptWord>,
         R"j({"id":"v-id","word":"v-word","startFrame":7,"endFrame":7,"confidence":0.5,"suggestedCorrection":"v-suggestedCorrection","needsReview":true})j"},
        {"TranscriptWord bad id", reencode<TranscriptWord>,
         R"j({"id":5,"word":"v-word","startFrame":7,"endFrame":7,"confidence":0.5,"suggestedCorrection":"v-suggestedCorrection","needsReview":true})j",
         "refused: id: expected string, found number"},
        {"TranscriptWord without id", reencode<TranscriptWord>,
         R"j({"word":"v-word","startFrame":7,"endFrame":7,"confidence":0.5,"suggestedCorrection":"v-suggestedCorrection","needsReview":true})j",
         "refused: id: missing key"},
        {"Transform whole", reencode<Transform>,
         R"j({"positionX":0.5,"positionY":0.5,"scale":0.5,"rotation":0.5,"anchorX":0.5,"anchorY":0.5,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5,"opacity":0.5,"blendMode":"v-blendMode","flipHorizontal":true,"flipVertical":true,"cornerPinEnabled":true,"cornerTLX":0.5,"cornerTLY":0.5,"cornerTRX":0.5,"cornerTRY":0.5,"cornerBLX":0.5,"cornerBLY":0.5,"cornerBRX":0.5,"cornerBRY":0.5})j"},
        {"Transform bad positionX", reencode<Transform>,
         R"j({"positionX":"x","positionY":0.5,"scale":0.5,"rotation":0.5,"anchorX":0.5,"anchorY":0.5,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5,"opacity":0.5,"blendMode":"v-blendMode","flipHorizontal":true,"flipVertical":true,"cornerPinEnabled":true,"cornerTLX":0.5,"cornerTLY":0.5,"cornerTRX":0.5,"cornerTRY":0.5,"cornerBLX":0.5,"cornerBLY":0.5,"cornerBRX":0.5,"cornerBRY":0.5})j",
         "refused: positionX: expected number, found string"},
        {"Transform without positionX", reencode<Transform>,
         R"j({"positionY":0.5,"scale":0.5,"rotation":0.5,"anchorX":0.5,"anchorY":0.5,"cropLeft":0.5,"cropRight":0.5,"cropTop":0.5,"cropBottom":0.5,"opacity":0.5,"blendMode":"v-blendMode","flipHorizontal":true,"flipVertical":true,"cornerPinEnabled":true,"cornerTLX":0.5,"cornerTLY":0.5,"cornerTRX":0.5,"cornerTRY":0.5,"cornerBLX":0.5,"cornerBLY":0.5,"cornerBRX":0.5,"cornerBRY":0.5})j",
         "refused: positionX: missing key"},
        {"RemoteAuthResponse whole", reencode<RemoteAuthResponse>,
         R"j({"ok":true,"session":{"userId":"v-userId","email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"},"error":"v-error","errors":["a","b"]})j"},
        {"RemoteAuthResponse bad ok", reencode<RemoteAuthResponse>,
         R"j({"ok":"x","session":{"userId":"v-userId","email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"},"error":"v-error","errors":["a","b"]})j", "refused: ok: expected boolean, found string"},
        {"RemoteAuthResponse without ok", reencode<RemoteAuthResponse>,
         R"j({"session":{"userId":"v-userId","email":"v-email","username":"v-username","displayName":"v-displayName","accessToken":"v-accessToken","refreshToken":"v-refreshToken"},"error":"v-error","errors":["a","b"]})j",
         "refused: ok: missing key"},
        {"UserStyleProfiler::AccumTotals whole", reencode<UserStyleProfiler::AccumTotals>,
         R"j({"pacingMultiplier":0.5,"avgCutLengthSecs":0.5,"loudnessTargetDB":0.5,"colorWarmthBias":0.5,"saturationBoostMax":0.5,"contrastUnderMotion":0.5,"musicPresenceTarget":0.5,"silenceRatio":0.5,"brollCoverage":0.5,"titleCardFreq":0.5,"transitionCounts":{"k":7}})j"},
        {"UserStyleProfiler::AccumTotals bad pacingMultiplier", reencode<UserStyleProfiler::AccumTotals>,
         R"j({"pacingMultiplier":"x","avgCutLengthSecs":0.5,"loudnessTargetDB":0.5,"colorWarmthBias":0.5,"saturationBoostMax":0.5,"contrastUnderMotion":0.5,"musicPresenceTarget":0.5,"silenceRatio":0.5,"brollCoverage":0.5,"titleCardFreq":0.5,"transitionCounts":{"k":7}})j",
         "refused: pacingMultiplier: expected number, found string"},
        {"UserStyleProfiler::AccumTotals without pacingMultiplier", reencode<UserStyleProfiler::AccumTotals>,
         R"j({"avgCutLengthSecs":0.5,"loudnessTargetDB":0.5,"colorWarmthBias":0.5,"saturationBoostMax":0.5,"contrastUnderMotion":0.5,"musicPresenceTarget":0.5,"silenceRatio":0.5,"brollCoverage":0.5,"titleCardFreq":0.5,"transitionCounts":{"k":7}})j",
         "refused: pacingMultiplier: missing key"},
    });
}

// Caption and leader styles, volume keyframes and audio settings: the third table.
TEST(RecordCodecFixtures, StylesAndKeyframesComeBackByteForByte)
{
    // Several of these records contain others that have rows of their own: AudioSettings holds the
    // very keyframe text of the VolumeKeyframe rows, and SubtitlePreset holds a complete
    // SubtitleStyle. A change to the inner record therefore fails the outer rows as well, and both
    // texts have to be changed together. Enum spellings are matched exactly and follow no common
    // style, "hold" beside "Digital Display", so renaming a stored value breaks the reading of
    // text already written.
    expectFixtures({
        {"AudioSettings whole", reencode<AudioSettings>,
         R"j({"volume":0.5,"pan":0.5,"fadeInFrames":7,"fadeOutFrames":7,"role":"v-role","muted":true,"solo":true,"channelConfig":"v-channelConfig","volumeKeyframes":[{"id":"v-id","frame":7,"volume":0.5,"curve":"hold"}],"phaseInverted":true})j"},
        {"AudioSettings bad volume", reencode<AudioSettings>,
         R"j({"volume":"x","pan":0.5,"fadeInFrames":7,"fadeOutFrames":7,"role":"v-role","muted":true,"solo":true,"channelConfig":"v-channelConfig","volumeKeyframes":[{"id":"v-id","frame":7,"volume":0.5,"curve":"hold"}],"phaseInverted":true})j",
         "refused: volume: expected number, found string"},
        {"AudioSettings without volume", reencode<AudioSettings>,
         R"j({"pan":0.5,"fadeInFrames":7,"fadeOutFrames":7,"role":"v-role","muted":true,"solo":true,"channelConfig":"v-channelConfig","volumeKeyframes":[{"id":"v-id","frame":7,"volume":0.5,"curve":"hold"}],"phaseInverted":true})j",
         "refused: volume: missing key"},
        {"BurnStyle whole", reencode<BurnStyle>,
         R"j({"fontName":"v-fontName","fontSize":0.5,"fontWeight":"v-fontWeight","textColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasOutline":true,"outlineWidth":0.5,"outlineColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasShadow":true,"hasBackground":true,"backgroundOpacity":0.5,"position":"Middle","bottomMarginPercent":0.5,"maxCharsPerLine":7,"maxLines":7})j"},
        {"BurnStyle bad fontName", reencode<BurnStyle>,
         R"j({"fontName":5,"fontSize":0.5,"fontWeight":"v-fontWeight","textColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasOutline":true,"outlineWidth":0.5,"outlineColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasShadow":true,"hasBackground":true,"backgroundOpacity":0.5,"position":"Middle","bottomMarginPercent":0.5,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontName: expected string, found number"},
        {"BurnStyle without fontName", reencode<BurnStyle>,
         R"j({"fontSize":0.5,"fontWeight":"v-fontWeight","textColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasOutline":true,"outlineWidth":0.5,"outlineColor":{"r":0.5,"g":0.5,"b":0.5,"a":0.5},"hasShadow":true,"hasBackground":true,"backgroundOpacity":0.5,"position":"Middle","bottomMarginPercent":0.5,"maxCharsPerLine":7,"maxLines":7})j",
         "refused: fontName: missing key"},
        {"CountdownLeaderSettings whole", reencode<CountdownLeaderSettings>,
         R"j({"enabled":true,"durationSeconds":7,"style":"Digital Display"})j"},
        {"CountdownLeaderSettings bad enabled", reencode<CountdownLeaderSettings>,
         R"j({"enabled":"x","durationSeconds":7,"style":"Digital Display"})j",
         "refused: enabled: expected boolean, found string"},
        {"CountdownLeaderSettings without enabled", reencode<CountdownLeaderSettings>,
         R"j({"durationSeconds":7,"style":"Digital Display"})j", "refused: enabled: missing key"},
        {"LegacyAutoChapter whole", reencode<LegacyAutoChapter>,
         R"j({"id":"v-id","title":"v-title","startSeconds":0.5,"endSeconds":0.5,"confidence":0.5,"trigger":"Manual","selected":true,"edited":true})j"},
        {"LegacyAutoChapter bad id", reencode<LegacyAutoChapter>,
         R"j({"id":5,"title":"v-title","startSeconds":0.5,"endSeconds":0.5,"confidence":0.5,"trigger":"Manual","selected":true,"edited":true})j",
         "refused: id: expected string, found number"},
        {"LegacyAutoChapter without id", reencode<LegacyAutoChapter>,
         R"j({"title":"v-title","startSeconds":0.5,"endSeconds":0.5,"confidence":0.5,"trigger":"Manual","selected":true,"edited":true})j",
         "refused: id: missing key"},
        {"SubtitlePreset whole", reencode<SubtitlePreset>,
         R"j({"id":"v-id","name":"v-name","style":{"fontFamily":"v-fontFamily","fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7}})j"},
        {"SubtitlePreset bad id", reencode<SubtitlePreset>, R"j({"id":5,"name":"v-name","style":{"fontFamily":"v-fontFamily","fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7}})j",
         "refused: id: expected string, found number"},
        {"SubtitlePreset without id", reencode<SubtitlePreset>,
         R"j({"name":"v-name","style":{"fontFamily":"v-fontFamily","fontSize":0.5,"fontWeight":"v-fontWeight","fontColor":"v-fontColor","strokeColor":"v-strokeColor","strokeWidth":0.5,"backgroundColor":"v-backgroundColor","backgroundOpacity":0.5,"backgroundCornerRadius":0.5,"alignment":"Right","verticalPosition":0.5,"horizontalMargin":0.5,"animation":"Slide Down","animationDuration":0.5,"maxCharsPerLine":7,"maxLines":7}})j",
         "refused: id: missing key"},
        {"VolumeKeyframe whole", reencode<VolumeKeyframe>, R"j({"id":"v-id","frame":7,"volume":0.5,"curve":"hold"})j"},
        {"VolumeKeyframe bad id", reencode<VolumeKeyframe>, R"j({"id":5,"frame":7,"volume":0.5,"curve":"hold"})j",
         "refused: id: expected string, found number"},
        {"VolumeKeyframe without id", reencode<VolumeKeyframe>, R"j({"frame":7,"volume":0.5,"curve":"hold"})j",
         "refused: id: missing key"},
    });
}

// A record with every kind of field a description can hold: the rules, a nested
// described record without a codec of its own, and a list of them.
struct Mark {
    // A plain field, so each mark in a list must have it. In [{"name":"m"},{"at":1}] the first
    // mark is fine and the second lacks its name, which refuses the whole sheet with the path
    // marks[1].name.
    QString name;
    // Empty when the text has no such key, and then no key is written either. The marks
    // {"name":"m","at":2.5} and {"name":"n"} therefore both come back as they were, the second
    // without a null in place of the number.
    std::optional<double> at;
};

// The overload is chosen by type alone: type_identity carries Mark in its template argument, and
// no Mark is built. RecordJson is included above this point, so its templates can find the
// function only through argument-dependent lookup, which also searches the namespace of a template
// argument. Keep it in the same namespace as the struct, or the record will have no description
// that can be found. The same goes for the overloads for Sheet and Stamp.
constexpr auto recordFields(std::type_identity<Mark>)
{
    // Each entry ties a JSON key to a member, and the same entry serves reading and writing. The
    // order of the tuple is the order of the keys in the output, so swapping the two would turn
    // {"name":"m","at":2.5} into a text with "at" first and fail the row that expects it back
    // unchanged.
    return std::tuple{field("name", &Mark::name), field("at", &Mark::at)};
}

// One member for each way a field can be described, so that a row in the table can show one rule
// at a time. The member initialisers are part of the test: they are the defaults that appear in
// the expected texts, as in "gain":1.5 and "retries":3. Changing one here means changing each row
// in which that default comes back.
struct Sheet {
    // The plain rule: a value is required. A null is refused with "null where a value is
    // required", unlike gain, where a null stands for the default. Rows that test another member
    // still give an id, since otherwise the refusal could be about the id and not about the member
    // under test.
    QString id;
    // Missing or null gives 1.5, but a value of the wrong type is still an error: "loud" is
    // refused with "expected number, found string". The member is written even when it holds its
    // default, so {"id":"a","marks":[]} would come back with "gain":1.5 added after the id.
    double gain = 1.5;
    // The most lenient rule here: besides a missing value, one of the wrong type also leaves the
    // default in place. "many" is not a number, so the sheet keeps 3 and the read succeeds. The
    // output then holds "retries":3, which means the unusable text is replaced once the record is
    // written back.
    qint64 retries = 3;
    // Written only when it differs from its default, so false leaves no key and true is kept. The
    // leniency is in writing alone: reading 1 is refused with "expected boolean, found number",
    // because a number is not taken for a flag.
    bool locked = false;
    // A list of records that are described only by recordFields, which shows that a description is
    // enough for an element to be read and written. An empty list comes back as [], not as a
    // missing key, and a fault inside an element is reported with the element's index in the path.
    QList<Mark> marks;
    // Absent when the key is missing, and then left out of the output. When the key is there, its
    // value has to be an object: [] is refused with "expected object, found array" and is not
    // treated as an empty or absent record.
    std::optional<Mark> lead;
    // Held as a date and time but stored as a number, through the adapter named in the description
    // below. The row with 86400.5 needs the fraction to survive the trip; a QDateTime keeps
    // milliseconds, so half a second is not lost. A null counts as absent and leaves no key, while
    // the text "soon" is refused as not being a number.
    std::optional<QDateTime> due;
    bool operator==(const Sheet&) const = default;
};

// The rule for a member is picked by the function that describes it, not by the member's type:
// gain and id differ in how strict they are only because of the function named here. A member that
// is not listed would be neither read nor written, so a new member of Sheet needs an entry in this
// tuple as well as its declaration.
constexpr auto recordFields(std::type_identity<Sheet>)
{
    // Keys are written in this order whatever the order or content of the input. From
    // {"id":"a","marks":[]} with a due date, the output places gain and retries between the id and
    // the marks, though the input had neither, and due comes last. The expected texts in the table
    // follow this order, so moving an entry here changes them.
    return std::tuple{field("id", &Sheet::id),
                      fieldOrDefault("gain", &Sheet::gain),
                      fieldTolerant("retries", &Sheet::retries),
                      fieldOmittedWhenDefault("locked", &Sheet::locked),
                      field("marks", &Sheet::marks),
                      field("lead", &Sheet::lead),
                      fieldAs<ReferenceDateSeconds>("due", &Sheet::due)};
}

// The counterpart of reencode for a record that has only a field description: it calls RecordJson
// directly instead of decodeValue and toJson. The signature is the same, a C string in and a
// std::string out, because a Fixture stores the function as a plain pointer. The "refused: "
// prefix must also match, so that the rows of this table read like those of the others.
std::string reencodeSheet(const char* text)
{
    // Parsing is a step of its own here, because RecordJson::read takes a tree that is already
    // parsed. The view is made from a C string and so ends at its null character; a row cannot
    // carry a raw null byte within its text.
    const auto tree = parseJson(QByteArrayView(text));
    // A text that is not JSON gets an answer of its own, without the "refused: " prefix. A typing
    // mistake in a row then shows up as "unparsed" in the failure output and cannot be confused
    // with a refusal by the field rules.
    if (!tree)
        return "unparsed";
    // A fresh sheet for each row, so nothing carries over from the row before. It starts with the
    // values of its initialisers, a gain of 1.5, 3 retries and unlocked, which are the values the
    // table expects where the text gives none that can be used.
    Sheet sheet;
    // The status lives only within this if, and the sheet is written out only when the read
    // succeeded. After a refusal the function returns the message alone, so the test makes no
    // statement about what a partly read sheet contains.
    if (auto status = RecordJson::read(*tree, sheet); !status)
        return "refused: " + status.error().message().toStdString();
    // The dump is compact, without spaces or line breaks, which is why the rows are typed that
    // way. Any space between members in an input that expects itself back would make the row fail,
    // even though the values agree.
    return RecordJson::write(sheet).dump();
}

// Covers what the record tables above cannot show one by one: how each kind of field behaves when
// its value is present, missing, null or of the wrong type. The three lenient rules differ in
// exactly these cases. On a wrong type only the tolerant one goes on, and on a default value only
// the omitted one leaves its key out. Someone choosing a rule for a new field can read the
// difference from these rows.
TEST(RecordCodecFixtures, FieldRulesReadAndWriteAsTheyPromise)
{
    // Take the second row: gain is null and becomes 1.5, retries is missing and becomes 3, locked
    // is false and so is dropped, and the empty marks stay. The output is
    // {"id":"a","gain":1.5,"retries":3,"marks":[]}. The first row comes back unchanged only
    // because it gives gain and retries itself and sets locked to true; with false, the key would
    // be missing from the output and the row would need an expected text.
    expectFixtures({
        {"everything present", reencodeSheet,
         R"({"id":"a","gain":0.5,"retries":1,"locked":true,"marks":[{"name":"m","at":2.5},{"name":"n"}],"lead":{"name":"l"}})"},
        {"defaults fill what is missing or null, the default flag is left out", reencodeSheet,
         R"({"id":"a","gain":null,"locked":false,"marks":[]})", R"({"id":"a","gain":1.5,"retries":3,"marks":[]})"},
        {"a tolerant field of the wrong type keeps its default", reencodeSheet,
         R"({"id":"a","retries":"many","marks":[]})", R"({"id":"a","gain":1.5,"retries":3,"marks":[]})"},
        {"an or-default field of the wrong type is refused", reencodeSheet, R"({"id":"a","gain":"loud","marks":[]})",
         "refused: gain: expected number, found string"},
        {"an omitted-when-default field of the wrong type is refused", reencodeSheet,
         R"({"id":"a","locked":1,"marks":[]})", "refused: locked: expected boolean, found number"},
        {"a nested record reads with its path", reencodeSheet, R"({"id":"a","marks":[{"name":"m"},{"at":1}]})",
         "refused: marks[1].name: missing key"},
        {"a nested optional record of the wrong type", reencodeSheet, R"({"id":"a","marks":[],"lead":[]})",
         "refused: lead: expected object, found array"},
        {"a plain field null", reencodeSheet, R"({"id":null,"marks":[]})",
         "refused: id: null where a value is required"},
        {"an adapted optional present", reencodeSheet, R"({"id":"a","marks":[],"due":86400.5})",
         R"({"id":"a","gain":1.5,"retries":3,"marks":[],"due":86400.5})"},
        {"an adapted optional null is absent", reencodeSheet, R"({"id":"a","marks":[],"due":null})",
         R"({"id":"a","gain":1.5,"retries":3,"marks":[]})"},
        {"an adapted optional of the wrong type", reencodeSheet, R"({"id":"a","marks":[],"due":"soon"})",
         "refused: due: expected number, found string"},
    });
}

// A stamp whose date may be absent: its hash tells absence, the instant and
// nothing else (not the time zone it is held in) apart.
struct Stamp {
    // Left empty in all four stamps of the test, so it adds the same to each hash and a difference
    // can come only from the date.
    QString id;
    // Two states have to be kept apart here: no date at all, and a date whose number of
    // milliseconds happens to be zero. A hash that treated a missing date as zero would mix them
    // up.
    std::optional<QDateTime> due;
};

// A second small description next to Sheet's, with only the two members the hash test needs. Sheet
// would do for the codec but would bring its lists and defaults into the hash too, where they have
// no bearing on the question of the date.
constexpr auto recordFields(std::type_identity<Stamp>)
{
    // The date goes through the same adapter as in Sheet, so this is the adapted kind of optional
    // that the test is about. Hashing works from this description as reading and writing do:
    // RecordJson::hash is given the stamp and nothing else, and Stamp defines no hash of its own.
    return std::tuple{field("id", &Stamp::id), fieldAs<ReferenceDateSeconds>("due", &Stamp::due)};
}

// Guards the rule that containers keyed by hash rely on: values that count as equal must hash
// alike. QDateTime compares by instant, so two dates that show different clock times for the same
// moment are equal and need one hash. The opposite is not a law, as different values may share a
// hash in general; the two inequality checks speak for these particular pairs, in which ignoring
// presence or value would show.
TEST(RecordCodecFixtures, AnAdaptedOptionalHashesByPresenceAndValue)
{
    // Built without arguments: an empty id and no date. This is the side of the comparison where
    // there is no instant to hash, only the fact that it is missing.
    const Stamp absent;
    // The date is present and its count is zero, the value most easily taken for "nothing". The
    // empty braces give the same empty id as in the absent stamp, so presence is the only thing
    // that separates the two.
    const Stamp atStart{{}, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)};
    // One millisecond on, the smallest step a QDateTime can hold. A hash taken from whole seconds
    // would find 0 in both this stamp and the one before and could not tell them apart.
    const Stamp later{{}, QDateTime::fromMSecsSinceEpoch(1, Qt::UTC)};
    // The same moment seen from an offset of 3600 seconds: the clock shows 01:00 instead of 00:00,
    // but the count since the epoch is still 0. toOffsetFromUtc changes how the date is held and
    // not the instant, which makes this stamp equal to atStart in all that matters.
    const Stamp elsewhere{{}, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toOffsetFromUtc(3600)};
    // Presence alone has to change the hash, with the id equal and the date at zero.
    EXPECT_NE(RecordJson::hash(absent), RecordJson::hash(atStart));
    // Both dates are present here, so this check fails if only presence goes into the hash and the
    // value is left out.
    EXPECT_NE(RecordJson::hash(atStart), RecordJson::hash(later));
    // The one check for equality: it would fail if the clock time or the offset were hashed
    // instead of the instant, since 01:00 at one hour ahead and 00:00 in UTC differ in both.
    EXPECT_EQ(RecordJson::hash(atStart), RecordJson::hash(elsewhere));
}

} // namespace
} // namespace oryn
