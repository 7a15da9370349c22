/*
 * Registers the effect row that records a motion template as an appended effect entry, carrying
 * the template's id, name and category as text, and leaves the panel open afterwards.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNMotionTemplatesPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The undo label reads the same "name" key as templateName, so a template named Glow gives
    // "Apply Template: Glow".
    registry.declare(
        Row{.name = u"motionTemplate"_s,
            .showFlag = u"showMotionTemplatesPanel"_s,
            .effectType = EffectTypeName::motionTemplate,
            .parameters = of({text(u"templateID"_s, u"id"_s), text(u"templateName"_s, u"name"_s),
                              text(u"category"_s, u"category"_s)}),
            .placement = Row::Placement::append,
            .undoName = [](const Json& a) -> QString { return u"Apply Template: "_s + textIn(a, u"name"_s); },
            .close = Row::Close::keepOpen});
}
