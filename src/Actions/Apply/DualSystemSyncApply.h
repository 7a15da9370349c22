#pragma once

#include <QHash>
#include <QList>

namespace oryn {

struct DualSyncCandidate;
struct PanelApplyContext;
struct Timeline;

/// Dual-system sync results on the timeline: the sound file of each synced
/// candidate becomes a connected audio clip under every clip cut from its picture
/// asset, reading the recording where the picture's moment lies in it.
///
///     camera clip  [----- source 12.0 s … -----]
///     recorder     offset −37.25 s: starts 37.25 s earlier
///     connected    [----- source 49.25 s … -----] under the camera clip
///
/// Source ranges are whole frames; the part of a frame that is left is kept on the
/// connected clip as its "audio_sync_offset" (heard by the mix), so the two
/// recordings line up to the sample. Where the recording starts after the clip
/// does, the connected clip starts later; where it ends before the clip does, the
/// connected clip ends with it (a picture whose moment lies past the recording's
/// end gets no sound). The camera's own sound is muted only
/// when `muteCamera` is set; each picture clip records what was done in a
/// "dual_system_sync" effect (offset, file, confidence, the sound clip's id).
namespace DualSystemSyncApply {

/// The timeline with the synced sound added; `added` counts the new clips.
/// `recordingFrames` gives each recording's length in timeline frames by asset id
/// (a recording not listed is taken to be long enough).
Timeline withSyncedSound(const Timeline& timeline, const QList<DualSyncCandidate>& candidates, bool muteCamera,
                         qsizetype* added = nullptr, const QHash<QString, qint64>& recordingFrames = {});

/// The same as one undo step "Dual-System Sync (n clips)", the recordings' lengths
/// taken from the project's media, then the message and closing the panel. When no
/// clip uses a synced picture, no recording reaches a clip, or the store refuses
/// the edit, nothing changes and the message says why; the panel stays open.
void apply(const PanelApplyContext& context, const QList<DualSyncCandidate>& candidates, bool muteCamera);

} // namespace DualSystemSyncApply

} // namespace oryn
