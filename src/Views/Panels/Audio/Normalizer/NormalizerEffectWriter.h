#pragma once

#include <QList>

namespace oryn {

struct ClipLoudnessResult;
struct PanelApplyContext;

/// The loudness normaliser's write; several clips at once, so it fits no row.
namespace NormalizerEffectWriter {

/// The loudness normaliser's rows: every clip cut from a ticked row's asset gets
/// "gainDB" = the row's adjustment on its "audio_gain" effect (set, not added, so a
/// second apply changes nothing), as one step "Normalize Audio"; then "Normalized K
/// clip(s).". "No gain adjustments needed." when no row has a gain to apply.
void write(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows);

} // namespace NormalizerEffectWriter

} // namespace oryn
