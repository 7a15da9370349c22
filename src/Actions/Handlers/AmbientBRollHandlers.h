#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct AmbientLayer;
struct BRollSuggestion;
struct MediaAsset;

/// Connected clips from the ambient sound and smart B-roll panels, and the notices
/// of the smart collections and batch export panels. Without a timeline the
/// inserts do nothing and leave their panel open.
struct AmbientBRollHandlers {
    /// The layer mix as one "ambient_sound" clip on lane −1 from the playhead to the
    /// timeline's end (or the mix's end, if sooner), playing `mix` (the stack rendered
    /// into one file), which joins the media; the effect keeps the stack's recipe:
    /// "Insert Ambient Sound", the message, closing. At or after the end there is no
    /// room, and without a mix nothing can play: refused aloud, nothing inserted.
    static void insertAmbient(const PanelApplyContext& context, const QList<AmbientLayer>& layers, double masterVolume,
                              const std::optional<MediaAsset>& mix);

    /// The room tone the panel recorded (`take`, the file the voice-over capture
    /// wrote for those seconds) as a "Room Tone" clip on lane −1 at the playhead,
    /// its file joining the media: "Insert Room Tone". Without a take, "No input
    /// device." (`warning`) and nothing changes.
    static void insertRoomTone(const PanelApplyContext& context, double seconds, const std::optional<MediaAsset>& take);
    /// The recorded file `path` (a mono take of `seconds`) as the take above, kept in
    /// `mediaFolder` when there is one.
    static void insertRoomToneTake(const PanelApplyContext& context, const QString& path, double seconds,
                                   const QString& mediaFolder);

    /// One suggestion as a connected clip on lane 1 ("Add Clip"), then the message;
    /// the panel stays open for the next one.
    static void insertBRoll(const PanelApplyContext& context, const BRollSuggestion& suggestion);
    /// Every suggestion, one transaction "Insert All B-Roll", then the message and
    /// closing.
    static void insertAllBRoll(const PanelApplyContext& context, const QList<BRollSuggestion>& suggestions);

    /// "Collection '<name>' selected (N matching clips)." (`info`).
    static void collectionSelected(const PanelApplyContext& context, const QString& name, qint64 clipCount);
    /// "Queued '<name>' for export." once the job is in the batch queue.
    static void exportJobQueued(const PanelApplyContext& context, const QString& jobName);
};

} // namespace oryn
