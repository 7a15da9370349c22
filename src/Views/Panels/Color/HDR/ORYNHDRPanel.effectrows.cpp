/*
 * Declares the writer row through which the HDR panel's settings are stored as an effect, with its
 * undo name and message. The panel's factory looks the row up by the name "hdr", so the two
 * strings must stay equal.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNHDRPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"hdr"_s,
                         .showFlag = u"showHDRPanel"_s,
                         .effectType = EffectTypeName::hdr,
                         .parameters = of({plain()}),
                         .idPrefix = u"hdr_"_s,
                         .undoName = says(u"HDR"_s),
                         .message = says(u"HDR settings applied."_s),
                         .close = Row::Close::keepOpen});
}
