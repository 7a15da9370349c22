/*
 * Registers the "lut" row, which turns a set of JSON arguments into a colour grade effect. The
 * panel's factory applies the row by that name, so the argument keys must match on both sides.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNLUTBrowserPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // Strength is wrapped in ifPresent; the id and name are not. Undo and status texts read the
    // same lutName: "Teal" gives "Apply LUT: Teal".
    registry.declare(Row{
        .name = u"lut"_s,
        .showFlag = u"showLUTBrowserPanel"_s,
        .effectType = EffectTypeName::colorGrade,
        .parameters = of({text(u"lutID"_s, u"lutID"_s), text(u"lutName"_s, u"lutName"_s),
                          ifPresent(u"lutStrength"_s, number(u"lutStrength"_s, u"lutStrength"_s))}),
        .placement = Row::Placement::upsert,
        .idPrefix = u"color_grade_"_s,
        .undoName = [](const Json& a) -> QString { return u"Apply LUT: "_s + textIn(a, u"lutName"_s); },
        .message = [](const Json& a) -> QString { return u"LUT '"_s + textIn(a, u"lutName"_s) + u"' applied."_s; }});
}
