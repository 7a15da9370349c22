#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNColorPaletteExtractor)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"paletteReference"_s,
                         .showFlag = u"showColorPaletteExtractorPanel"_s,
                         .effectType = EffectTypeName::colorPaletteReference,
                         .parameters = of({joined(u"paletteHex"_s, {}, u"hex"_s, u","_s), count(u"swatchCount"_s)}),
                         .placement = Row::Placement::append,
                         .undoName = says(u"Color Palette Reference"_s),
                         .message = says(u"Palette reference saved for the colour tools."_s),
                         .close = Row::Close::afterCommit});
}
