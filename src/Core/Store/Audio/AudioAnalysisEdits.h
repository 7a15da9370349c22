#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

class EditorStore;
struct ClipLoudnessResult;

/// Writes the normaliser's ticked gains into the clips of the current timeline (see
/// `applyNormalizationGains`) as the one undo step "Normalize Audio". Returns the
/// number of rows that carried a gain; nothing is recorded when there is no current
/// timeline or nothing would change.
int executeNormalization(EditorStore& store, const QList<ClipLoudnessResult>& rows);

/// Writes gain staging's gains (clip id → dB) into the clips of the current timeline
/// (see `applyGainStaging`) as the one undo step "Gain Staging (N clips)". Returns
/// whether a step was recorded.
bool executeGainStaging(EditorStore& store, const QMap<QString, double>& gains);

} // namespace oryn
