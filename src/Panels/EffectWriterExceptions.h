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

/// The raw texts of the creative audio effects.
const QStringList& creativeEffectTypes();

} // namespace EffectWriterExceptions

} // namespace oryn
