/*
 * Declares the "gradePreset" row of the effect writer, which places a preset's JSON as an effect
 * of type colorGradePreset. The panel's factory names this row both to apply a preset and to
 * preview one, so the two share its parameters and placement.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNColorGradePresetPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The undo name and the message both read "name" from the arguments: a preset named Dusk gives
    // "Grade Preset: Dusk" and "Preset 'Dusk' applied."
    registry.declare(
        Row{.name = u"gradePreset"_s,
            .showFlag = u"showColorGradePresetPanel"_s,
            .effectType = EffectTypeName::colorGradePreset,
            .parameters =
                of({jsonText(u"presetJSON"_s), text(u"presetName"_s, u"name"_s), text(u"category"_s, u"category"_s)}),
            .placement = Row::Placement::upsertWhole,
            .idPrefix = u"color_grade_preset_"_s,
            .undoName = [](const Json& a) -> QString { return u"Grade Preset: "_s + textIn(a, u"name"_s); },
            .message = [](const Json& a) -> QString { return u"Preset '"_s + textIn(a, u"name"_s) + u"' applied."_s; },
            .close = Row::Close::keepOpen});
}
