#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

struct MediaAsset;

/// Clips placed from the source monitor, the multicam sync panel and the voice
/// clone panel. Each call is one snapshot step on the current timeline, its new
/// clips built on the panel clip defaults; without a timeline nothing happens.
struct SourceInsertHandlers {
    /// The asset's [in, out) at the playhead in the primary storyline (an audio
    /// clip for an audio asset, else video), "Insert: " + name; nothing is moved
    /// aside. In and out are the asset's own frames; the clip's source range is
    /// the same stretch in the timeline's frames. An empty or reversed range does
    /// nothing.
    static void insert(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out);
    /// The same range laid over the storyline from the playhead, replacing what the
    /// range showed: "Overwrite: " + name.
    static void overwrite(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out);

    /// The asset's [in, out) put into the primary storyline at `at`: a storyline
    /// clip across `at` is cut there, and everything from `at` on (with what is
    /// connected to it) moves later by the range's length. "Insert: " + name.
    static void rippleInsertAt(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out,
                               qint64 at);
    /// The range laid over the storyline from `at`, replacing [at, at + length):
    /// "Overwrite: " + name.
    static void overwriteAt(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out,
                            qint64 at);

    /// One connected angle clip per (asset id, offset) whose asset is in the
    /// project, in the given order, on lanes 1, 2, 3 …; a repeated asset id counts
    /// once, at its first place. The offset is where the angle's recording started
    /// against the others, in frames: a later start (o > 0) places the angle o
    /// frames after the playhead from its first frame, an earlier one (o < 0)
    /// places it at the playhead from its frame −o, so one sound lands on one
    /// timeline frame in every angle. "Create Multicam: " + name.
    static void createMulticam(const PanelApplyContext& context, const QList<std::pair<QString, qint64>>& offsets,
                               const QString& name);

    /// The synthesised voice as an "AI Voice" dialogue clip on lane −1 at the
    /// playhead playing `produced`, which joins the project's media; "AI Voice
    /// Clone", marked as AI-generated, then the message and closing. Without a
    /// produced file: "No audio was produced for '<reference>'." (`warning`),
    /// nothing inserted, the panel stays open.
    static void insertVoiceClone(const PanelApplyContext& context, const QString& reference,
                                 const std::optional<MediaAsset>& produced);
};

} // namespace oryn
