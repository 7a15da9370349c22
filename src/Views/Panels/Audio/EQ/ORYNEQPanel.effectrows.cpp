#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::EQPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;

Piece eachDecodes()
{
    return decodes({}, [](const Json& list) -> JsonStatus {
        if (!list.is_array())
            return std::unexpected(jsonError(u"expected a list"_s));
        for (std::size_t i = 0; i < list.size(); ++i) {
            EQBand band;
            if (JsonStatus read = fromJson(list[i], band); !read)
                return std::unexpected(read.error().within(qsizetype(i)));
        }
        return {};
    });
}

} // namespace
} // namespace oryn::EQPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNEQPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::EQPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"eq"_s,
                         .showFlag = u"showEQPanel"_s,
                         .effectType = EffectTypeName::parametricEq,
                         .parameters = of({eachDecodes(), plainList(u"bands"_s)}),
                         .placement = Row::Placement::upsert,
                         .idPrefix = u"eq_"_s,
                         .undoName = says(u"EQ"_s),
                         .message = [](const Json& a) -> QString {
                             return u"EQ applied ("_s + CountText::of(enabledCount(a, {}, "isEnabled"), u"band")
                                 + QStringLiteral(" active).");
                         }});
}
