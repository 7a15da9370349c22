#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;
struct MusicTrack;
struct SoundDesignItem;
struct Subclip;
struct SubclipEntry;

/// Clips placed at the playhead from the libraries: the subclip library, the
/// rating browser, the sound design and music libraries and the subclip tool.
/// Each call is one undo step on the current timeline, built on the panel clip
/// defaults; without a timeline nothing happens and the panel stays open.
struct LibraryInsertHandlers {
    /// The entry's range of its asset, added to the storyline ("Add Clip"), then
    /// selected, the message and closing. An entry whose asset is not in the project
    /// is refused with "Source media is not in this project." (`blocked`); seconds
    /// that give no frame number are refused too. True when a clip was inserted.
    static bool insertSubclipEntry(const PanelApplyContext& context, const SubclipEntry& entry);
    /// The asset's whole length ("Add Clip"): pictures to the storyline, sound to
    /// lane −1; then selected, the message and closing.
    static void insertRatedMedia(const PanelApplyContext& context, const MediaAsset& asset);

    /// A sound effect on lane −1 playing `file`, the item's file made a project
    /// asset ("Add Clip"), then the message; the panel stays open for the next one.
    /// Without a file: "No audio file for '<name>'." (`blocked`). `volume` becomes the
    /// clip's volume, a pitch other than 0 its "pitch_shift" effect and a reverb
    /// above 0 (up to 1) the wet share of its "audio_reverb" effect.
    static void insertSound(const PanelApplyContext& context, const SoundDesignItem& item,
                            const std::optional<MediaAsset>& file, double volume = 1.0, double pitchSemitones = 0.0,
                            double reverb = 0.0);
    /// A music clip on lane −2 playing `file`: "Insert Music: " + title, then the
    /// message and closing. Without a file refused as insertSound().
    static void insertMusic(const PanelApplyContext& context, const MusicTrack& track,
                            const std::optional<MediaAsset>& file);
    /// The subclip's frames appended as the storyline's last clip at the playhead:
    /// "Insert Subclip '<name>'", then the message and closing. The subclip counts
    /// its asset's own frames; the clip's source range is that stretch in the
    /// timeline's frames.
    static void insertSubclip(const PanelApplyContext& context, const Subclip& subclip);
    /// The subclips one after another from the playhead, in the given order, as one
    /// undo step ("Insert Subclip '<name>'" for one, "Insert N Subclips" for more),
    /// then "N subclips inserted." and closing. An empty list does nothing.
    static void insertSubclips(const PanelApplyContext& context, const QList<Subclip>& subclips);
};

} // namespace oryn
