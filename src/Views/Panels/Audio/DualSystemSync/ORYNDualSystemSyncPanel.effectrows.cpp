#include "Views/Panels/Audio/DualSystemSync/DualSystemSyncEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

namespace oryn::DualSystemSyncEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const Json& candidates)
{
    using EffectWriterTexts::numberIn;
    using EffectWriterTexts::textIn;
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !EffectWriterShared::storable(context, candidates))
        return;
    Timeline after = *before;
    qsizetype n = 0;
    for (const Json& candidate : candidates) {
        if (textIn(candidate, u"status"_s) != u"synced"_s)
            continue;
        ++n;
        Clip* clip = EffectWriterShared::clipNamed(after, textIn(candidate, u"videoClipName"_s), false);
        if (!clip)
            continue;
        PanelApply::append(*clip, QString(EffectTypeName::dualSystemSync),
                           {{u"syncOffsetMs"_s, CodableValue(numberIn(candidate, u"offsetSeconds"_s) * 1000.0)},
                            {u"audioFile"_s, CodableValue(textIn(candidate, u"audioFileName"_s))},
                            {u"confidence"_s, CodableValue(numberIn(candidate, u"confidence"_s))}},
                           PanelApply::effectID({}, clip->id));
    }
    const QString count = QString::number(n);
    PanelApply::commitSnapshot(context, u"Dual-System Sync ("_s + count + u" clips)"_s, *before, after);
    EffectWriterShared::say(context, u"Dual-system sync applied to "_s + count + u" clips."_s,
                            WorkspaceActionTone::success);
    PanelApply::close(context, u"showDualSystemSyncPanel"_s);
}

} // namespace oryn::DualSystemSyncEffectWriter

// No row: the result goes to clips found by name, one per synced candidate, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNDualSystemSyncPanel)
{
    (void)registry;
}
