#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct FreezeFrameConfig;
struct GeneratorClipTemplate;

/// Clips from the freeze-frame tool, the generators browser and the voice-over
/// recorder. Each is one undo step; without a timeline nothing happens.
struct ClipInsertHandlers {
    /// A held frame of the inspector clip, from the frame and at the place the
    /// tool chose (for "Replace Selection" the marked In to Out, laid over what the
    /// range showed), with cross dissolves at the cuts it meets (at most half of
    /// either clip) and the chosen slow zoom: "Insert Freeze Frame", then "Freeze
    /// frame inserted (S.Ss).".
    /// The selection stays. No inspector clip, or one no longer in the timeline,
    /// does nothing; a length that gives no frame count, or a range without In and
    /// Out, is refused aloud.
    static void insertFreezeFrame(const PanelApplyContext& context, const FreezeFrameConfig& config);

    /// Ten seconds of the generator at the playhead ("Add Clip"): the test tone on
    /// lane −1, everything else in the storyline; then selected and the message.
    static void insertGenerator(const PanelApplyContext& context, const GeneratorClipTemplate& generator);
    /// The clip insertGenerator() places, of `length` frames from `start`: a
    /// generated clip drawing the template (the custom colour as "solid_color"),
    /// or for the test tone an audio clip playing it, selected.
    static Clip generatorClip(const GeneratorClipTemplate& generator, qint64 start, qint64 length);

    /// A recorded voice-over of `seconds` (what the probe measured off the GUI
    /// thread; none when the file could not be read) at `startFrame` (the playhead
    /// when 0 or less) on a lane below every audio lane: its file joins the media
    /// as a document change, the clip is "Insert Voiceover", then selected and
    /// "Voiceover inserted.". An unreadable file is refused, naming it.
    static void insertVoiceover(const PanelApplyContext& context, const QString& path, qint64 startFrame,
                                const QString& role, std::optional<double> seconds);
};

} // namespace oryn
