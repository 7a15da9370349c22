/*
 * Declares the effect-writer row for the timecode overlay and the function that feeds it. The
 * panel's configuration arrives in write(), is turned into JSON and goes to the row of that name,
 * which sets the effect type, target clip, undo name and message, and closes the panel after the
 * commit.
 */
#include "Views/Panels/Captions/TimecodeGenerator/TimecodeGeneratorEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNTimecodeGeneratorPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The show flag is the one the panel's descriptor declares, so the two must change together.
    registry.declare(Row{.name = u"timecodeOverlay"_s,
                         .showFlag = u"showTimecodeGenPanel"_s,
                         .effectType = EffectTypeName::timecodeOverlay,
                         .target = Row::Target::inspectorClipAloud,
                         .parameters = of({decodesAs<TimecodeOverlayConfig>(), plain()}),
                         .undoName = says(u"Timecode Generator Overlay"_s),
                         .message = says(u"Timecode overlay applied."_s),
                         .close = Row::Close::afterCommit});
}

namespace oryn::TimecodeGeneratorEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const TimecodeOverlayConfig& config)
{
    // The name has to equal the row's, and the JSON has to decode as TimecodeOverlayConfig, the
    // type the row expects.
    EffectWriterRows::apply(context, u"timecodeOverlay"_s, toJson(config));
}

} // namespace oryn::TimecodeGeneratorEffectWriter
