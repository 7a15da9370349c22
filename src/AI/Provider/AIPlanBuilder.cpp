/*
 * Appends one operation per call to a growing plan, each with a new UUID, in the order the calls
 * are made. addAudioClean is the exception: it first searches the operations already held and may
 * add nothing. Frames, amounts and clip ids are stored as given, with no range check here, so
 * callers must pass values that make sense.
 */
#include "AI/Provider/AIPlanBuilder.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

void AIPlanBuilder::addAudioClean(const QString& clipID, double denoiseAmount, double loudnessTargetLUFS)
{
    // One clean-up per clip: a second pass over an already cleaned clip would
    // stack two noise reductions with different strengths.
    for (const AIEditOperation& operation : m_operations)
        if (const auto* clean = operation.as<AudioCleanOperation>(); clean && clean->clipID == clipID)
            return;
    // The first call for a clip wins: after a call with amount 0.3, a second with 0.8 for the same
    // clip leaves 0.3 in the plan, and no warning is recorded.
    m_operations.append(AudioCleanOperation{newUuidString(), clipID, denoiseAmount, loudnessTargetLUFS});
}

void AIPlanBuilder::addEffect(const QString& clipID, EffectType effectType, QMap<QString, CodableValue> parameters)
{
    m_operations.append(ApplyEffectOperation{newUuidString(), clipID, effectType, std::move(parameters)});
}

void AIPlanBuilder::addMarker(qint64 frame, const QString& name, const QString& note)
{
    m_operations.append(AddMarkerOperation{newUuidString(), frame, name, note});
}

void AIPlanBuilder::addCaption(const QString& text, qint64 startFrame, qint64 durationFrames)
{
    m_operations.append(AddCaptionOperation{newUuidString(), text, startFrame, durationFrames});
}

void AIPlanBuilder::addReframe(const QString& clipID, const QString& aspectRatio)
{
    // The last member starts out empty; this builder has no parameter that fills it.
    m_operations.append(ReframeOperation{newUuidString(), clipID, aspectRatio, {}});
}

void AIPlanBuilder::addColorMatch(const QString& sourceClipID, QList<QString> targetClipIDs)
{
    // The target list is taken by value and moved in, so a caller that passes a temporary pays for
    // no copy.
    m_operations.append(ColorMatchOperation{newUuidString(), sourceClipID, std::move(targetClipIDs)});
}

void AIPlanBuilder::addTitle(const QString& text, qint64 startFrame, qint64 durationFrames, const QString& style)
{
    m_operations.append(AddTitleOperation{newUuidString(), text, startFrame, durationFrames, style});
}

void AIPlanBuilder::addTransition(const QString& fromClipID, const QString& toClipID, const QString& type,
                                  qint64 durationFrames)
{
    m_operations.append(AddTransitionOperation{newUuidString(), fromClipID, toClipID, type, durationFrames});
}

void AIPlanBuilder::addExportCheck(const QString& targetPreset, QList<QString> requiredFixes)
{
    m_operations.append(ExportCheckOperation{newUuidString(), targetPreset, std::move(requiredFixes)});
}

} // namespace oryn
