/*
 * Handles two panel actions with functions of their own instead of table rows. Normalization
 * computes a whole new timeline and commits it as a before and after pair, while creative effects
 * go through PanelApply::editClips as a change to a clip. Both work out their complete result
 * before touching the store, so a refusal or an empty result leaves the timeline as it was.
 * Outcomes are reported through say().
 */
#include "Panels/EffectWriterExceptions.h"

#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Panels/EffectWriterParameters.h"
#include "Panels/EffectWriterTables.h"
#include "Panels/PanelApply.h"

#include <nlohmann/json.hpp>

namespace oryn::EffectWriterExceptions {
namespace {

using namespace Qt::Literals::StringLiterals;

// The status callback is optional; calling an empty std::function would throw, so without one the
// message is dropped.
void say(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone)
{
    if (context.showStatus)
        context.showStatus(message, tone);
}

} // namespace

void applyNormalization(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    int applied = 0;
    const Timeline after = applyNormalizationGains(*before, rows, &applied);
    // With no gain changed there is nothing to commit, so no snapshot is made, but the user still
    // gets an answer.
    if (applied == 0) {
        say(context, u"No gain adjustments needed."_s, WorkspaceActionTone::success);
        return;
    }
    PanelApply::commitSnapshot(context, QLatin1String(kNormalizeAudioCommandName), *before, after);
    say(context, u"Normalized "_s + QString::number(applied) + u" clip(s)."_s, WorkspaceActionTone::success);
}

const QStringList& creativeEffectTypes()
{
    // These names are matched exactly, including case and spaces, and also become part of the
    // effect type, so changing one changes what is written to clips.
    static const QStringList types{u"Reverse"_s,       u"Stutter"_s,   u"Pitch Ramp"_s, u"Reverse Reverb"_s,
                                   u"Vinyl Scratch"_s, u"Bit Crush"_s, u"Telephone"_s,  u"Underwater"_s,
                                   u"Radio Voice"_s,   u"Megaphone"_s};
    return types;
}

void applyCreativeEffects(const PanelApplyContext& context, const Json& entries)
{
    using namespace EffectWriterParameters;
    if (context.selectedClipID.isEmpty() || !context.store.currentTimeline())
        return;
    const auto refuse = [&](const QString& why) { say(context, why, WorkspaceActionTone::blocked); };
    if (!entries.is_array())
        return refuse(unreadable());
    if (const auto bytes = encoded(entries); !bytes)
        return refuse(bytes.error());
    QList<std::pair<QString, Parameters>> effects;
    // Every entry is checked and built before the edit starts. If the third of three is bad, the
    // first two are not applied either.
    for (const Json& entry : entries) {
        const QString type = EffectWriterTexts::textIn(entry, u"effectType"_s);
        if (!entry.is_object() || !creativeEffectTypes().contains(type))
            return refuse(unreadable());
        const auto parameters = of({text(u"effectType"_s, u"effectType"_s), number(u"intensity"_s, u"intensity"_s),
                                    jsonText(u"settingsJSON"_s)})(entry);
        if (!parameters)
            return refuse(parameters.error());
        // The type name is appended unchanged, spaces included: "Pitch Ramp" becomes
        // "audio_creative_Pitch Ramp".
        effects.append({u"audio_creative_"_s + type, *parameters});
    }
    const qsizetype n = entries.size();
    PanelApply::ClipEdit edit;
    edit.undoName = u"Creative Audio Effects"_s;
    // Captures effects by reference, so the edit must run before this function returns; keeping it
    // for later would leave the reference dangling. Effects are appended in the order of the
    // entries.
    edit.change = [&](Clip& clip) {
        for (const auto& [type, parameters] : effects)
            PanelApply::append(clip, type, parameters, PanelApply::effectID({}, clip.id));
    };
    edit.message = QString::number(n) + u" creative effect"_s + EffectWriterTexts::plural(n) + u" applied."_s;
    edit.closeFlag = u"showAudioCreativePanel"_s;
    PanelApply::editClips(context, edit);
}

} // namespace oryn::EffectWriterExceptions
