#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <utility>

namespace oryn {

/// The waveform trimmer's source range and the batch rename sheet's names.
struct TrimRenameHandlers {
    /// What the trimmer opens with: the timeline's rate (30 without one) and the
    /// inspector clip's source range in seconds (0 and 0 without one). The trim
    /// acts on the same clip.
    struct WaveformTrimInputs {
        double frameRate = 30;
        double initialIn = 0;
        double initialOut = 0;
        bool operator==(const WaveformTrimInputs&) const = default;
    };
    static WaveformTrimInputs waveformTrimInputs(const PanelApplyContext& context);

    /// The inspector clip plays source [in, out) seconds at `frameRate` (nearest
    /// frames, in not below 0, at least one frame): "Waveform Trim", the message,
    /// closing. No inspector clip stops silently; a clip that left the timeline or
    /// seconds that give no frame are refused aloud.
    static void waveformTrim(const PanelApplyContext& context, double inSeconds, double outSeconds, double frameRate);

    /// Renames the project's media assets (the first entry for an id wins; an empty
    /// name leaves the asset's): a document change, not an undo step. Then "Renamed
    /// N asset(s)." and closing, also without a project.
    static void batchRename(const PanelApplyContext& context, const QList<std::pair<QString, QString>>& names);
};

} // namespace oryn
