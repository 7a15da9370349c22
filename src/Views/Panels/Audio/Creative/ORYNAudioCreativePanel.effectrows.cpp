/*
 * Turns a JSON array of creative effect entries into effects on the selected clip. Each entry is
 * checked and converted before the edit is handed over, so one bad entry refuses the whole chain
 * and no part of it is applied. Refusals are reported as blocked status messages, while a missing
 * selection or timeline ends the call silently.
 */
#include "Views/Panels/Audio/Creative/CreativeAudioEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Audio/Effects/AudioCreativeEffect.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::CreativeAudioEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const Json& entries)
{
    using namespace EffectWriterParameters;
    if (context.selectedClipID.isEmpty() || !context.store.currentTimeline())
        return;
    const auto refuse = [&](const QString& why) {
        EffectWriterShared::say(context, why, WorkspaceActionTone::blocked);
    };
    if (!entries.is_array())
        return refuse(unreadable());
    if (const auto bytes = encoded(entries); !bytes)
        return refuse(bytes.error());
    // Filled completely before the edit is built, and kept as a list so that effects are appended
    // in chain order.
    QList<std::pair<EffectType, Parameters>> effects;
    for (const Json& entry : entries) {
        const QString type = EffectWriterTexts::textIn(entry, u"effectType"_s);
        const std::optional<AudioCreativeEffect> effect = enumFromRaw<AudioCreativeEffect>(QStringView(type));
        if (!entry.is_object() || !effect)
            return refuse(unreadable());
        // The type and intensity become parameters of their own, and jsonText packs the entry as
        // text under settingsJSON, so the detailed settings travel with them.
        const auto parameters = of({text(u"effectType"_s, u"effectType"_s), number(u"intensity"_s, u"intensity"_s),
                                    jsonText(u"settingsJSON"_s)})(entry);
        if (!parameters)
            return refuse(parameters.error());
        effects.append({creativeEffectType(*effect), *parameters});
    }
    const qsizetype n = entries.size();
    PanelApply::ClipEdit edit;
    edit.undoName = u"Creative Audio Effects"_s;
    // The lambda borrows effects by reference, so it has to run before write() returns.
    edit.change = [&](Clip& clip) {
        for (const auto& [type, parameters] : effects)
            PanelApply::append(clip, type, parameters, PanelApply::effectID({}, clip.id));
    };
    edit.message = CountText::of(n, u"creative effect") + u" applied."_s;
    edit.closeFlag = u"showAudioCreativePanel"_s;
    PanelApply::editClips(context, edit);
}

} // namespace oryn::CreativeAudioEffectWriter

// No row: the result is one effect per entry of the chain, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNAudioCreativePanel)
{
    (void)registry;
}
