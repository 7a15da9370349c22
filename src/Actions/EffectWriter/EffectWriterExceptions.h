#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>

namespace oryn {

struct ClipLoudnessResult;
struct PanelApplyContext;

/// The panel results that write more than one effect entry, or entries on clips
/// other than one target, and so do not fit a row of EffectWriterRows.
namespace EffectWriterExceptions {

/// The loudness normaliser's rows: every clip cut from a ticked row's asset gets
/// "gainDB" = the row's adjustment on its "audio_gain" effect (set, not added, so a
/// second apply changes nothing), as one step "Normalize Audio"; then "Normalized K
/// clip(s).". "No gain adjustments needed." when no row has a gain to apply.
void applyNormalization(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows);

/// The creative audio chain: one "audio_creative_" + effect effect appended per
/// entry on the inspector clip, as one step "Creative Audio Effects"; then "N
/// creative effect(s) applied." and closing. An entry with an unknown effect, a
/// value that is not a number or a chain too large to store is refused whole.
void applyCreativeEffects(const PanelApplyContext& context, const Json& entries);

/// Dual-system sync: each synced candidate appends "dual_system_sync" to the first
/// storyline clip of its video clip's name, as one step "Dual-System Sync (n
/// clips)"; then the message and closing. n counts the synced candidates.
void applyDualSync(const PanelApplyContext& context, const Json& candidates);

/// Colour fingerprints matched as groups: each fingerprint's clip (the first of
/// its name, storyline then connected clips) gets a "colorMatch" entry whose
/// targets are the means of its group (its own values without a group), as one
/// step "Color Match Group". No message; the panel stays open.
void applyColorMatchGroup(const PanelApplyContext& context, const Json& fingerprints);

/// The compositor's blend mode for the clip of that id: the clip's transform takes
/// the mode and opacity, and a "blendMode" entry records them, as one step
/// "Blend Mode: " + mode. A gone clip is refused.
void applyBlendMode(const PanelApplyContext& context, const QString& clipID, const QString& mode, double opacity);

/// Scene transition suggestions: each sets the out transition of its own boundary
/// clip ("clipID"; the inspector clip when absent) to the catalogue transition of
/// its applied (else suggested) type, the label kept in the parameters ("Cut" takes
/// the transition away); all as one step. An unknown type or a length that is not a
/// whole positive number is refused.
void applySceneTransitions(const PanelApplyContext& context, const Json& suggestions);

/// A LUT added to the advanced colour stack, with the stack as it is now (the new
/// entry included) and the secondaries: the "lut_stack_entry" record and the
/// mirrored "advanced_color_grade" of the inspector clip change together, as one
/// step "Add LUT: " + name. No message; the panel stays open.
void applyAddLUT(const PanelApplyContext& context, const Json& lut, const Json& lutStack, const Json& secondaries);

/// The raw texts of the creative audio effects.
const QStringList& creativeEffectTypes();

} // namespace EffectWriterExceptions

} // namespace oryn
