#include "Platform/Foundation/CountText.h"
#include "Views/Panels/Video/KeyframeAnimator/KeyframeAnimatorEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

namespace oryn::KeyframeAnimatorRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

const QStringList kAnimatableParams{u"Position X"_s, u"Position Y"_s, u"Scale"_s,    u"Rotation"_s,   u"Opacity"_s,
                                    u"Crop Left"_s,  u"Crop Right"_s, u"Crop Top"_s, u"Crop Bottom"_s};
const QStringList kInterpolations{u"Linear"_s, u"Ease"_s, u"Ease In"_s, u"Ease Out"_s, u"Hold"_s, u"Custom Bezier"_s};

QString textOf(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The animator's curves as {param, enabled, keyframes: [{id, t, v, interp}]}; an
// empty list has nothing to animate, and the press says so.
Piece animationCurves()
{
    return [](const Json& argument, Parameters& out) -> Status {
        if (!argument.is_array())
            return std::unexpected(unreadable());
        if (argument.empty())
            return std::unexpected(u"There is no keyframe to apply: add one first."_s);
        if (const auto bytes = encoded(argument); !bytes)
            return std::unexpected(bytes.error());
        CodableValue::Array curves;
        for (const Json& curve : argument) {
            if (!curve.is_object() || !kAnimatableParams.contains(textOf(curve, "param"))
                || !curve.value("isEnabled", Json()).is_boolean() || !curve.value("keyframes", Json()).is_array())
                return std::unexpected(unreadable());
            CodableValue::Array keyframes;
            for (const Json& key : curve["keyframes"]) {
                if (!key.is_object() || !key.value("normalizedTime", Json()).is_number()
                    || !key.value("value", Json()).is_number()
                    || !kInterpolations.contains(textOf(key, "interpolation")))
                    return std::unexpected(unreadable());
                keyframes.append(
                    CodableValue(CodableValue::Object{{u"id"_s, CodableValue(textOf(key, "id"))},
                                                      {u"t"_s, CodableValue(key["normalizedTime"].get<double>())},
                                                      {u"v"_s, CodableValue(key["value"].get<double>())},
                                                      {u"interp"_s, CodableValue(textOf(key, "interpolation"))}}));
            }
            curves.append(
                CodableValue(CodableValue::Object{{u"param"_s, CodableValue(textOf(curve, "param"))},
                                                  {u"enabled"_s, CodableValue(curve["isEnabled"].get<bool>())},
                                                  {u"keyframes"_s, CodableValue(std::move(keyframes))}}));
        }
        out.insert(u"curves"_s, CodableValue(std::move(curves)));
        return {};
    };
}

} // namespace
} // namespace oryn::KeyframeAnimatorRows

ORYN_EFFECT_WRITER_ROWS(ORYNKeyframeAnimator)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::KeyframeAnimatorRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"keyframeAnimation"_s,
                         .showFlag = u"showKeyframeEditor"_s,
                         .effectType = EffectTypeName::videoAnimation,
                         .parameters = of({animationCurves()}),
                         .placement = Row::Placement::upsert,
                         .idPrefix = u"anim_"_s,
                         .undoName = says(u"Keyframe Animation"_s),
                         .message = [](const Json& a) -> QString {
                             return u"Animation keyframes applied ("_s + CountText::of(lengthOf(a), u"param") + u")."_s;
                         }});
}

namespace oryn::KeyframeAnimatorEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const QList<AnimCurve>& curves)
{
    Json list = Json::array();
    for (const AnimCurve& curve : curves)
        list.push_back(toJson(curve));
    EffectWriterRows::apply(context, u"keyframeAnimation"_s, list);
}

} // namespace oryn::KeyframeAnimatorEffectWriter
