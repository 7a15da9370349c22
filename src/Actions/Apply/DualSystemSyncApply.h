#pragma once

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
/// does, the connected clip starts later. The camera's own sound is muted only
/// when `muteCamera` is set; each picture clip records what was done in a
/// "dual_system_sync" effect (offset, file, confidence, the sound clip's id).
namespace DualSystemSyncApply {

/// The timeline with the synced sound added; `added` counts the new clips.
Timeline withSyncedSound(const Timeline& timeline, const QList<DualSyncCandidate>& candidates, bool muteCamera,
                         qsizetype* added = nullptr);

/// The same as one undo step "Dual-System Sync (n clips)", then the message and
/// closing the panel; nothing (and a message) when no clip uses a synced picture.
void apply(const PanelApplyContext& context, const QList<DualSyncCandidate>& candidates, bool muteCamera);

} // namespace DualSystemSyncApply

} // namespace oryn
