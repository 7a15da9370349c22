#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

namespace oryn::ColorWheelPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

Piece wheels()
{
    return [](const Json& argument, Parameters& out) -> Status {
        for (const char* wheel : {"shadows", "midtones", "highlights"}) {
            const QString name = QString::fromLatin1(wheel);
            for (const auto& [key, field] :
                 {std::pair{"_hue", "hue"}, {"_sat", "saturation"}, {"_brightness", "brightness"}}) {
                if (Status done = number(name + QLatin1String(key), name + u'.' + QLatin1String(field))(argument, out);
                    !done)
                    return done;
            }
        }
        return {};
    };
}

} // namespace
} // namespace oryn::ColorWheelPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNColorWheelPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::ColorWheelPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"colorWheels"_s,
                         .showFlag = u"showColorWheelsPanel"_s,
                         .effectType = EffectTypeName::colorWheels,
                         .parameters = of({wheels()}),
                         .placement = Row::Placement::upsertWhole,
                         .idPrefix = u"color_wheels_"_s,
                         .undoName = says(u"Color Wheels"_s),
                         .message = says(u"Color Wheels applied."_s),
                         .close = Row::Close::keepOpen});
}
