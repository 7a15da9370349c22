#include "Actions/Handlers/AIVisionCallbacks.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Store/AIVision/ColorHint.h"
#include "Core/Store/AIVision/ColorizationStyle.h"
#include "Core/Store/AIVision/DOFConfig.h"
#include "Core/Store/AIVision/InpaintingMethod.h"
#include "Core/Store/AIVision/LightSource.h"
#include "Core/Store/AIVision/RemovalTarget.h"
#include "Platform/Foundation/JsonCodec.h"

#include <nlohmann/json.hpp>

namespace oryn::AIVisionCallbacks {

using namespace Qt::Literals::StringLiterals;

void objectRemoval(const PanelApplyContext& context, const QList<RemovalTarget>& approved, InpaintingMethod method,
                   double featherRadius)
{
    Json targets = Json::array();
    Json boxes = Json::array();
    for (const RemovalTarget& t : approved) {
        targets.push_back({{"id", t.id.toStdString()},
                           {"type", rawValue(t.type).toStdString()},
                           {"regionDescription", t.regionDescription.toStdString()},
                           {"detectionConfidence", t.detectionConfidence}});
        boxes.push_back({{"x", t.box.x()}, {"y", t.box.y()}, {"width", t.box.width()}, {"height", t.box.height()}});
    }
    EffectWriterRows::apply(context, u"objectRemover"_s,
                            Json{{"targets", std::move(targets)},
                                 {"boxes", std::move(boxes)},
                                 {"inpaintMethod", rawValue(method).toStdString()},
                                 {"featherRadius", featherRadius}});
}

void portraitBlur(const PanelApplyContext& context, const DOFConfig& config)
{
    EffectWriterRows::apply(context, u"portraitBlur"_s, toJson(config));
}

void relight(const PanelApplyContext& context, const QList<LightSource>& lights, double fillRatio, double ambientLevel)
{
    Json list = Json::array();
    for (const LightSource& l : lights)
        list.push_back({{"id", l.id.toStdString()},
                        {"name", l.name.toStdString()},
                        {"intensity", l.intensity},
                        {"positionX", l.positionX},
                        {"positionY", l.positionY},
                        {"positionZ", l.positionZ},
                        {"radius", l.radius},
                        {"temperature", l.temperature},
                        {"red", l.color.redF()},
                        {"green", l.color.greenF()},
                        {"blue", l.color.blueF()},
                        {"type", rawValue(l.type).toStdString()},
                        {"isEnabled", l.isEnabled}});
    EffectWriterRows::apply(
        context, u"relight"_s,
        Json{{"lights", std::move(list)}, {"ambientStrength", ambientLevel}, {"contrast", fillRatio}});
}

void colorize(const PanelApplyContext& context, const QList<ColorHint>& hints, ColorizationStyle style,
              double saturationStrength, double contrastBoost)
{
    Json list = Json::array();
    for (const ColorHint& h : hints) {
        list.push_back({{"id", h.id.toStdString()},
                        {"region", h.region.toStdString()},
                        {"r", h.hintColor.r},
                        {"g", h.hintColor.g},
                        {"b", h.hintColor.b},
                        {"a", h.hintColor.a},
                        {"strength", h.strength}});
    }
    EffectWriterRows::apply(context, u"colorize"_s,
                            Json{{"hints", std::move(list)},
                                 {"style", rawValue(style).toStdString()},
                                 {"saturationStrength", saturationStrength},
                                 {"contrastBoost", contrastBoost}});
}

} // namespace oryn::AIVisionCallbacks
