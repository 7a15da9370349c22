#include "Platform/Foundation/CountText.h"
#include "Views/Panels/Audio/Normalizer/NormalizerEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

namespace oryn::NormalizerEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows)
{
    using EffectWriterShared::say;
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    int applied = 0;
    const Timeline after = applyNormalizationGains(*before, rows, &applied);
    if (applied == 0) {
        say(context, u"No gain adjustments needed."_s, WorkspaceActionTone::success);
        return;
    }
    PanelApply::commitSnapshot(context, QLatin1String(kNormalizeAudioCommandName), *before, after);
    say(context, u"Normalized "_s + CountText::of(applied, u"clip") + u"."_s, WorkspaceActionTone::success);
}

} // namespace oryn::NormalizerEffectWriter

// No row: the result sets the gain of every clip of each asset, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNAudioNormalizerPanel)
{
    (void)registry;
}
