/*
 * Turns the settings a panel hands over into one JSON value and passes it, with the unchanged
 * context, to EffectWriterRows::apply() under a row name equal to the function's own name.
 * Settings reach that value in three ways: built here field by field, taken from a toJson() that
 * gives a tree, or parsed back from an encoder's text. The functions share no state and can be
 * called in any order. Each makes at most one apply() call; those that start from encoded text
 * make none when there is no text.
 */
#include "Actions/EffectWriter/EffectWriterCallbacks.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/CustomMotionOptions.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Models/Video/RollingShutterConfig.h"
#include "Core/Models/Video/ScalerConfig.h"
#include "Core/Models/Video/StabilizationSettings.h"
#include "Core/Models/Video/TimelapseSettings.h"
#include "Core/Models/Video/TrackingTargetJson.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Models/Workspace/LayoutCell.h"

#include <nlohmann/json.hpp>

#include <array>

namespace oryn::EffectWriterCallbacks {

using namespace Qt::Literals::StringLiterals;

void colorCurves(const PanelApplyContext& context, const CurveAdjustment& curves)
{
    // Paired by index with kAllCurveChannels, so both must keep the same order, and this array
    // needs an entry for every channel there. The labels become keys of the written value.
    static constexpr std::array<const char*, 4> kLabels{"Luma", "R", "G", "B"};
    Json channels = Json::object();
    for (std::size_t i = 0; i < kAllCurveChannels.size(); ++i) {
        // A channel absent from the map gets no key, while one present without points gets an
        // empty list. With curves for the first and third channels only, the value has just the
        // keys "Luma" and "G".
        const auto points = curves.curves.constFind(kAllCurveChannels[i]);
        if (points == curves.curves.constEnd())
            continue;
        Json list = Json::array();
        // The inner braces become one object because each entry is a pair that starts with a
        // string; an entry of another shape would turn the whole point into an array.
        for (const CurvePoint& point : *points)
            list.push_back(
                {{"id", point.id.toString(QUuid::WithoutBraces).toStdString()}, {"x", point.x}, {"y", point.y}});
        channels[kLabels[i]] = std::move(list);
    }
    EffectWriterRows::apply(context, u"colorCurves"_s, channels);
}

void keyframeAnimation(const PanelApplyContext& context, const QList<AnimCurve>& curves)
{
    // Starting from an array keeps the value a list when there are no curves; a default Json would
    // stay null. The list itself is the value here, with no object around it.
    Json list = Json::array();
    for (const AnimCurve& curve : curves)
        list.push_back(toJson(curve));
    EffectWriterRows::apply(context, u"keyframeAnimation"_s, list);
}

void timelapse(const PanelApplyContext& context, const TimelapseSettings& settings)
{
    // The writer row's name, not an effect type:
    EffectWriterRows::apply(context, u"timelapse"_s, toJson(settings));
}

void customMotion(const PanelApplyContext& context, const QList<MotionPathNode>& nodes,
                  const CustomMotionOptions& options)
{
    Json list = Json::array();
    for (const MotionPathNode& node : nodes)
        list.push_back(toJson(node));
    // All options are written whatever their combination, so loopCount is there even when loop is
    // false.
    EffectWriterRows::apply(context, u"customMotion"_s,
                            Json{{"nodes", std::move(list)},
                                 {"loop", options.loop},
                                 {"loopCount", options.loopCount},
                                 {"reverseOnLoop", options.reverseOnLoop},
                                 {"rotateToPath", options.rotateToPath},
                                 {"smoothPath", options.smoothPath}});
}

void mosaicLayout(const PanelApplyContext& context, const QList<LayoutCell>& cells, double cellGap)
{
    Json list = Json::array();
    for (const LayoutCell& cell : cells)
        list.push_back(toJson(cell));
    // Moving the list hands its cells to the new object without copying them; it must not be read
    // afterwards.
    EffectWriterRows::apply(context, u"mosaicLayout"_s, Json{{"cells", std::move(list)}, {"cellGap", cellGap}});
}

void titleAnimation(const PanelApplyContext& context, const TitleAnimationSettings& settings)
{
    EffectWriterRows::apply(context, u"titleAnimation"_s, toJson(settings));
}

void timecodeOverlay(const PanelApplyContext& context, const TimecodeOverlayConfig& config)
{
    EffectWriterRows::apply(context, u"timecodeOverlay"_s, toJson(config));
}

void timecodeBurnIn(const PanelApplyContext& context, const TimecodeBurnInSettings& settings)
{
    EffectWriterRows::apply(context, u"timecodeBurnIn"_s, toJson(settings));
}

void noiseReduction(const PanelApplyContext& context, const NoiseReductionSettings& settings)
{
    EffectWriterRows::apply(context, u"noiseReduction"_s, toJson(settings));
}

void rollingShutter(const PanelApplyContext& context, const RollingShutterConfig& config)
{
    // This toJson() result is passed on directly, without the parse step that videoDenoise()
    // needs.
    EffectWriterRows::apply(context, u"rollingShutter"_s, config.toJson());
}

void videoDenoise(const PanelApplyContext& context, const VideoDenoiseSettings& settings)
{
    // The encoder gives text, or nothing when it fails, and then the call ends without a write or
    // a message from here. The text is parsed because apply() takes a tree: passed as it is, it
    // would become a single JSON string instead of an object with fields.
    if (const auto text = settings.toJson())
        EffectWriterRows::apply(context, u"videoDenoise"_s, Json::parse(text->toStdString()));
}

void stabilization(const PanelApplyContext& context, const StabilizationSettings& settings)
{
    // Without encoded text no row is applied, as in videoDenoise().
    if (const auto text = settings.toJson())
        // The writer row's name, not an effect type:
        EffectWriterRows::apply(context, u"stabilization"_s, Json::parse(text->toStdString()));
}

void objectTracking(const PanelApplyContext& context, const QList<TrackingTarget>& targets)
{
    // The whole target list is encoded in one go, so a failure leaves out all targets, not just
    // one.
    if (const auto text = TrackingTargetJson::encode(targets))
        EffectWriterRows::apply(context, u"objectTracking"_s, Json::parse(text->toStdString()));
}

void verticalReframe(const PanelApplyContext& context, const ReframeSettings& settings)
{
    if (const auto text = settings.toJson())
        EffectWriterRows::apply(context, u"verticalReframe"_s, Json::parse(text->toStdString()));
}

void videoRetime(const PanelApplyContext& context, const ClipRetimingSettings& settings)
{
    EffectWriterRows::apply(context, u"videoRetime"_s, toJson(settings));
}

void videoScaler(const PanelApplyContext& context, const ScalerConfig& config)
{
    EffectWriterRows::apply(context, u"videoScaler"_s, toJson(config));
}

void speedRamp(const PanelApplyContext& context, const QList<SpeedRampPoint>& points, RetimeMode mode,
               bool preservePitch, double constantSpeed)
{
    Json list = Json::array();
    for (const SpeedRampPoint& point : points)
        list.push_back(toJson(point));
    // The mode is stored as its raw-value text, not as a number, so renaming a raw value changes
    // what is written. The std::string below gives the tree its own copy of the viewed characters.
    const std::string_view label = rawValueView(mode);
    // The points and constantSpeed are both written for every mode; no choice between them is made
    // here.
    EffectWriterRows::apply(context, u"speedRamp"_s,
                            Json{{"mode", std::string(label)},
                                 {"preservePitch", preservePitch},
                                 {"points", std::move(list)},
                                 {"constantSpeed", constantSpeed}});
}

void deBreath(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths, double attenuationDB,
              int fadeFrames, bool roomToneFill)
{
    Json list = Json::array();
    // Breaths that are switched off are kept too, with isEnabled false: of three detections with
    // one off, all three are written. Filtering here would lose that state.
    for (const BreathDetectionResult& breath : breaths) {
        list.push_back({{"id", breath.id.toStdString()},
                        {"startFrame", breath.startFrame},
                        {"durationFrames", breath.durationFrames},
                        {"confidence", breath.confidence},
                        {"isEnabled", breath.isEnabled}});
    }
    // The attenuation, fade length and room tone choice are written once for the whole list, not
    // per breath, and go in without a range check.
    EffectWriterRows::apply(context, u"deBreath"_s,
                            Json{{"breaths", std::move(list)},
                                 {"attenuationDB", attenuationDB},
                                 {"fadeFrames", fadeFrames},
                                 {"roomToneFill", roomToneFill}});
}

} // namespace oryn::EffectWriterCallbacks
