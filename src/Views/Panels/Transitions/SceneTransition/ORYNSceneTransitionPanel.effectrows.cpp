#include "Views/Panels/Transitions/SceneTransition/SceneTransitionEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::SceneTransitionEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const Json& suggestions)
{
    using EffectWriterShared::say;
    using EffectWriterTexts::textIn;
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !EffectWriterShared::storable(context, suggestions) || suggestions.empty())
        return;
    Timeline after = *before;
    QString label;
    for (const Json& suggestion : suggestions) {
        label = textIn(suggestion, u"appliedTransition"_s);
        if (label.isEmpty())
            label = textIn(suggestion, u"suggestedTransition"_s);
        std::optional<TransitionEntry> entry;
        for (const TransitionEntry& e : TransitionCatalogue::allTransitions()) {
            if (e.name == label)
                entry = e;
        }
        // A cut is the absence of a transition: it takes away the one there.
        const bool cut = label == u"Cut"_s;
        const auto frames = suggestion.find("durationFrames");
        if ((!entry && !cut) || frames == suggestion.end() || !frames->is_number_integer() || frames->get<qint64>() < 1)
            return say(context, EffectWriterParameters::unreadable(), WorkspaceActionTone::blocked);
        QString clipID = textIn(suggestion, u"clipID"_s);
        if (clipID.isEmpty())
            clipID = context.selectedClipID;
        if (clipID.isEmpty())
            return say(context, PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
        Clip* clip = PanelApply::findClip(after, clipID);
        if (!clip)
            return say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
        if (cut) {
            clip->editDetails().transitionOut.reset();
            continue;
        }
        TransitionEffect transition;
        transition.type = entry->id;
        transition.durationFrames = frames->get<qint64>();
        transition.parameters.insert(u"label"_s, CodableValue(label));
        clip->editDetails().transitionOut = transition;
    }
    const bool one = suggestions.size() == 1;
    const QString undoName = one ? QString(u"Transition: "_s + label) : u"Apply All Transitions"_s;
    const QString message = one
        ? QString(u"Transition '"_s + label + u"' applied."_s)
        : QString(CountText::of(suggestions.size(), u"transition") + QStringLiteral(" applied."));
    PanelApply::commitSnapshot(context, undoName, *before, after);
    say(context, message, WorkspaceActionTone::success);
    PanelApply::close(context, u"showSceneTransitionPanel"_s);
}

} // namespace oryn::SceneTransitionEffectWriter

// No row: the result sets the out transition of each suggestion's own clip, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNSceneTransitionPanel)
{
    (void)registry;
}
