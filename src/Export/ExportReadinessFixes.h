#pragma once

#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

class EditorStore;

/// The edits behind the export readiness checks' fix buttons, each one named undo
/// step on the current timeline. Each says what it did, or why it did nothing.
namespace ExportReadinessFixes {

/// Changes the level of every clip with sound by the same gain, so that a mix
/// measured at `integratedLUFS` plays at `targetLUFS` (the level a clip can take
/// bounds it): "Normalize Loudness". The clips' levels are what every mix of the
/// timeline (playback, export, mixdown) hears.
std::expected<QString, QString> normalize(EditorStore& store, double integratedLUFS, double targetLUFS);
/// Gives every clip with sound but no role the role its media suggests: pictures'
/// sound is dialogue, a sound file's role follows its name (music, effects,
/// narration, ambience, else dialogue): "Auto-Assign Roles".
std::expected<QString, QString> autoAssignRoles(EditorStore& store);
/// Sets the clips to fit inside the frame (letterbox or pillarbox): "Letterbox All".
std::expected<QString, QString> letterbox(EditorStore& store, const QStringList& clipIDs);

} // namespace ExportReadinessFixes

} // namespace oryn
