// Every effect type a writer, panel, browser row or assistant command can put on a
// clip is drawn or heard: at a setting away from neutral, the frame the viewer and
// the export draw, or the sound the mix makes, differs from the clip without it.
// The types are gathered from the registries themselves (the type names, the
// picture nodes, the sound treatments, the browser's rows and the panels' effect
// writers), so an effect added later is checked without touching this file; a type
// that by design changes no pixel or sample is listed once below with its reason.
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Color/ClipColorGradePreset.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Models/Video/ScalerConfig.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Models/Workspace/LayoutCell.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QSet>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Parameters = QMap<QString, CodableValue>;
using Object = CodableValue::Object;

// ---- The reviewed list ----

/// Types this table does not see change a picture or a sound, each with why. A
/// record (it changes nothing, nor does the step that writes it) and a type not
/// drawn yet must not be announced as "applied"; a type drawn elsewhere names what
/// draws it and where that is measured.
enum class Why {
    record, ///< kept for another reader (a plan, a marker, a name): no pixel, no sample
    drawnElsewhere, ///< drawn or heard, but not on the clip this table builds
    notDrawnYet, ///< nothing draws it yet: it must not say "applied"
};
// The type and its why drive the tests: the first expects a listed type to change nothing on this
// table's clip, the last picks by why the types whose writer messages it checks. The reason is
// text for whoever edits the list.
struct Undrawn {
    EffectType type;
    Why why;
    const char* reason;
};
// clang-format off
const Undrawn kUnseen[] = {
    {EffectTypeName::transition, Why::record, "a clip's transition is drawn from its transition record, not from this entry"},
    {EffectTypeName::blendMode, Why::drawnElsewhere, "a record of the compositor's choice; the same step sets the clip's blend mode, which the renderer draws over the layers below (BlendModesTest)"},
    {EffectTypeName::videoRetime, Why::drawnElsewhere, "how a retimed clip picks its frames and keeps its pitch; the speed is the clip's own, set in the same step (ClipTimeMap tests)"},
    {EffectTypeName::colorPaletteReference, Why::record, "the swatches the colour tools match against"},
    {EffectTypeName::motionTemplate, Why::record, "names the template whose clips the same step inserts"},
    {EffectTypeName::dualSystemSync, Why::record, "the sync's result; the same step moves the clips"},
    {EffectTypeName::aiColorMatchSource, Why::record, "marks the reference clip of the assistant's colour match"},
    {EffectTypeName::aiColorMatchTarget, Why::record, "marks a clip the assistant's colour match reads, with its reference"},
    {EffectTypeName::aiReframeSuggest, Why::record, "a reframe the assistant suggests, for the user to take up"},
    {EffectTypeName::aiTitleStyle, Why::record, "a title style the assistant suggests"},
    {EffectTypeName::aiPhase4ColorAssist, Why::record, "a step of the assistant's feature ladder, for its report"},
    {EffectTypeName::aiPhase4FeatureStack, Why::record, "a step of the assistant's feature ladder, for its report"},
    {EffectTypeName::ambientSound, Why::record, "names what made the inserted clip's sound: the sound is the clip's media"},
    {EffectTypeName::soundDesignItem, Why::record, "names the library item whose sound the inserted clip plays"},
    {EffectTypeName::aiVoiceClone, Why::record, "names the voice that spoke the inserted clip's sound"},
    {EffectTypeName::textToSpeech, Why::record, "names the text the inserted clip's speech was made from"},
    {EffectTypeName::musicGenerator, Why::record, "names what made the inserted music clip"},
    {EffectTypeName::transform, Why::drawnElsewhere, "carries the transform's keyframes, drawn by the clip's motion (ClipMotionTest)"},
    {EffectTypeName::motion, Why::drawnElsewhere, "carries motion keyframes, drawn by the clip's motion (ClipMotionTest)"},
    {EffectTypeName::videoAnimation, Why::drawnElsewhere, "its curves' keyframes move the clip (ClipMotionTest)"},
    {EffectTypeName::audioEffectChain, Why::drawnElsewhere, "heard through the entries it holds (AudioEffectChainCodec::expand)"},
    {EffectTypeName::audioChannelRouting, Why::drawnElsewhere, "routes a clip's channels in the mix (ChannelRoutingTest)"},
    {EffectTypeName::audioDebreath, Why::drawnElsewhere, "lowers breaths between phrases; a steady sound has none (Repair tests)"},
    {EffectTypeName::toneGenerator, Why::drawnElsewhere, "the sound of a generated tone clip (ToneClipSource)"},
    {EffectTypeName::captionBurn, Why::drawnElsewhere, "drawn on caption clips (SubtitleClips)"},
    {EffectTypeName::captionStyle, Why::drawnElsewhere, "the style of caption clips (SubtitleClips)"},
    {EffectTypeName::subtitleStyle, Why::drawnElsewhere, "the style of caption clips (SubtitleClips)"},
    {EffectTypeName::titleAnimation, Why::drawnElsewhere, "animates title clips (TitleAnimatorTest)"},
    {EffectTypeName::titleMotion, Why::drawnElsewhere, "the motion of title clips (TitleAnimatorTest)"},
    {EffectTypeName::titleStyle, Why::drawnElsewhere, "the style of title clips"},
    {EffectTypeName::titleGenerator, Why::drawnElsewhere, "the template of an inserted title clip"},
    {EffectTypeName::timecodeBurnIn, Why::drawnElsewhere, "painted over the finished frame by the player and the exporter (TimecodeBurnInPainter)"},
    {EffectTypeName::timecodeOverlay, Why::drawnElsewhere, "painted over the finished frame by the player and the exporter (TimecodeBurnInPainter)"},
    {EffectTypeName::hdr, Why::drawnElsewhere, "tone-maps HDR sources; an SDR picture passes through (HDRToneMapRenderTest)"},
    {EffectTypeName::skyReplacement, Why::drawnElsewhere, "replaces the sky it finds; this picture has none (SkyReplacementTest)"},
    {EffectTypeName::objectTracking, Why::drawnElsewhere, "drawn along the paths its own tracking finds (TrackedOverlaysTest)"},
    {EffectTypeName::motionGraphic, Why::drawnElsewhere, "a motion graphic clip's picture from its template (MotionGraphicRenderTest)"},
    {EffectTypeName::lut, Why::drawnElsewhere, "a LUT file's look, read from the file it names (ColourNodesTest)"},
    {EffectTypeName::lutStackEntry, Why::drawnElsewhere, "one entry of the advanced grade's LUT stack, drawn there from its file"},
    {EffectTypeName::aiTrackingRepair, Why::drawnElsewhere, "repairs the tracking lines it finds; this picture has none (TapeRestorationTest)"},
    {EffectTypeName::aiStabilize, Why::drawnElsewhere, "takes out the shake it finds between frames; this picture has none (TapeRestorationTest)"},
    {EffectTypeName::aiFlickerNormalize, Why::drawnElsewhere, "evens out the brightness it finds flickering; this picture holds steady (TapeRestorationTest)"},
    {EffectTypeName::aiDropoutConceal, Why::drawnElsewhere, "fills the dropouts it finds; this picture has none (TapeRestorationTest)"},
    {EffectTypeName::aiLineCleanup, Why::drawnElsewhere, "levels the rows it finds off their neighbours; this picture has none (TapeRestorationTest)"},
    {EffectTypeName::rollingShutterCorrection, Why::notDrawnYet, "an earlier build's rolling shutter stamp; the inspector now writes the drawn rolling_shutter"},
    {EffectTypeName::objectRemoval, Why::notDrawnYet, "no writer stores it: the assistant's removal names no region and is refused before anything is stored; AI Object Remover's ai_object_removal draws"},
    {EffectTypeName::speedChange, Why::notDrawnYet, "no writer puts it on a clip; a clip's speed is its own field"},
};
// clang-format on

/// Settings the schemas cannot make up: stored lists (regions, lights) a type
/// draws from, or the kind of clip it works on. Used beside the generated settings.
struct Setting {
    EffectType type;
    Parameters parameters;
};

// Turns a JSON document into the nested value an effect parameter holds. A failed conversion is
// recorded as a test failure and the default value is returned, so the run goes on.
CodableValue stored(const Json& json)
{
    CodableValue value;
    EXPECT_TRUE(fromJson(json, value));
    return value;
}

// Some parameters keep their settings as JSON text in a string, not as a nested value; this makes
// that text from a model value. A failed encoding fails the test and gives an empty string.
template <class T>
QString textOf(const T& value)
{
    const auto bytes = encodeValue(value);
    EXPECT_TRUE(bytes);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

// The same for JSON that is already built, except that a failed encoding gives an empty string
// without a test failure of its own.
QString text(const Json& json)
{
    const auto bytes = encodeJson(json);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

// Builds the stored form of a curve: {{0, 0.3}, {1, 0.7}} becomes an array of two objects, x 0
// with y 0.3 and x 1 with y 0.7.
CodableValue points(std::initializer_list<std::pair<double, double>> xy)
{
    CodableValue::Array out;
    for (const auto& [x, y] : xy)
        out.append(CodableValue(Object{{u"x"_s, CodableValue(x)}, {u"y"_s, CodableValue(y)}}));
    return CodableValue(out);
}

// everyType() adds each entry to its type's settings, where it is tried before those made from a
// schema. A type may have several entries, as the parametric EQ does for its plain gains and its
// stored bands; each is tried by itself. Types listed in kUnseen may have entries too, such as the
// retime and the debreath: then the settings must still change nothing.
QList<Setting> storedSettings()
{
    ClipColorGradePreset preset;
    preset.id = u"p"_s;
    preset.name = u"Bright"_s;
    preset.exposure = 1;
    preset.saturation = 50;
    // A fixed date keeps the encoded preset the same from run to run.
    preset.createdDate = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    ReframeSettings reframe;
    reframe.enabled = true;
    VideoDenoiseSettings denoise;
    denoise.enabled = true;
    denoise.lumaAmount = 1;
    denoise.chromaAmount = 1;
    ClipRetimingSettings retime;
    retime.speed = 0.5;
    // Both points hold 0.25, so the speed is a steady quarter between them. At drawn frame 20 the
    // clip is then near source frame 5, where the moving test picture looks different.
    SpeedRampPoint slow;
    slow.speedFactor = 0.25;
    SpeedRampPoint slowEnd = slow;
    slowEnd.normalizedTime = 1;
    const QList<SpeedRampPoint> ramp{slow, slowEnd};
    // The path runs from 0.2 to 0.8 over the clip. The drawn frame, 20 of 60, lies a third of the
    // way along, so even motion puts x near 0.4, not yet at the 0.5 of the half way point.
    MotionPathNode from, to;
    from.normalizedX = 0.2;
    to.normalizedX = 0.8;
    to.normalizedTime = 1;
    const QList<MotionPathNode> path{from, to};
    LayoutCell cell;
    cell.w = 0.5;
    SecondaryColorCorrection secondary;
    secondary.id = u"s"_s;
    secondary.name = u"Lift"_s;
    secondary.qualifierWidth = 1;
    secondary.liftR = 0.3;
    secondary.gainR = 0.3;
    secondary.saturation = 0.5;
    // One region reaching from 0.3 to 0.6 both across and down, leaving picture on all sides of
    // it.
    const CodableValue box(Object{{u"x"_s, CodableValue(0.3)},
                                  {u"y"_s, CodableValue(0.3)},
                                  {u"width"_s, CodableValue(0.3)},
                                  {u"height"_s, CodableValue(0.3)}});
    // Shorthand for settings made only of numbers, which is all most sound treatments need.
    const auto numbers = [](std::initializer_list<std::pair<const char*, double>> values) {
        Parameters out;
        for (const auto& [key, value] : values)
            out.insert(QString::fromLatin1(key), CodableValue(value));
        return out;
    };
    // Keys and value shapes must be those the drawing or mixing code reads. A misspelt key would
    // leave the effect at its defaults, and the type could then be reported as neither drawn nor
    // heard.
    return {
        {EffectTypeName::aiObjectRemoval, {{u"targetBoxes"_s, CodableValue(CodableValue::Array{box})}}},
        // The sound treatments state no schema: a level away from neutral for each.
        {EffectTypeName::audioGain, numbers({{"gainDB", -12}})},
        {EffectTypeName::gainStaging, numbers({{"gainAdjustDB", -12}})},
        {EffectTypeName::audioLimiter, numbers({{"ceiling", -12}, {"release", 50}})},
        {EffectTypeName::audioNormalize, numbers({{"gainDB", -6}})},
        {EffectTypeName::audioDuck, numbers({{"duckDB", -12}})},
        {EffectTypeName::audioDenoise, numbers({{"reduction", 1}, {"sensitivity", 1}})},
        {EffectTypeName::audioDebreath, numbers({{"threshold", -40}, {"windowMs", 50}})},
        {EffectTypeName::audioDereverb, numbers({{"t60", 2}, {"strength", 1}})},
        {EffectTypeName::audioEq, numbers({{"low", 12}, {"mid", -12}, {"high", 12}})},
        {EffectTypeName::parametricEq, numbers({{"lowGain", 12}, {"midGain", -12}, {"highGain", 12}})},
        {EffectTypeName::pitchShift, numbers({{"semitones", 5}})},
        {EffectTypeName::parametricEq,
         {{u"bands"_s, stored(toJson(ParametricEQProcessor::inspectorBands(12, 0, -12, 0, 12)))}}},
        {EffectTypeName::audioSyncOffset, numbers({{"offsetMs", 40}})},
        // Stored lists and documents of the picture nodes.
        {EffectTypeName::colorBoard,
         {{u"mode"_s, CodableValue(u"Exposure"_s)},
          {u"pucks"_s,
           CodableValue(CodableValue::Array{CodableValue(Object{{u"id"_s, CodableValue(u"p"_s)},
                                                                {u"tonal"_s, CodableValue(u"Master"_s)},
                                                                {u"x"_s, CodableValue(0.5)},
                                                                {u"y"_s, CodableValue(0.9)},
                                                                {u"isActive"_s, CodableValue(1.0)}})})}}},
        {EffectTypeName::colorCurves, {{u"curve_Luma"_s, points({{0, 0.3}, {1, 0.7}})}}},
        {EffectTypeName::colorGradePreset, {{u"presetJSON"_s, CodableValue(text(toJson(preset)))}}},
        {EffectTypeName::advancedColorGrade,
         {{u"secondaries"_s, CodableValue(ColorPipelineJson::secondariesText({secondary}).value_or(QString()))}}},
        {EffectTypeName::verticalReframe,
         {{u"settingsJSON"_s, CodableValue(QString::fromUtf8(reframe.toJson().value_or("{}")))}}},
        {EffectTypeName::platformReframe, {{u"targetAspect"_s, CodableValue(u"9:16"_s)}}},
        {EffectTypeName::spatialConform, {{u"mode"_s, CodableValue(u"fill"_s)}}},
        {EffectTypeName::videoDenoise,
         {{u"settingsJSON"_s, CodableValue(QString::fromUtf8(denoise.toJson().value_or("{}")))}}},
        {EffectTypeName::videoRetime, {{u"settingsJSON"_s, CodableValue(textOf(retime))}}},
        {EffectTypeName::speedRamp, {{u"pointsJSON"_s, CodableValue(textOf(ramp))}}},
        {EffectTypeName::customMotion, {{u"nodesJSON"_s, CodableValue(textOf(path))}}},
        {EffectTypeName::mosaicLayout, {{u"cellsJSON"_s, CodableValue(textOf(QList<LayoutCell>{cell}))}}},
    };
}

// ---- What the registries can put on a clip ----

struct Origin {
    QStringList from; ///< which registries name the type
    QList<Parameters> settings; ///< the starting values they give it
};

// Gathers the types under their stored names, so one named by several registries is tested once
// with the settings of all of them. The map is sorted by name, which gives the test and its
// failure list a fixed order.
std::map<QString, Origin> everyType()
{
    std::map<QString, Origin> types;
    // Notes each source once per type, for the failure message, but keeps each non-empty set of
    // settings. Empty ones are dropped because schemaSettings() starts with an empty set and the
    // test adds one for a type that has no settings at all.
    const auto named = [&](EffectType type, const char* from, std::optional<Parameters> settings = {}) {
        Origin& o = types[type.name()];
        if (!o.from.contains(QString::fromLatin1(from)))
            o.from.append(QString::fromLatin1(from));
        if (settings && !settings->isEmpty())
            o.settings.append(*settings);
    };
    for (const EffectType type : EffectTypeName::all())
        named(type, "type names");
    const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
    for (const QString& name : nodes.types()) {
        // A name that has only a transition node is passed over: such a node joins two clips and
        // is not drawn from a clip's effect list.
        if (nodes.find(name, EffectNode::Role::effect) || nodes.find(name, EffectNode::Role::generator))
            named(test::storedEffectType(name), "picture nodes");
    }
    for (const EffectType type : AudioEffectRegistry::shared().types())
        named(type, "sound treatments");
    for (const EffectEntry& row : EffectsBrowserCatalogue::catalog()) {
        const auto action = EffectsBrowserCatalogue::action(row.id);
        // Rows without an action, or whose action is neither a video nor an audio effect, put no
        // effect type on a clip through this path and are skipped.
        if (action
            && (action->kind == EffectBrowserAction::Kind::videoEffect
                || action->kind == EffectBrowserAction::Kind::audioEffect))
            named(action->effectType, "effects browser", action->parameters);
    }
    // These rows supply only the type; the settings to try must come from the other sources.
    for (const EffectWriterRow& row : EffectWriterRows::all())
        named(row.effectType, "effect writers");
    for (const Setting& s : storedSettings())
        named(s.type, "stored settings", s.parameters);
    return types;
}

// Settings away from neutral, made from a node's schema: every number toward one
// end of its range (three ways), every flag turned, every choice moved on.
QList<Parameters> schemaSettings(const EffectNode& node)
{
    // The first set is empty, which tries the node at its own defaults. The four that follow move
    // all its parameters together.
    QList<Parameters> out{Parameters{}};
    for (const double at : {0.75, 1.0, 0.25, 0.0}) {
        Parameters p;
        for (const EffectParameterSchema& s : node.parameters) {
            switch (s.kind) {
            case EffectParameterSchema::Kind::number:
                // A range of -100 to 100 gives 50, 100, -50 and -100 in turn, so an effect that is
                // neutral in the middle or at one end still gets settings away from it.
                p.insert(s.key, CodableValue(s.minimum + (s.maximum - s.minimum) * at));
                break;
            case EffectParameterSchema::Kind::flag: {
                const bool* fallback = s.defaultValue.asBool();
                // Most passes invert the default, but the 0.25 pass sets each flag to true. A flag
                // that is on by default is thus off, off, on, off, so an effect that needs its
                // flag on still gets one pass with moved numbers. A default that is not a bool
                // counts as false.
                p.insert(s.key, CodableValue(at == 0.25 ? true : !(fallback && *fallback)));
                break;
            }
            case EffectParameterSchema::Kind::choice:
                // The position is rounded to the nearest index. With four choices, 0.75 gives
                // int(2.75) = 2, 1.0 gives 3, 0.25 gives int(1.25) = 1 and 0.0 gives 0, so all
                // four are tried.
                if (!s.choices.isEmpty())
                    p.insert(s.key, CodableValue(s.choices.value(int(at * double(s.choices.size() - 1) + 0.5))));
                break;
            // No useful text can be made up from a schema, so the key is left out; nodes that draw
            // from a stored document get it from storedSettings().
            case EffectParameterSchema::Kind::text: break;
            }
        }
        out.append(p);
    }
    return out;
}

// ---- Measuring ----

using test::changedPixels;

/// A frame differs when at least this many of its pixels do (of 320 × 180).
constexpr qint64 kChangedPixels = 32;
/// A sound differs when what it lost or gained is at least this loud against it.
constexpr double kChangedSoundDB = -50;

// Two seconds at 30 frames a second, out of a movie of three, so the clip ends well inside its
// source.
constexpr qint64 kFrames = 60;
// A third of the way in, so that motion over the clip's length is under way and not at its start.
constexpr qint64 kDrawnFrame = 20;

// The clip this table draws and hears, and how it measures them.
class Table {
public:
    Table()
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        // The test pattern moves, so effects that change timing show, and its noise differs from
        // frame to frame, which gives the denoiser something to remove. FFV1 is lossless, so
        // compression adds no changes of its own. If the movie cannot be made the path is expected
        // to be empty, which the tests assert against before drawing.
        m_movie = fixtures.make(u"every_effect_drawn_v2.mkv"_s, [](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=240x180:r=30,noise=alls=12:allf=t",
                                                "-t", "3", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
        });
    }

    // These numbers are stated by hand and must agree with the ffmpeg arguments above: 3 seconds
    // at 30 frames a second is 90 frames, of 240 × 180 pixels.
    MediaAsset asset() const
    {
        MediaAsset a;
        a.id = u"movie"_s;
        a.name = a.id;
        a.filePath = m_movie;
        a.frameRate = 30;
        a.durationFrames = 90;
        // 4:3 in a 16:9 frame, so the placement's conform has something to do.
        a.width = 240;
        a.height = 180;
        return a;
    }

    // Only a video clip refers to the movie. The other kinds have their asset cleared, so that
    // what they show comes from the clip itself.
    Clip pictureClip(NLEClipType type, const QList<Effect>& effects) const
    {
        Clip clip = test::clipAt("clip", 0, kFrames);
        clip.type = type;
        if (type == NLEClipType::video)
            clip.assetId = u"movie"_s;
        else
            clip.assetId.reset();
        if (type == NLEClipType::title)
            clip.editDetails().titleText = u"Drawn"_s;
        clip.editDetails().effects = effects;
        return clip;
    }

    // The frame as the export (or the viewer) draws it.
    // The frame as the export (or the viewer) draws it; a generator is drawn over the movie.
    QImage frame(const Clip& clip, bool forViewer) const
    {
        QHash<QString, MediaAsset> assets{{u"movie"_s, asset()}};
        Timeline timeline = test::timelineOf({clip});
        // The plain generator and the one with the effect are both drawn over the same movie, so
        // the movie cancels out in the comparison. The copy takes an id of its own because the
        // clip beneath also comes from pictureClip(), and the two must stay apart in one timeline.
        if (clip.type == NLEClipType::generator) {
            Clip over = clip;
            over.id = u"over"_s;
            over.layerIndex = 1;
            timeline = test::timelineOf({pictureClip(NLEClipType::video, {})}, {over});
        }
        // The pictures are set up anew for each call, so this object carries nothing from one
        // effect's frame into the next.
        test::TimelinePictures pictures(timeline, assets, {320, 180}, false, forViewer);
        return pictures.frame(kDrawnFrame);
    }

    // Interleaved stereo at 48 kHz: 3 seconds make 144000 sample pairs, 288000 values, of which
    // the 2-second clip plays a part.
    static QList<float> testSound()
    {
        // A tone with its harmonics, soft noise and a click every quarter second:
        // something for every treatment to act on.
        const qint64 n = 48000 * 3;
        QList<float> s(n * 2);
        // The seed must stay fixed, because sound() generates this again for each mix and the
        // mixes are compared. Fresh noise each time would differ by roughly -22 dB against the
        // tone, far above kChangedSoundDB, and each type tried for sound would seem to be heard.
        std::mt19937 random(7);
        std::normal_distribution<float> noise(0, 0.01f);
        for (qint64 i = 0; i < n; ++i) {
            const double t = double(i) / 48000;
            float v =
                float(0.25 * std::sin(2 * std::numbers::pi * 220 * t) + 0.08 * std::sin(2 * std::numbers::pi * 3300 * t)
                      + 0.04 * std::sin(2 * std::numbers::pi * 7000 * t))
                + noise(random);
            // Each click lasts 24 samples, half a millisecond. With the tones at their peaks the
            // sum is 0.25 + 0.08 + 0.04 + 0.5 = 0.87, which leaves room for the noise below full
            // scale.
            if (i % 12000 < 24)
                v += 0.5f;
            s[2 * i] = v;
            // The right channel is quieter than the left, so a treatment that mixes or swaps
            // channels changes something.
            s[2 * i + 1] = 0.8f * v;
        }
        return s;
    }

    // Mixes the test sound through a clip carrying these effects. The name "tone" links the clip
    // to the entry in the sounds and must be the same in both. If no mix can be made, the test
    // records a failure and gets an empty list.
    QList<float> sound(const QList<Effect>& effects) const
    {
        test::MemorySounds sounds;
        sounds.sounds.insert(u"tone"_s, testSound());
        Clip clip = test::soundClip(u"clip"_s, NLEClipType::audio, 0, kFrames, u"tone"_s);
        clip.editDetails().effects = effects;
        const Timeline timeline = test::timelineOf({clip});
        auto mix = test::makeMix(timeline, sounds);
        EXPECT_TRUE(mix);
        return mix ? test::renderMix(*mix, 0, kFrames * test::kSamplesPerFrame) : QList<float>();
    }

    // Resolves the name through storedEffectType(), as everyType() does for the picture nodes, so
    // that the effect carries the type a stored clip would have.
    static Effect effectOf(const QString& type, const Parameters& parameters)
    {
        Effect e;
        e.id = u"effect"_s;
        e.type = test::storedEffectType(type);
        e.parameters = parameters;
        return e;
    }

    const QString& movie() const { return m_movie; }

private:
    QString m_movie;
};

// What has been seen of one type over all its settings so far. The flags only go from false to
// true; the detail collects the measured sound levels for the failure message.
struct Outcome {
    bool viewer = false;
    bool exported = false;
    bool heard = false;
    QString detail;
};

// Each type is tried with its settings in turn until one shows in both viewer and export, or is
// heard. The result is then held against kUnseen: a listed type must change nothing, any other
// must change something.
TEST(EveryEffectDrawn, EveryTypeAClipCanCarryChangesItsPictureOrSound)
{
    const Table table;
    ASSERT_FALSE(table.movie().isEmpty());
    const std::map<QString, Origin> types = everyType();
    QHash<QString, Why> reviewed;
    for (const Undrawn& u : kUnseen) {
        // These two checks keep the list in step with the registries: a type may stand in it once,
        // and an entry whose type no registry names any longer fails.
        EXPECT_FALSE(reviewed.contains(u.type.name())) << "listed twice: " << u.type.name().toStdString();
        EXPECT_TRUE(types.contains(u.type.name())) << "no registry names " << u.type.name().toStdString();
        reviewed.insert(u.type.name(), u.why);
    }
    const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
    const AudioEffectRegistry& treatments = AudioEffectRegistry::shared();
    QStringList undrawn;
    for (const auto& [type, origin] : types) {
        SCOPED_TRACE(type.toStdString());
        const EffectNode* effectNode = nodes.find(type, EffectNode::Role::effect);
        const EffectNode* generator = nodes.find(type, EffectNode::Role::generator);
        // A type can have a sound treatment, picture nodes, both or neither; the three lookups
        // decide which settings and which measurements it gets.
        const bool sounded = treatments.contains(test::storedEffectType(type));
        QList<Parameters> settings = origin.settings;
        if (effectNode)
            settings += schemaSettings(*effectNode);
        if (generator)
            settings += schemaSettings(*generator);
        // One bare trial is still needed when nothing supplies settings. Otherwise the loop would
        // not run, and the type would count as unchanged without having been drawn.
        if (settings.isEmpty())
            settings.append(Parameters{});

        Outcome outcome;
        // A type with a generator node is tried on a generator clip, even if it has an effect node
        // as well.
        const NLEClipType kind = generator ? NLEClipType::generator : NLEClipType::video;
        // Viewer and export each get a reference of their own, so a difference between the two
        // ways of drawing is not mistaken for the effect.
        const QImage plainViewer = table.frame(table.pictureClip(kind, {}), true);
        const QImage plainExport = table.frame(table.pictureClip(kind, {}), false);
        ASSERT_FALSE(plainExport.isNull());
        const QList<float> plainSound = table.sound({});
        // Against the plain sound, silence differs by the whole of that sound, about 0 dB. A value
        // above -1 therefore shows that the mix carries the clip, without which the later
        // comparisons would mean nothing.
        ASSERT_GT(test::differenceDB(QList<float>(plainSound.size(), 0.0f), plainSound), -1.0) << "the clip is heard";
        for (const Parameters& p : settings) {
            const Effect e = Table::effectOf(type, p);
            // Both pictures are drawn again until each has changed at least once. The flags add up
            // over the settings, so the viewer may be satisfied by one setting and the export by
            // another.
            if (!outcome.exported || !outcome.viewer) {
                const qint64 v = changedPixels(table.frame(table.pictureClip(kind, {e}), true), plainViewer);
                const qint64 x = changedPixels(table.frame(table.pictureClip(kind, {e}), false), plainExport);
                outcome.viewer = outcome.viewer || v >= kChangedPixels;
                outcome.exported = outcome.exported || x >= kChangedPixels;
            }
            // A type with only picture nodes is not mixed. One with neither a node nor a treatment
            // is both drawn and mixed, since nothing tells beforehand where it would show.
            if (!outcome.heard && (sounded || !(effectNode || generator))) {
                const double db = test::differenceDB(table.sound({e}), plainSound);
                // For scale, a gain of -12 dB leaves a quarter of the amplitude, so the difference
                // is about three quarters of the sound, or -2.5 dB; -50 dB is about 0.3 percent.
                outcome.heard = db > kChangedSoundDB;
                outcome.detail += u" %1 dB"_s.arg(db, 0, 'f', 1);
            }
            // One clear change is enough, so the remaining settings are spared; each costs two
            // drawn frames or a mix, or both.
            if ((outcome.viewer && outcome.exported) || outcome.heard)
                break;
        }
        const bool changes = (outcome.viewer && outcome.exported) || outcome.heard;
        if (reviewed.contains(type)) {
            // An entry has to go once its type starts to show here, so the list cannot go on
            // excusing a type that this table is able to check.
            EXPECT_FALSE(changes) << "listed as unseen, yet this table sees it change: take it off the list";
            continue;
        }
        // A change in only one of the two is a failure in its own right, even for a type that is
        // also heard: the viewer must show what the export will contain.
        if (outcome.viewer != outcome.exported)
            ADD_FAILURE() << "drawn in the " << (outcome.viewer ? "viewer" : "export") << " only";
        QStringList keys;
        for (const EffectNode* node : {effectNode, generator}) {
            for (const EffectParameterSchema& p : node ? node->parameters : QList<EffectParameterSchema>())
                keys.append(p.key);
        }
        // Failures are gathered and reported together at the end. Each names the registries the
        // type came from, the kinds of node or treatment it has, its parameter keys and the levels
        // measured, which tells where to look first.
        if (!changes)
            undrawn.append(type + u" ("_s + origin.from.join(u", "_s) + (effectNode ? u"; node"_s : QString())
                           + (generator ? u"; generator"_s : QString()) + (sounded ? u"; sound"_s : QString()) + u") "_s
                           + keys.join(u","_s) + outcome.detail);
    }
    EXPECT_TRUE(undrawn.isEmpty()) << "neither drawn nor heard:\n  " << undrawn.join(u"\n  "_s).toStdString();
}

// The video scaler stores its settings as one "config" document on the clip's
// spatial conform: its mode, its scale (a custom scale), offset, turn and crops are
// what the frame shows.
TEST(EveryEffectDrawn, TheVideoScalersSettingsAreDrawn)
{
    const Table table;
    ASSERT_FALSE(table.movie().isEmpty());
    // The target is the size this table draws at, so the scaler works on the same 320 × 180 frame
    // as the plain clip.
    const auto scaler = [](SpatialConformMode mode, double scale, double posX, double rotation, double cropLeft) {
        ScalerConfig config;
        config.conformMode = mode;
        config.scale = scale;
        config.posX = posX;
        config.rotation = rotation;
        config.cropLeft = cropLeft;
        config.targetWidth = 320;
        config.targetHeight = 180;
        return Table::effectOf(EffectTypeName::spatialConform.name(), {{u"config"_s, stored(toJson(config))}});
    };
    using Mode = SpatialConformMode;
    for (const bool forViewer : {false, true}) {
        const QImage plain = table.frame(table.pictureClip(NLEClipType::video, {}), forViewer);
        const QImage neutral =
            table.frame(table.pictureClip(NLEClipType::video, {scaler(Mode::fit, 1, 0, 0, 0)}), forViewer);
        // Fit at scale 1 must match the placement a clip gets without a scaler, to the pixel. Only
        // then can the changes measured below be put down to the setting that was moved.
        EXPECT_EQ(changedPixels(neutral, plain), 0) << "a neutral scaler changes nothing";
        // Each case departs from the neutral one in a single value, except the custom scale, which
        // needs its mode set as well. Fitted, the 240 × 180 picture leaves bars of 40 pixels at
        // either side; filling enlarges it by 4/3 to 320 × 240, which covers them and cuts 30 rows
        // at top and bottom.
        for (const Effect& e :
             {scaler(Mode::fill, 1, 0, 0, 0), scaler(Mode::custom, 0.5, 0, 0, 0), scaler(Mode::fit, 1, 40, 0, 0),
              scaler(Mode::fit, 1, 0, 10, 0), scaler(Mode::fit, 1, 0, 0, 0.2)})
            EXPECT_GE(changedPixels(table.frame(table.pictureClip(NLEClipType::video, {e}), forViewer), plain),
                      kChangedPixels)
                << toJson(e.parameters.value(u"config"_s)).dump();
    }
}

// A record, or a type nothing draws yet, is never announced as "applied" by the
// writer that puts it on a clip.
TEST(EveryEffectDrawn, WritersOfUnseenEffectsDoNotSayApplied)
{
    // Types drawn elsewhere are left out: they do change the result, so their writers may say so.
    QSet<QString> silent;
    for (const Undrawn& u : kUnseen)
        if (u.why != Why::drawnElsewhere)
            silent.insert(u.type.name());
    for (const EffectWriterRow& row : EffectWriterRows::all()) {
        // A row without a message function announces nothing by this route, so there is nothing to
        // check.
        if (!silent.contains(row.effectType.name()) || !row.message)
            continue;
        // The message is built from the step's argument, here an empty object and then an empty
        // array. A message function must therefore cope with either, with all its fields absent.
        for (const Json& argument : {Json::object(), Json::array()}) {
            const QString message = row.message(argument);
            // The word is matched anywhere and in any case, so "Applied" at the start of a
            // sentence is caught, and so is "reapplied".
            EXPECT_FALSE(message.contains(u"applied"_s, Qt::CaseInsensitive))
                << row.name.toStdString() << ": " << message.toStdString();
        }
    }
}

} // namespace
} // namespace oryn
