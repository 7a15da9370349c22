#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Generative/TitleMotionTemplate.h"

#include <QColor>

namespace oryn {

struct AudioGenerationResult;
struct GenerativeBRollResult;

/// What the generative studio puts on the timeline: each call places one
/// AI-generated clip at the playhead on a connected lane and is one undo step
/// ("Insert AI B-Roll", "Insert AI Audio", "Insert AI Title"); without a timeline
/// nothing happens.
///
/// An audio result plays its imported file: the clip refers to the result's asset
/// and lasts the file's probed length (at least 30 frames). A result that has no
/// imported file is not inserted, since the clip would be silent.
struct GenerativeInsertHandlers {
    static void insertGenerativeBRoll(const PanelApplyContext& context, const GenerativeBRollResult& result);
    static void insertGenerativeAudio(const PanelApplyContext& context, const AudioGenerationResult& result);
    /// A 90-frame title clip whose "title_motion" effect names the template.
    static void insertGenerativeTitle(const PanelApplyContext& context, const QString& text, TitleMotionTemplate value,
                                      const QColor& colour);

    /// The clip length: frame rate × seconds, cut to whole frames, at least 30.
    static qint64 lengthFrames(double seconds, double frameRate);
};

} // namespace oryn
