#include "Views/Panels/Video/SpeedRamp/SpeedRampEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

#include <cmath>

ORYN_EFFECT_WRITER_ROWS(ORYNClipSpeedRampPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{
        .name = u"speedRamp"_s,
        .showFlag = u"showClipSpeedRampPanel"_s,
        .effectType = EffectTypeName::speedRamp,
        .parameters = of({text(u"mode"_s, u"mode"_s), flag(u"preservePitch"_s, u"preservePitch"_s),
                          count(u"pointCount"_s, u"points"_s), jsonText(u"pointsJSON"_s, u"points"_s)}),
        .undoName = [](const Json& a) -> QString { return u"Speed Ramp ("_s + textIn(a, u"mode"_s) + u")"_s; },
        .message = [](const Json& a) -> QString {
            const qsizetype n = lengthOf(a, u"points"_s);
            return u"Speed ramp applied ("_s + textIn(a, u"mode"_s) + u", "_s + CountText::of(n, u"point") + u")."_s;
        },
        .close = Row::Close::afterCommit,
        // A ramp at 100% all along plays the clip as it is; in constant mode the
        // points are not used at all (the speed is the clip's own, below).
        .neutral = [](const Json& a) -> QString {
            if (textIn(a, u"mode"_s) == u"Constant Speed"_s)
                return u"in constant speed the ramp's points are not used"_s;
            const Json* points = memberOf(a, u"points"_s);
            if (!points || !points->is_array())
                return {};
            for (const Json& point : *points) {
                const Json factor = point.is_object() ? point.value("speedFactor", Json()) : Json();
                if (!factor.is_number() || std::abs(factor.get<double>() - 1.0) > 1e-9)
                    return {};
            }
            return u"every point of the ramp is at 100% speed"_s;
        },
        // In constant mode the constant speed is the clip's speed, set in the same step.
        .clipSpeed = [](const Json& a) -> std::optional<Row::ClipSpeed> {
            const Json* speed = memberOf(a, u"constantSpeed"_s);
            if (textIn(a, u"mode"_s) != u"Constant Speed"_s || !speed || !speed->is_number())
                return std::nullopt;
            return Row::ClipSpeed{speed->get<double>(), std::nullopt};
        }});
}

namespace oryn::SpeedRampEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Hand-written codec: the effect's parameters, keyed as its picture or sound treatment reads
// them (nested lists and the panel's options in one object); no record holds them together.
void write(const PanelApplyContext& context, const QList<SpeedRampPoint>& points, RetimeMode mode, bool preservePitch,
           double constantSpeed)
{
    Json list = Json::array();
    for (const SpeedRampPoint& point : points)
        list.push_back(toJson(point));
    const std::string_view label = rawValueView(mode);
    EffectWriterRows::apply(context, u"speedRamp"_s,
                            Json{{"mode", std::string(label)},
                                 {"preservePitch", preservePitch},
                                 {"points", std::move(list)},
                                 {"constantSpeed", constantSpeed}});
}

} // namespace oryn::SpeedRampEffectWriter
