/*
 * Declares how the Broadcast Safe argument becomes an effect: which JSON members are read as its
 * parameters, what the undo step is called, what message is shown and when the panel closes.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNBroadcastSafePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // Only strength is wrapped in ifPresent; the undo name is built per call because it ends with
    // the standard found in the argument.
    registry.declare(
        Row{.name = u"broadcastSafe"_s,
            .showFlag = u"showBroadcastSafePanel"_s,
            .effectType = EffectTypeName::broadcastSafe,
            .parameters = of({text(u"standard"_s, u"standard"_s), number(u"maxNits"_s, u"maxNits"_s),
                              ifPresent(u"strength"_s, number(u"strength"_s, u"strength"_s))}),
            .undoName = [](const Json& a) -> QString { return u"Broadcast Safe: "_s + textIn(a, u"standard"_s); },
            .message = says(u"Broadcast safe limiter applied."_s),
            .close = Row::Close::afterCommit});
}
