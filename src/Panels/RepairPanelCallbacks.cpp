/*
 * Writes an audio repair panel's result into the selected clip as one effect and commits it as a
 * named edit. Both apply methods read the store's current timeline, change a copy through the
 * `PanelApply` helpers, hand the untouched and the changed timeline to `commitSnapshot`, then
 * report the outcome. They keep no state of their own: the store, the selected clip and the status
 * callback come in with the context.
 */
#include "Panels/RepairPanelCallbacks.h"

#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Core/Models/NoiseReductionSettings.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelApply.h"

namespace oryn {

namespace {

void report(const PanelApplyContext& context, const QString& message)
{
    // The status callback may be unset; the edit then goes through without a message.
    if (context.showStatus)
        context.showStatus(message, WorkspaceActionTone::success);
}

} // namespace

void RepairPanelCallbacks::applyNoiseReduction(const PanelApplyContext& context, const NoiseReductionSettings& settings)
{
    const std::optional<PanelApply::Parameters> parameters = PanelApply::plainValue(toJson(settings));
    const std::optional<Timeline> before = context.store.currentTimeline();
    // Settings that do not convert to plain parameters stop here as well, before anything is
    // committed, reported or closed.
    if (!parameters || !before || context.selectedClipID.isEmpty())
        return;
    // `findClip` gives a pointer into `after`, so the edit lands in the copy and `before` stays as
    // it was for the commit.
    Timeline after = *before;
    if (Clip* clip = PanelApply::findClip(after, context.selectedClipID))
        PanelApply::upsertWhole(*clip, QStringLiteral("noise_reduction"), *parameters,
                                PanelApply::effectID(QStringLiteral("noise_reduction_"), clip->id));
    PanelApply::commitSnapshot(context, QStringLiteral("Noise Reduction"), *before, after);
    report(context, QStringLiteral("Noise reduction applied."));
    PanelApply::close(context, QStringLiteral("showNoiseReductionPanel"));
}

void RepairPanelCallbacks::applyDeBreath(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths,
                                         double attenuationDB, int fadeFrames, bool roomToneFill)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || context.selectedClipID.isEmpty())
        return;
    qsizetype kept = 0;
    for (const BreathDetectionResult& b : breaths)
        if (b.confidence > attenuationDB)
            ++kept;
    Timeline after = *before;
    if (Clip* clip = PanelApply::findClip(after, context.selectedClipID))
        PanelApply::upsertWhole(*clip, QStringLiteral("audio_debreath"),
                                {{QStringLiteral("breathCount"), double(kept)},
                                 {QStringLiteral("threshold"), attenuationDB},
                                 {QStringLiteral("windowMs"), double(fadeFrames)}},
                                PanelApply::effectID({}, clip->id));
    PanelApply::commitSnapshot(context, QStringLiteral("Audio De-Breath"), *before, after);
    // The plural follows the count: "0 breaths", "1 breath", "2 breaths".
    report(context,
           QString::number(kept) + QStringLiteral(" breath") + (kept == 1 ? QString() : QStringLiteral("s"))
               + QStringLiteral(" suppressed."));
    if (!roomToneFill)
        PanelApply::close(context, QStringLiteral("showAudioDeBreathPanel"));
}

} // namespace oryn
