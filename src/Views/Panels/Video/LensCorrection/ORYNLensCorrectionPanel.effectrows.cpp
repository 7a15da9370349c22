/*
 * Declares the effect-writer row through which the panel's settings are written to a clip as an
 * effect.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNLensCorrectionPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The factory applies this row by its name, so the two strings must agree. The panel commits
    // while the user is still adjusting, hence a row that keeps it open and coalesces its writes.
    registry.declare(Row{.name = u"lensCorrection"_s,
                         .showFlag = u"showLensCorrectionPanel"_s,
                         .effectType = EffectTypeName::lensCorrection,
                         .parameters = of({plain()}),
                         .idPrefix = u"lens_correction_"_s,
                         .undoName = says(u"Lens Correction"_s),
                         .message = says(u"Lens Correction applied."_s),
                         .close = Row::Close::keepOpen,
                         .coalesces = true});
}
