#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Clip.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/CurveAdjustment.h"
#include "Core/Models/Effect.h"
#include "Core/Models/HSLCurveAdjustment.h"
#include "Core/Models/Keyframe.h"

#include <QList>
#include <QSet>
#include <QString>

namespace oryn {

// Undoable edits of clip effect stacks. Only `effects` of the found clips
// changes; the timeline length never does.
//
// Grade, curves, hue/saturation curves, equaliser and audio clean-up live in one
// dedicated effect per clip, found by type ("color_grade", "audio_eq",
// "ai_audio_enhance"): the first enabled one (the one that is seen or heard),
// else the first one the user switched off (edited and left off), else a new
// enabled effect with the id "<prefix><clip id>" holding exactly those keys.

/// The clip's dedicated effect of the type, found or appended by the rule above.
Effect& dedicatedEffect(Clip& clip, const QString& type, const QString& idPrefix);
/// The dedicated effect of the type in the stack by the same rule, or null.
const Effect* dedicatedEffect(const QList<Effect>& effects, const QString& type);

class AddEffectCommand final : public TimelineSnapshotCommand {
public:
    AddEffectCommand(const Timeline& timeline, const QString& clipID, const Effect& effect);
};

/// Removes every effect of the clip with the id.
class RemoveEffectCommand final : public TimelineSnapshotCommand {
public:
    RemoveEffectCommand(const Timeline& timeline, const QString& clipID, const QString& effectID);
};

class SetEffectEnabledCommand final : public TimelineSnapshotCommand {
public:
    SetEffectEnabledCommand(const Timeline& timeline, const QString& clipID, const QString& effectID, bool enabled);
};

/// Appends the keyframe and keeps the effect's keyframes sorted by frame (stable).
class AddKeyframeCommand final : public TimelineSnapshotCommand {
public:
    AddKeyframeCommand(const Timeline& timeline, const QString& clipID, const QString& effectID,
                       const Keyframe& keyframe);
};

class SetColorGradeCommand final : public TimelineSnapshotCommand {
public:
    SetColorGradeCommand(const Timeline& timeline, const QString& clipID, double exposure, double contrast,
                         double brightness, double highlights, double shadows, double saturation, double hue);
};

class SetColorCurveCommand final : public TimelineSnapshotCommand {
public:
    SetColorCurveCommand(const Timeline& timeline, const QString& clipID, const CurveAdjustment& adjustment);
};

class SetHSLCurveCommand final : public TimelineSnapshotCommand {
public:
    SetHSLCurveCommand(const Timeline& timeline, const QString& clipID, const HSLCurveAdjustment& adjustment);
};

class SetAudioEQCommand final : public TimelineSnapshotCommand {
public:
    SetAudioEQCommand(const Timeline& timeline, const QString& clipID, double low, double lowMid, double mid,
                      double highMid, double high);
};

class SetAudioEnhanceCommand final : public TimelineSnapshotCommand {
public:
    SetAudioEnhanceCommand(const Timeline& timeline, const QString& clipID, double noiseRemoval, double humRemoval,
                           bool loudnessEnhance);
};

/// Replaces each target's colour effects ("color_grade", "lut", "ai_color") by
/// copies of the source effects, re-identified as "<type>_<target id>".
class PasteEffectsCommand final : public TimelineSnapshotCommand {
public:
    PasteEffectsCommand(const Timeline& timeline, const QList<Effect>& sourceEffects,
                        const QSet<QString>& targetClipIDs);
};

class RemoveAllEffectsCommand final : public TimelineSnapshotCommand {
public:
    RemoveAllEffectsCommand(const Timeline& timeline, const QSet<QString>& clipIDs);
};

/// Enables every effect when one is off (or the clip is missing), else disables all.
class ToggleAllEffectsCommand final : public TimelineSnapshotCommand {
public:
    ToggleAllEffectsCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
