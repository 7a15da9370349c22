/*
 * Declares how the film grain panel's settings are written to a clip: as one effect of the
 * filmGrain type, with the undo name and message that go with it.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNFilmGrainPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The factory's commit looks this row up by the name "filmGrain", so the two strings must
    // change together.
    registry.declare(Row{.name = u"filmGrain"_s,
                         .showFlag = u"showFilmGrainPanel"_s,
                         .effectType = EffectTypeName::filmGrain,
                         .parameters = of({plain()}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Apply Film Grain"_s),
                         .message = says(u"Film grain applied."_s),
                         .close = Row::Close::keepOpen,
                         .coalesces = true});
}
