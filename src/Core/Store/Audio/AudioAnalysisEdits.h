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

/// The name of the undo step that puts imported beats on the timeline as markers.
inline constexpr const char* kImportBeatGridStepName = "Import Beat Grid";

/// Appends one orange "Beat" marker per frame to the current timeline, in the order
/// given, as the one undo step "Import Beat Grid". Returns the number of markers
/// added; nothing is recorded without a current timeline or frames.
int importBeatMarkers(EditorStore& store, const QList<qint64>& frames);

/// The status line after an import: "4 beat markers imported."
QString beatImportStatus(int count);

} // namespace oryn
