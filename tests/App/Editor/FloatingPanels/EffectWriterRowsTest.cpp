/*
 * Runs each effect-writer row against a seeded timeline and checks what reaches the clip, the undo
 * stack, the status line and the panel's close flag. A table of cases pairs a panel result with
 * the parameters, undo name and message it must give, and the parameterised suites replay that
 * table through one fixture. The fixture rebuilds its store before each test, so no case sees
 * another's edits. Two closing tests work on the table as a whole: one matches it against the list
 * of rows, the other puts all cases on one timeline and takes it through a package save and
 * reload.
 */
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Panels/Audio/Creative/CreativeAudioEffectWriter.h"
#include "Views/Panels/Effects/LayerCompositor/LayerCompositorEffectWriter.h"
#include "Views/Panels/Transitions/SceneTransition/SceneTransitionEffectWriter.h"
#include "support/StoredEffectType.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// One panel result and what its row must make of it. A row may have several cases where its output
// depends on the input, such as `deBreath` with one breath and with none.
struct RowCase {
    const char* row;
    // Handed unchanged to `EffectWriterRows::apply`. It is an object for some rows and a bare
    // array for others, such as `masks` or `eq`.
    Json argument;
    /// Parameters the effect must hold, each compared as JSON (strings as strings).
    Json expect;
    // Compared exactly, so values built into the name count too: a speed of 0.5 must read "Retime:
    // 0.50×", and a palette or grade name must appear as it was passed in.
    QString undoName;
    bool isAIGenerated = false;
    // The success text; empty means that the row must report nothing at all. Numbers in it are
    // cut, not rounded: a blur radius of 12.7 reads "12px", a luma amount of 0.456 reads "45%",
    // and a strength of 0.29 reads "28%" because 0.29 * 100 is slightly below 29 in binary
    // floating point.
    QString message;
    // Whether a successful write closes the panel. This belongs to the case and not to the row:
    // `deBreath` closes after suppressing one breath but stays open when the list of breaths is
    // empty.
    bool closes = true;
    /// Keys stored as true/false; every other flag or whole number is a double.
    QStringList boolKeys = {};
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter.
// Without it a failing case would be shown as a raw byte dump of the struct.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.row;
}

// Throws on malformed text, so a typing slip in the table stops the run instead of turning into an
// empty argument.
Json parse(const char* text)
{
    return Json::parse(text);
}

// Members compared whatever their order.
nlohmann::json unordered(const Json& value)
{
    // Plain `nlohmann::json` keeps object keys sorted, so passing both sides through it removes
    // differences in key order. Array order still counts, and so does the key order inside a value
    // that is itself a string of JSON, since that is compared as text.
    return nlohmann::json::parse(value.dump());
}

// The bands share one id because the `eq` case looks only at how many are stored and how many are
// enabled.
EQBand band(bool enabled, double gain)
{
    EQBand b;
    b.id = u"b"_s;
    b.isEnabled = enabled;
    b.gain = gain;
    return b;
}

// The position of a case in this list becomes part of its test name. Two cases of one row must
// give different results unless the row appends: the package test applies the whole list to one
// timeline, and a repeat that changes nothing is refused instead of committed.
QList<RowCase> rowCases()
{
    // Each of these settings objects changes a single field and leaves the rest at their defaults.
    // The table expects some of those defaults as well, such as a `fontSize` of 32 or a `rangeDB`
    // of -80, so changing a default in the settings type makes the matching case fail.
    CompressorSettings compressor;
    // Chosen to tell cutting from rounding: the message must say "ratio 3:1", whereas rounding 3.9
    // would give 4:1. The stored parameter keeps the full 3.9.
    compressor.ratio = 3.9;
    NoiseReductionSettings noise;
    noise.reduction = 12.5;
    TimecodeBurnInSettings burnIn;
    burnIn.startOffset = 10;
    TimecodeOverlayConfig overlay;
    overlay.customText = u"DRAFT"_s;
    TitleAnimationSettings title;
    title.presetID = u"pop"_s;
    GateSettings gate;
    gate.thresholdDB = -35;
    // Three bands of which two are enabled. The message counts the enabled ones, "2 bands active",
    // while the stored array must still hold all three.
    const Json eqBands = Json::array({toJson(band(true, 3)), toJson(band(false, -2)), toJson(band(true, 1))});

    // Some rows change the values on the way. `autoColor` multiplies each shift by the strength,
    // so an exposure shift of 0.4 at 0.5 is stored as 0.2. `colorBoard` gets p3 before p1 and must
    // store p1 first. `colorWheels` flattens its nested objects into keys such as `shadows_hue`.
    // Flags are expected as 1 or 0 unless the case lists the key in `boolKeys`.
    return {
        {"lut", parse(R"j({"lutID":"L1","lutName":"Teal","lutStrength":0.5})j"),
         parse(R"j({"lutID":"L1","lutName":"Teal","lutStrength":0.5})j"), u"Apply LUT: Teal"_s, false,
         u"LUT 'Teal' applied."_s},
        {"colorBoard", parse(R"j({"pucks":[{"id":"p3","tonal":"Highlights","x":0.1,"y":0.2,"isActive":false},
                             {"id":"p1","tonal":"Master","x":0,"y":0,"isActive":true}],"mode":"Saturation"})j"),
         parse(R"j({"mode":"Saturation","pucks":[{"id":"p1","tonal":"Master","x":0,"y":0,"isActive":1},
                   {"id":"p3","tonal":"Highlights","x":0.1,"y":0.2,"isActive":0}]})j"),
         u"Color Board"_s, false, u"Color Board applied (Saturation)."_s, false},
        {"colorWheels", parse(R"j({"shadows":{"id":"s","label":"Shadows","hue":10,"saturation":0.5,"brightness":-0.1},
                   "midtones":{"id":"m","label":"Midtones","hue":20,"saturation":0.25,"brightness":0},
                   "highlights":{"id":"h","label":"Highlights","hue":30,"saturation":0.75,"brightness":0.2}})j"),
         parse(R"j({"shadows_hue":10,"shadows_sat":0.5,"shadows_brightness":-0.1,"midtones_hue":20,
                   "midtones_sat":0.25,"midtones_brightness":0,"highlights_hue":30,"highlights_sat":0.75,
                   "highlights_brightness":0.2})j"),
         u"Color Wheels"_s, false, u"Color Wheels applied."_s, false},
        {"gradePreset", parse(R"j({"name":"Moody Blue","category":"Social","exposure":-0.1})j"),
         parse(R"j({"presetJSON":"{\"name\":\"Moody Blue\",\"category\":\"Social\",\"exposure\":-0.1}",
                   "presetName":"Moody Blue","category":"Social"})j"),
         u"Grade Preset: Moody Blue"_s, false, u"Preset 'Moody Blue' applied."_s, false},
        {"colorCurves", parse(R"j({"Luma":[{"id":"a","x":0,"y":0},{"id":"b","x":1,"y":0.9}]})j"),
         parse(R"j({"curve_Luma":[{"x":0,"y":0},{"x":1,"y":0.9}]})j"), u"Color Curves"_s, false,
         u"Color Curves applied."_s},
        {"objectRemover", parse(R"j([{"regionDescription":"A"},{"regionDescription":"B"}])j"),
         parse(R"j({"targetCount":2,"targetDescriptions":"A, B"})j"), u"AI Object Removal"_s, true,
         u"Object removal applied to 2 regions."_s},
        {"objectRemover",
         parse(R"j({"targets":[{"regionDescription":"A"}],"boxes":[{"x":0.1,"y":0.2,"width":0.3,"height":0.4}],
                   "inpaintMethod":"Patch-Based","featherRadius":12})j"),
         parse(R"j({"targetCount":1,"targetDescriptions":"A","inpaintMethod":"Patch-Based","featherRadius":12,
                   "targetBoxes":[{"x":0.1,"y":0.2,"width":0.3,"height":0.4}]})j"),
         u"AI Object Removal"_s, true, u"Object removal applied to 1 region."_s},
        {"portraitBlur", parse(R"j({"style":"Portrait (Shallow DOF)","blurRadius":12.7})j"),
         parse(R"j({"style":"Portrait (Shallow DOF)","blurRadius":12.7,
                   "configJSON":"{\"style\":\"Portrait (Shallow DOF)\",\"blurRadius\":12.7}"})j"),
         u"AI Portrait Blur"_s, true, u"Portrait blur applied (radius 12px)."_s},
        {"relight", parse(R"j({"lights":[{"name":"Key","intensity":0.8},{"name":"Rim","intensity":1.25}],
                   "ambientStrength":0.3,"contrast":1.1})j"),
         parse(R"j({"lightCount":2,"lights":"Key(0.80),Rim(1.25)","ambientStrength":0.3,"contrast":1.1})j"),
         u"AI Relight"_s, true, u"Relight applied (2 light sources)."_s},
        {"colorize", parse(R"j({"hints":[{"id":"h1"},{"id":"h2"}],"style":"Warm Golden Hour"})j"),
         parse(
             R"j({"style":"Warm Golden Hour","hintCount":2,"hints":"h1,h2","colorHints":[{"id":"h1"},{"id":"h2"}]})j"),
         u"AI Colorize: Warm Golden Hour"_s, true, u"Colorization 'Warm Golden Hour' applied."_s},
        {"colorize", parse(R"j({"hints":[{"id":"h1","region":"Sky","r":0.3,"g":0.55,"b":0.9,"a":1,"strength":0.7}],
                   "style":"1970s Film","saturationStrength":0.4,"contrastBoost":0.25})j"),
         parse(R"j({"style":"1970s Film","hintCount":1,"hints":"h1","saturation":0.4,"contrast":0.25,
                   "colorHints":[{"id":"h1","region":"Sky","r":0.3,"g":0.55,"b":0.9,"a":1,"strength":0.7}]})j"),
         u"AI Colorize: 1970s Film"_s, true, u"Colorization '1970s Film' applied."_s},
        {"colorMatch", parse(R"j({"sourceMeanLuma":0.4,"refMeanLuma":0.5,"sourceSaturation":0.3})j"),
         parse(R"j({"sourceMeanLuma":0.4,"refMeanLuma":0.5,"sourceSaturation":0.3})j"), u"Color Match"_s, true,
         u"Color match applied."_s},
        {"autoColor", parse(R"j({"result":{"exposureShift":0.4,"temperatureShift":10,"tintShift":-2,"contrastBoost":0.2,
                   "saturationBoost":0.1},"strength":0.5})j"),
         parse(R"j({"exposureShift":0.2,"temperatureShift":5,"tintShift":-1,"contrastBoost":0.1,
                   "saturationBoost":0.05,"strength":0.5})j"),
         u"Auto Color"_s, true, u"Auto color applied (50% strength)."_s},
        {"autoColor", parse(R"j({"result":{"exposureShift":0,"temperatureShift":0,"tintShift":0,"contrastBoost":0,
                   "saturationBoost":0},"strength":0.29})j"),
         parse(R"j({"strength":0.29})j"), u"Auto Color"_s, true, u"Auto color applied (28% strength)."_s},
        {"advancedColor",
         parse(R"j({"secondaries":[{"name":"Skin","id":"s"}],"lutStack":{"entries":[],"id":"stack"}})j"),
         parse(
             R"j({"secondaries":"[{\"id\":\"s\",\"name\":\"Skin\"}]","lutStack":"{\"entries\":[],\"id\":\"stack\"}"})j"),
         u"Advanced Color"_s, false, QString(), false},
        {"paletteReference", parse(R"j([{"hex":"#FF0000"},{"hex":"#00FF00"}])j"),
         parse(R"j({"paletteHex":"#FF0000,#00FF00","swatchCount":2})j"), u"Color Palette Reference"_s, false,
         u"Palette reference saved for the colour tools."_s},
        {"broadcastSafe", parse(R"j({"standard":"Rec. 709 (HD)","maxNits":100})j"),
         parse(R"j({"standard":"Rec. 709 (HD)","maxNits":100})j"), u"Broadcast Safe: Rec. 709 (HD)"_s, false,
         u"Broadcast safe limiter applied."_s},
        {"masks", parse(R"j([{"id":"m1","type":"Shape Mask","shape":"Ellipse","isInverted":false,"isEnabled":true,
                    "opacity":1,"feather":0.1,"centerX":0.5,"centerY":0.5,"width":0.3,"height":0.3}])j"),
         parse(R"j({"masks":[{"id":"m1","type":"Shape Mask","shape":"Ellipse","isInverted":0,"isEnabled":1,
                    "opacity":1,"feather":0.1,"centerX":0.5,"centerY":0.5,"width":0.3,"height":0.3}]})j"),
         u"Apply Effect Masks"_s, false, u"1 mask applied to clip."_s},
        {"videoScaler",
         parse(R"j({"conformMode":"Fit (Letterbox)","scale":1,"posX":0,"posY":0,"rotation":0,"cropLeft":0,
                   "cropRight":0,"cropTop":0,"cropBottom":0,"targetWidth":1920,"targetHeight":1080,
                   "paddingStyle":"Black","paddingColor":"#000000","maintainAspect":true})j"),
         parse(R"j({"config":{"conformMode":"Fit (Letterbox)","scale":1,"posX":0,"posY":0,"rotation":0,"cropLeft":0,
                   "cropRight":0,"cropTop":0,"cropBottom":0,"targetWidth":1920,"targetHeight":1080,
                   "paddingStyle":"Black","paddingColor":"#000000","maintainAspect":1}})j"),
         u"Video Scaler"_s, false, u"Spatial conform applied (Fit (Letterbox))."_s},
        {"keyframeAnimation",
         parse(R"j([{"id":"c","param":"Opacity","isEnabled":false,
                    "keyframes":[{"id":"k","normalizedTime":0.5,"value":1,"interpolation":"Ease In"}]},
                   {"id":"d","param":"Scale","isEnabled":true,"keyframes":[]}])j"),
         parse(R"j({"curves":[{"param":"Opacity","enabled":false,
                   "keyframes":[{"id":"k","t":0.5,"v":1,"interp":"Ease In"}]},
                   {"param":"Scale","enabled":true,"keyframes":[]}]})j"),
         u"Keyframe Animation"_s,
         false,
         u"Animation keyframes applied (2 params)."_s,
         true,
         {u"enabled"_s}},
        {"chromaKey", parse(R"j({"enabled":true,"keyColor":"#00FF00","hue":120,"hueTolerance":20,"saturationMin":0.2,
                   "lumaTolerance":0.3,"edgeSoften":1,"edgeShrink":0,"spillSuppression":0.5,"despill":true,
                   "viewMode":"Composite"})j"),
         parse(R"j({"despill":1,"enabled":1,"viewMode":"Composite","hue":120})j"), u"Chroma Key"_s, false,
         u"Chroma Key applied."_s},
        {"stabilization",
         parse(R"j({"enabled":true,"mode":"Smooth","strength":0.5,"smoothingWindow":15,"cropMode":"Edge Pad",
                   "rollingShutterCorrection":false,"horizonLeveling":false,"horizonAngle":0,
                   "zoomToFillEnabled":true})j"),
         parse(R"j({"smoothingWindow":15,"cropMode":"Edge Pad","rollingShutterCorrection":0})j"), u"Stabilization"_s,
         // Committed on every change of the panel, which stays open.
         false, u"Stabilization settings applied."_s, false},
        {"filmGrain", parse(R"j({"enabled":true,"grainAmount":0.3,"grainSize":2,"halationColor":"#FF8800"})j"),
         parse(R"j({"enabled":1,"grainAmount":0.3,"grainSize":2,"halationColor":"#FF8800"})j"), u"Apply Film Grain"_s,
         // Committed on every change of the panel, which stays open.
         false, u"Film grain applied."_s, false},
        {"rollingShutter",
         parse(R"j({"amount":0.5,"scanDirection":"Top to Bottom","customStrength":0.2,"useCustomStrength":false,
                   "analyzeMotion":true,"renderQuality":"High"})j"),
         parse(R"j({"amount":0.5,"useCustomStrength":0,"analyzeMotion":1})j"), u"Rolling Shutter Correction"_s, false,
         u"Rolling shutter correction applied."_s},
        {"objectTracking", Json::array(), parse(R"j({"tracking_targets":"[]"})j"), u"Apply Object Tracking"_s, true,
         u"Object tracking applied to 0 targets."_s},
        {"timecodeOverlay", toJson(overlay), parse(R"j({"customText":"DRAFT","fontSize":32})j"),
         u"Timecode Generator Overlay"_s, false, u"Timecode overlay applied."_s},
        {"timelapse", parse(R"j({"speedMultiplier":4,"deflickerEnabled":true,"outputFPS":30,"mode":"Standard"})j"),
         parse(R"j({"speedMultiplier":4,"deflickerEnabled":1,"outputFPS":30,"mode":"Standard"})j"), u"Timelapse"_s,
         false, u"Timelapse applied."_s},
        {"skyReplacement",
         parse(R"j({"preset":{"id":"sunset","name":"Golden Sunset","category":"Warm"},"intensity":0.8,
                   "blendOpacity":0.6,"reflection":0.3,"depthFade":true,"saturation":0.2,"hueShift":-30})j"),
         parse(R"j({"preset":"sunset","presetName":"Golden Sunset","intensity":0.8,"blendOpacity":0.6,
                   "reflection":0.3,"depthFade":true,"saturation":0.2,"hueShift":-30})j"),
         u"Sky Replacement: Golden Sunset"_s,
         true,
         u"Sky 'Golden Sunset' applied."_s,
         true,
         {u"depthFade"_s}},
        {"mosaicLayout", parse(R"j([{"id":"a","x":0,"y":0,"w":0.5,"h":1,"borderWidth":2,"cornerRadius":4}])j"),
         parse(R"j({"cellCount":1,
                   "cellsJSON":"[{\"id\":\"a\",\"x\":0,\"y\":0,\"w\":0.5,\"h\":1,\"borderWidth\":2,\"cornerRadius\":4}]"})j"),
         u"Mosaic Layout"_s, false, u"Mosaic layout applied (1 cells)."_s},
        {"verticalReframe", parse(R"j({"aspect":"4:5 Portrait","horizontalBias":0.25})j"),
         parse(R"j({"aspect":"4:5 Portrait","horizontalBias":0.25,
                   "settingsJSON":"{\"aspect\":\"4:5 Portrait\",\"horizontalBias\":0.25}"})j"),
         // Committed on every change of the panel, which stays open.
         u"Vertical Reframe"_s, false, u"Reframe '4:5 Portrait' applied."_s, false},
        {"videoDenoise", parse(R"j({"lumaAmount":0.456,"chromaAmount":0.3})j"),
         parse(
             R"j({"lumaAmount":0.456,"chromaAmount":0.3,"settingsJSON":"{\"lumaAmount\":0.456,\"chromaAmount\":0.3}"})j"),
         // Committed on every change of the panel, which stays open.
         u"Video Denoise"_s, false, u"Denoise applied (L:45% C:30%)."_s, false},
        {"speedRamp",
         parse(R"j({"points":[{"t":0,"speed":1}],"mode":"Hold Frame","preservePitch":false})j"),
         parse(
             R"j({"mode":"Hold Frame","preservePitch":false,"pointCount":1,"pointsJSON":"[{\"t\":0,\"speed\":1}]"})j"),
         u"Speed Ramp (Hold Frame)"_s,
         false,
         u"Speed ramp applied (Hold Frame, 1 point)."_s,
         true,
         {u"preservePitch"_s}},
        {"titleAnimation", toJson(title), parse(R"j({"presetID":"pop","duration":0.4,"easing":"ease"})j"),
         u"Title Animation: pop"_s, false, u"Title animation applied."_s},
        {"customMotion",
         parse(R"j({"nodes":[{"x":0,"y":0}],"loop":true,"loopCount":3,"smoothPath":true})j"),
         parse(R"j({"nodesJSON":"[{\"x\":0,\"y\":0}]","loop":true,"loopCount":3,"smoothPath":true})j"),
         u"Custom Motion (1 nodes)"_s,
         false,
         u"Custom motion applied."_s,
         true,
         {u"loop"_s, u"smoothPath"_s}},
        {"videoRetime",
         parse(R"j({"speed":0.5,"reversed":true})j"),
         parse(R"j({"speed":0.5,"reversed":true,"settingsJSON":"{\"speed\":0.5,\"reversed\":true}"})j"),
         u"Retime: 0.50×"_s,
         false,
         u"Retime 0.50× applied."_s,
         false,
         {u"reversed"_s}},
        {"eq", eqBands, Json{{"bands", Json::array({1, 2, 3})}}, u"EQ"_s, false, u"EQ applied (2 bands active)."_s},
        {"compressor", toJson(compressor), parse(R"j({"ratio":3.9,"enabled":0})j"), u"Compressor / Dynamics"_s, false,
         u"Dynamics applied (ratio 3:1)."_s},
        {"noiseReduction", toJson(noise), parse(R"j({"reduction":12.5})j"), u"Noise Reduction"_s, false,
         u"Noise Reduction applied (12 dB)."_s},
        {"timecodeBurnIn", toJson(burnIn), parse(R"j({"startOffset":10,"format":"HH:MM:SS:FF"})j"),
         u"Timecode Burn-In"_s, false, u"Timecode burn-in applied."_s},
        {"hdr", parse(R"j({"format":"HDR10","maxCLL":1000,"showHDRClipping":true,"toneMappingMethod":"Reinhard"})j"),
         parse(R"j({"format":"HDR10","maxCLL":1000,"showHDRClipping":1})j"), u"HDR"_s, false,
         u"HDR settings applied."_s, false},
        {"lensCorrection", parse(R"j({"enabled":true,"distortionAmount":-0.2,"lensProfile":"GoPro Hero 11"})j"),
         parse(R"j({"enabled":1,"distortionAmount":-0.2,"lensProfile":"GoPro Hero 11"})j"), u"Lens Correction"_s, false,
         u"Lens Correction applied."_s, false},
        {"audioGate", toJson(gate), parse(R"j({"thresholdDB":-35,"rangeDB":-80})j"), u"Audio Gate"_s, false,
         u"Audio gate applied."_s},
        {"deBreath",
         parse(R"j({"breaths":[{"id":"a","startFrame":3,"durationFrames":4,"confidence":0.9,"isEnabled":true}],
                   "attenuationDB":-12,"fadeFrames":3,"roomToneFill":false})j"),
         parse(R"j({"breathCount":1,"threshold":-12,"windowMs":3,"breathsJSON":"[{\"start\":3,\"length\":4}]"})j"),
         u"Audio De-Breath"_s, false, u"1 breath suppressed."_s},
        {"deBreath", parse(R"j({"breaths":[],"attenuationDB":-12,"fadeFrames":3,"roomToneFill":true})j"),
         parse(R"j({"breathCount":0})j"), u"Audio De-Breath"_s, false, u"0 breaths suppressed."_s, false},
        {"pitchShift", parse(R"j({"semitones":2,"cents":-15,"formantShift":0,"enabled":true})j"),
         parse(R"j({"semitones":2,"cents":-15,"formantShift":0})j"), u"Pitch Shift"_s, false,
         u"Pitch shift applied (+2.0 st / -15 ¢)."_s},
        {"audioSyncOffset",
         parse(R"j({"offsetMs":-12.4,"channelDelays":[{"id":"d","channelName":"L","delayMs":2.5,"isEnabled":true}]})j"),
         parse(R"j({"offsetMs":-12.4,
                   "channelDelaysJSON":"[{\"id\":\"d\",\"channelName\":\"L\",\"delayMs\":2.5,\"isEnabled\":true}]"})j"),
         u"Audio Sync Offset -12ms"_s, false, u"Audio sync offset applied."_s},
        {"motionTemplate", parse(R"j({"id":"t1","name":"Lower Third","category":"Lower Thirds","duration":5})j"),
         parse(R"j({"templateID":"t1","templateName":"Lower Third","category":"Lower Thirds"})j"),
         u"Apply Template: Lower Third"_s, false, QString(), false},
        {"pitchShift", parse(R"j({"semitones":0,"cents":0,"formantShift":3})j"), parse(R"j({"formantShift":3})j"),
         u"Pitch Shift"_s, false, u"Pitch shift applied (Reset)."_s},
    };
}

// Every flag and whole number of a row's parameters is a double, unless the row
// names the key as a true/false one.
void expectNoIntegers(const CodableValue& value, const QStringList& boolKeys, const QString& key = {})
{
    // No key is exempt from this: even counts such as `hintCount` have to be stored as doubles.
    EXPECT_NE(value.kind(), CodableValue::Kind::int_) << key.toStdString();
    if (value.kind() == CodableValue::Kind::bool_) {
        EXPECT_TRUE(boolKeys.contains(key)) << key.toStdString() << " is stored as a flag";
    }
    // Elements have no key of their own, so they are judged under the key of the array that holds
    // them.
    if (const auto* array = value.asArray()) {
        for (const CodableValue& element : *array)
            expectNoIntegers(element, boolKeys, key);
    }
    // Each member is judged under its own key, at whatever depth. That is why `keyframeAnimation`
    // can list `enabled`, which sits inside the objects of its `curves` array and not at the top
    // level.
    if (const auto* object = value.asObject()) {
        for (auto it = object->cbegin(); it != object->cend(); ++it)
            expectNoIntegers(it.value(), boolKeys, it.key());
    }
}

// The first number anywhere in the value becomes NaN; false when it has none.
bool poison(Json& value)
{
    // Booleans are not numbers to `is_number`, so they are passed over: in the `filmGrain` case
    // `enabled` is left alone and `grainAmount` becomes NaN. An integer is hit as well and turns
    // into a floating-point value.
    if (value.is_number()) {
        value = std::nan("");
        return true;
    }
    // True for arrays and objects alike. The loop takes references, so the change lands in the
    // caller's value, and the early return leaves the later numbers as they were.
    if (value.is_structured()) {
        for (Json& element : value)
            if (poison(element))
                return true;
    }
    return false;
}

// Gives each case a store whose target clip already holds two effects, so that the ways of placing
// an effect can be told apart. The status and close callbacks only record what they receive, for
// the tests to inspect afterwards.
class EffectWriterRowsTest : public StoreTest, public ::testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override
    {
        // The override hides the base set-up, so it has to be called by hand, and before
        // `makeStore` is used below.
        StoreTest::SetUp();
        row = EffectWriterRows::find(QString::fromLatin1(GetParam().row));
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can use `row`
        // without checking it. It also catches a case whose name matches no row.
        ASSERT_NE(row, nullptr) << GetParam().row;
        Timeline t =
            timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)}, {connected(u"k1"_s, 10, 20, u"c1"_s)});
        // The target carries another effect and an earlier, disabled one of the row's type.
        Clip& target = t.primaryStoryline[targetIndex()];
        // A bystander of a different type, placed first. A write that reorders the stack or
        // touches the wrong effect shows up as a change at index 0.
        Effect other;
        other.id = u"other"_s;
        other.type = test::storedEffectType(u"other_fx"_s);
        Effect old;
        old.id = u"old"_s;
        old.type = row->effectType;
        // Disabled on purpose: a row that rewrites this effect must leave it off, while a row that
        // replaces it must produce an enabled one.
        old.enabled = false;
        // A key that the cases do not expect, used to tell merging from replacing: it survives
        // when new parameters are merged in and disappears when the whole set is replaced. It is a
        // double, so it passes the check against integers when it is kept.
        old.parameters = {{u"legacy"_s, CodableValue(1.0)}};
        target.editDetails().effects = {other, old};
        // A copy taken before the store gets the project, used as the reference for exact undo and
        // for refused writes.
        seeded = t;
        store = makeStore(project({t}));
    }
    // Must agree with the default selection in `context`: rows that write to the selected clip are
    // given c2, which is index 1, and rows that take the first storyline clip write to c1 at index
    // 0 whatever is selected.
    qsizetype targetIndex() const { return row->target == EffectWriterRow::Target::firstStorylineClip ? 0 : 1; }
    // Reads `store` at the moment of the call, so a test that swaps the store must do so before
    // asking for a context. The callbacks capture the fixture, which outlives each apply.
    PanelApplyContext context(const QString& selected = u"c2"_s)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     // Appended rather than overwritten, so a test can also notice
                                     // a message that is reported twice.
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    // Returns a copy, so pointers into the result stay valid while the test undoes and redoes. It
    // needs a current timeline and an index within the primary storyline.
    QList<Effect> stackOf(qsizetype index) const
    {
        return store->currentTimeline()->primaryStoryline.at(index).details().effects;
    }

    // Points at the entry that `EffectWriterRows::find` returned; the fixture does not own it.
    const EffectWriterRow* row = nullptr;
    Timeline seeded;
    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
    // The show flags of the panels that were asked to close, in order. An empty list means that
    // the panel stayed open.
    QStringList closed;
};

// Covers the success path from end to end: one undo step with the right name, the message, the
// close flag, the place in the stack, the stored parameters, and finally undo and redo.
TEST_P(EffectWriterRowsTest, WritesTheRowAsOneNamedStep)
{
    const RowCase& c = GetParam();
    // Fatal, because the checks that follow read the undo step and the written effect, which exist
    // only after a commit.
    ASSERT_EQ(EffectWriterRows::apply(context(), *row, c.argument), EffectWriterRows::WriteOutcome::committed);

    // Exactly one step, even for rows that first remove an earlier effect, so a single undo takes
    // back the whole press.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), c.undoName);
    EXPECT_EQ(store->undoStack().last()->isAIGenerated(), c.isAIGenerated);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(statuses.isEmpty()) << "the row reports nothing";
    } else {
        ASSERT_EQ(statuses.size(), 1);
        EXPECT_EQ(statuses.last().first, c.message);
        EXPECT_EQ(statuses.last().second, WorkspaceActionTone::success);
    }
    // Compares whole lists, so closing twice or closing another panel's flag fails as well as not
    // closing.
    EXPECT_EQ(closed, c.closes ? QStringList{row->showFlag} : QStringList{});

    // The stack after, by placement: the other effect stays first.
    const QList<Effect> stack = stackOf(targetIndex());
    // Guards the access to the first element and to index 1 below. The seeded stack has two
    // effects, and no placement may leave fewer.
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack.first().id, u"other"_s);
    const Effect* written = nullptr;
    // The placement decides what becomes of the seeded effect with id "old". Each branch checks
    // the stack size before it takes a pointer, so `written` is set whenever the code after the
    // switch is reached.
    switch (row->placement) {
    case EffectWriterRow::Placement::upsert:
    case EffectWriterRow::Placement::upsertWhole:
        ASSERT_EQ(stack.size(), 2) << "the earlier effect is rewritten in place";
        written = &stack.at(1);
        EXPECT_EQ(written->id, u"old"_s);
        EXPECT_FALSE(written->enabled) << "a disabled effect stays disabled";
        // The one difference between the two upserts: `upsert` merges into the existing parameters
        // and keeps `legacy`, while `upsertWhole` swaps the whole set and drops it.
        EXPECT_EQ(written->parameters.contains(u"legacy"_s), row->placement == EffectWriterRow::Placement::upsert);
        break;
    case EffectWriterRow::Placement::replaceType:
        ASSERT_EQ(stack.size(), 2) << "the earlier effect of the type is gone";
        written = &stack.at(1);
        // The type and position are the same as before, so only a different id shows that a new
        // effect took the old one's place. Being new, it is enabled, although the old one was not.
        EXPECT_NE(written->id, u"old"_s);
        EXPECT_TRUE(written->enabled);
        break;
    case EffectWriterRow::Placement::append:
        // Two seeded effects plus the new one make three, with the new one last.
        ASSERT_EQ(stack.size(), 3) << "the earlier effect of the type stays";
        EXPECT_EQ(stack.at(1).id, u"old"_s);
        written = &stack.at(2);
        break;
    }
    EXPECT_EQ(written->type, row->effectType);
    // Only the keys named by the case are compared, so further parameters are allowed. The second
    // `autoColor` case, for example, names nothing but `strength`.
    for (auto it = c.expect.begin(); it != c.expect.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        ASSERT_TRUE(written->parameters.contains(key)) << it.key();
        const CodableValue& value = written->parameters.value(key);
        // The expected `[1,2,3]` only stands for a length of three; the contents of the bands are
        // not compared.
        if (key == u"bands"_s) {
            EXPECT_EQ(value.asArray()->size(), it.value().size());
            continue;
        }
        // JSON equality treats 1 and 1.0 as the same number but not 1 and true. An expected
        // `"enabled":1` therefore fails if the flag was stored as a boolean, while whole numbers
        // in the table can be written without a fraction.
        EXPECT_EQ(unordered(toJson(value)), unordered(it.value())) << it.key();
        EXPECT_EQ(value.kind() == CodableValue::Kind::string, it.value().is_string()) << it.key();
    }
    // Goes over all stored parameters, including those the case does not name, since the
    // comparison above cannot tell an integer from an equal double.
    for (auto it = written->parameters.cbegin(); it != written->parameters.cend(); ++it)
        expectNoIntegers(it.value(), c.boolKeys, it.key());

    // Undo restores the timeline exactly; redo brings the same result back.
    const Timeline after = *store->currentTimeline();
    // The state before the undo was copied into `after`, so redo is held to the identical
    // timeline, effect ids included. A redo that generated a fresh id would fail here.
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), seeded);
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), after);
}

// Selects the connected clip k1, which carries no effects, so an upsert has nothing to rewrite and
// must create an effect. This is where the id of a new effect can be seen.
TEST_P(EffectWriterRowsTest, ANewEffectTakesThePrefixedIdOrAnUpperCaseUuid)
{
    if (row->target == EffectWriterRow::Target::firstStorylineClip)
        GTEST_SKIP() << "the first storyline clip is the seeded one";
    ASSERT_EQ(EffectWriterRows::apply(context(u"k1"_s), *row, GetParam().argument),
              EffectWriterRows::WriteOutcome::committed);
    const QList<Effect> stack = store->currentTimeline()->connectedClips.first().details().effects;
    ASSERT_EQ(stack.size(), 1);
    // Without a prefix the id must be a bare UUID in upper case: 8, then three groups of 4, then
    // 12 hexadecimal digits, with no braces. With a prefix it is the prefix followed by the clip
    // id, here ending in "k1".
    if (row->idPrefix.isEmpty()) {
        EXPECT_TRUE(
            QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s).match(stack.first().id).hasMatch())
            << stack.first().id.toStdString();
    } else {
        EXPECT_EQ(stack.first().id, row->idPrefix + u"k1"_s);
    }
}

// A selection that names a missing clip is `refused`, which differs from an empty selection, where
// the outcome is `stopped`. Both tell the user why, with different texts.
TEST_P(EffectWriterRowsTest, AClipThatLeftTheTimelineIsRefusedWithoutAStep)
{
    if (row->target == EffectWriterRow::Target::firstStorylineClip)
        GTEST_SKIP() << "the row takes whatever clip comes first";
    EXPECT_EQ(EffectWriterRows::apply(context(u"gone"_s), *row, GetParam().argument),
              EffectWriterRows::WriteOutcome::refused);
    EXPECT_TRUE(store->undoStack().isEmpty());
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().first, PanelApply::clipGone());
    EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);
}

TEST_P(EffectWriterRowsTest, ANonFiniteValueIsRefusedAndThePanelStaysOpen)
{
    Json argument = GetParam().argument;
    // Works on the local copy, so the shared case stays intact. Cases without any number, such as
    // `paletteReference` with its hex strings, have nothing to spoil and are skipped.
    if (!poison(argument))
        GTEST_SKIP() << "the result holds no number";
    EXPECT_EQ(EffectWriterRows::apply(context(), *row, argument), EffectWriterRows::WriteOutcome::refused);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(*store->currentTimeline(), seeded);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().first, EffectWriterParameters::notANumber());
    EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);
    // Makes no exception for rows whose close rule is `Close::always`, unlike the test without a
    // timeline: a rejected value leaves the panel open so that it can be corrected.
    EXPECT_TRUE(closed.isEmpty());
}

TEST_P(EffectWriterRowsTest, WithoutATimelineNothingIsWritten)
{
    // Replaces the store built in `SetUp`; the context is created after this, so it refers to the
    // new one.
    store = makeStore(std::nullopt);
    EXPECT_EQ(EffectWriterRows::apply(context(), *row, GetParam().argument), EffectWriterRows::WriteOutcome::stopped);
    EXPECT_TRUE(store->undoStack().isEmpty());
    // Unlike an empty selection, which is also `stopped`, a missing timeline produces no message.
    EXPECT_TRUE(statuses.isEmpty());
    // The only thing that may still happen here is the close request of a row marked
    // `Close::always`; the other rows must leave their panel alone.
    EXPECT_EQ(closed.isEmpty(), row->close != EffectWriterRow::Close::always)
        << "only a panel that closes whatever happened closes";
}

// GoogleTest needs unique names made of letters, digits and underscores. Several rows have more
// than one case, so the index is added: the first entry becomes `lut_0`, and the two `deBreath`
// cases get different endings.
std::string caseName(const ::testing::TestParamInfo<RowCase>& info)
{
    return std::string(info.param.row) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EffectWriterRows, EffectWriterRowsTest, ::testing::ValuesIn(rowCases()), caseName);

// A panel's Apply that cannot make its edit says why: no row stops in silence.
class PanelActionsAct : public EffectWriterRowsTest { };

// Checks the refusal and then the success in one store, so it also shows that the failed press
// left nothing behind that would affect the next one.
TEST_P(PanelActionsAct, WithoutASelectedClipApplySaysWhyAndMakesNoStep)
{
    if (row->target == EffectWriterRow::Target::firstStorylineClip)
        GTEST_SKIP() << "writes to the first storyline clip, whatever is selected";
    // An empty id means that nothing is selected, in contrast to an id that is no longer on the
    // timeline.
    EXPECT_EQ(EffectWriterRows::apply(context(QString()), *row, GetParam().argument),
              EffectWriterRows::WriteOutcome::stopped);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(*store->currentTimeline(), seeded);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().first, PanelApply::selectClipFirst());
    EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);

    // With the clip selected the same press is one named step, undone exactly.
    statuses.clear();
    ASSERT_EQ(EffectWriterRows::apply(context(), *row, GetParam().argument), EffectWriterRows::WriteOutcome::committed);
    // Still one step in total, which confirms that the earlier press without a selection added
    // none.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), GetParam().undoName);
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), seeded);

    // The animator's Apply with no keyframe at all says so rather than nothing.
    if (row->name == u"keyframeAnimation"_s) {
        statuses.clear();
        // Taken after the undo above and compared relatively, so the check does not depend on how
        // the stack counts undone steps.
        const qsizetype steps = store->undoStack().size();
        // Only a result without any keyframes is refused. The table's own case has an empty
        // `Scale` curve next to an `Opacity` curve with one keyframe, and it commits with "2
        // params". An empty list is not an error in general either: `objectTracking` commits with
        // 0 targets.
        EXPECT_EQ(EffectWriterRows::apply(context(), *row, Json::array()), EffectWriterRows::WriteOutcome::refused);
        EXPECT_EQ(store->undoStack().size(), steps);
        ASSERT_EQ(statuses.size(), 1);
        EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);
        EXPECT_TRUE(statuses.first().first.contains(u"no keyframe"_s));
    }
}

// Deriving from the fixture shares its set-up but not its tests, and each derived suite needs its
// own instantiation to run over the table.
INSTANTIATE_TEST_SUITE_P(EveryPanelRow, PanelActionsAct, ::testing::ValuesIn(rowCases()), caseName);

// A press that would leave the clip as it stands records no step and says so.
class NoEmptySteps : public EffectWriterRowsTest { };

// The first press has to commit, since the seeded effect lacks the case's parameters; the second
// finds the clip as it would leave it and must be refused.
TEST_P(NoEmptySteps, TheSameResultPressedAgainRecordsNoStepAndSaysWhy)
{
    if (row->placement == EffectWriterRow::Placement::append)
        GTEST_SKIP() << "each press adds one more effect of the type";
    ASSERT_EQ(EffectWriterRows::apply(context(), *row, GetParam().argument), EffectWriterRows::WriteOutcome::committed);
    const Timeline once = *store->currentTimeline();
    statuses.clear();
    EXPECT_EQ(EffectWriterRows::apply(context(), *row, GetParam().argument), EffectWriterRows::WriteOutcome::refused);
    EXPECT_EQ(store->undoStack().size(), 1) << "no second, empty step";
    // Pins the effect ids too, so a row that replaces effects of its type must leave the effect of
    // the first press in place instead of swapping in an equal one with a new id.
    EXPECT_EQ(*store->currentTimeline(), once);
    // Rows that coalesce are still held to the refusal and the unchanged timeline above; only the
    // message goes unchecked for them.
    if (row->coalesces)
        return; // a drag that rests in place says nothing
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses.first().first.startsWith(u"Nothing was changed: "_s)) << statuses.first().first.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPanelRow, NoEmptySteps, ::testing::ValuesIn(rowCases()), caseName);

// Goes from rows to cases, while the fixture's set-up goes from cases to rows by looking each name
// up. Together they keep the table and the row list in step, so a new row needs a case here before
// this passes.
TEST(EffectWriterRowsTable, EveryRowHasACaseAndAnOwnerPanel)
{
    const QList<RowCase> cases = rowCases();
    QStringList names;
    for (const EffectWriterRow& row : EffectWriterRows::all()) {
        // Rows are looked up by name, so of two rows with the same name one could not be reached
        // reliably.
        EXPECT_FALSE(names.contains(row.name)) << "one row per name: " << row.name.toStdString();
        names.append(row.name);
        EXPECT_TRUE(row.showFlag.startsWith(u"show"_s)) << row.name.toStdString();
        EXPECT_TRUE(
            std::any_of(cases.begin(), cases.end(), [&](const RowCase& c) { return row.name == QLatin1String(c.row); }))
            << row.name.toStdString() << " has no case";
    }
}

// Needs no case parameter, since its test walks the whole table itself; it takes the temporary
// directory and the store helpers from the base.
class EffectWriterPackageTest : public StoreTest { };

// Puts the effects of all rows and of three separate writers into one project, saves it as a
// package, reads it back and compares the two.
TEST_F(EffectWriterPackageTest, ATimelineWithEveryRowSavesAndReloadsAsTheSameDocument)
{
    // Has a third clip, c3, so that the layer compositor can write to a clip other than the
    // selected c2.
    std::unique_ptr<EditorStore> store =
        makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30), clip(u"c3"_s, 60, 30)},
                                    {connected(u"k1"_s, 10, 20, u"c1"_s)})}));
    // Both callbacks are left empty because only the stored effects matter here. The same context
    // serves all writes, so their edits pile up in one store.
    const PanelApplyContext context{*store, u"c2"_s, {}, {}};
    for (const RowCase& c : rowCases())
        EXPECT_EQ(EffectWriterRows::apply(context, QString::fromLatin1(c.row), c.argument),
                  EffectWriterRows::WriteOutcome::committed)
            << c.row;
    // These three writers are not in the row table and are called directly. In the braces, the
    // inner list of key and value pairs becomes one JSON object, and the outer list makes it an
    // array with a single element.
    oryn::CreativeAudioEffectWriter::write(context, Json::array({{{"effectType", "Bit Crush"}, {"intensity", 0.7}}}));
    oryn::LayerCompositorEffectWriter::write(context, u"c3"_s, u"screen"_s, 0.5);
    oryn::SceneTransitionEffectWriter::write(
        context, Json::array({{{"suggestedTransition", "Cross Dissolve"}, {"durationFrames", 10}}}));
    // Keeps the comparison below from passing on a nearly empty clip. Half the number of cases
    // leaves room for rows that write to c1 and for repeated cases of one row that rewrite the
    // same effect.
    ASSERT_GE(store->currentTimeline()->primaryStoryline.at(1).details().effects.size(), rowCases().size() / 2);

    const QString package = m_dir->path() + u"/Rows."_s + QLatin1String(ProjectPackageStore::kPackageExtension);
    // The package is a directory, and it is created first because the document is written to a
    // path inside it.
    ASSERT_TRUE(QDir().mkpath(package));
    const QString document = package + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    // Writing takes the path of the document itself, while reading takes the package directory and
    // finds the document in it.
    ASSERT_TRUE(ProjectPackageStore::write(*store->project(), document).has_value());
    const auto read = ProjectPackageStore::readProject(package);
    // Fatal, because `read` is dereferenced below, and the error text is available only when the
    // read has failed.
    ASSERT_TRUE(read.has_value()) << read.error().message().toStdString();
    // The document keeps whole numbers without a fraction, so a whole double reads
    // back as an integer (readers take either); what the package holds is the same
    // document again, byte for byte, and every effect keeps its id, type and place.
    EXPECT_EQ(encodeJson(toJson(read->timelines.first())), encodeJson(toJson(store->project()->timelines.first())));
    // Lists the id and type of each effect, clip by clip, first for the storyline and then for the
    // connected clips. A clip without effects adds an empty list, so an effect that moved to a
    // neighbouring clip shows up as a difference.
    const auto stacks = [](const Timeline& t) {
        QList<QStringList> all;
        for (const ClipList* lane : {&t.primaryStoryline, &t.connectedClips}) {
            for (const Clip& clip : *lane) {
                QStringList ids;
                for (const Effect& e : clip.details().effects)
                    ids.append(e.id + u' ' + e.type.name());
                all.append(ids);
            }
        }
        return all;
    };
    // Compares the decoded models rather than their encoded text, so ids, types and order are
    // checked as the editor would see them after a reload.
    EXPECT_EQ(stacks(read->timelines.first()), stacks(store->project()->timelines.first()));
}

} // namespace
} // namespace oryn::test
