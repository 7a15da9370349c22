/*
 * Registers the effect-writer row for the audio gate, which ties the panel's flag to the effect
 * type and sets the parameters, undo name, message and closing behaviour.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAudioGatePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The flag must stay the same string that the panel's descriptor and factory use, and the
    // effect type the same constant that the descriptor lists under its button's result.
    registry.declare(
        Row{.name = u"audioGate"_s,
            .showFlag = u"showAudioGatePanel"_s,
            .effectType = EffectTypeName::audioGate,
            .parameters = of({decodesAs<GateSettings>(), jsonText(u"settingsJSON"_s),
                              number(u"thresholdDB"_s, u"thresholdDB"_s), number(u"rangeDB"_s, u"rangeDB"_s)}),
            .undoName = says(u"Audio Gate"_s),
            .message = says(u"Audio gate applied."_s),
            .close = Row::Close::afterCommit});
}
