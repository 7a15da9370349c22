#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>

namespace oryn {

struct StemSepAudioStem;

/// The apply work of the audio repair panels that add clips (the effect-writing ones
/// are rows of EffectWriterRows).
struct RepairPanelCallbacks {
    /// Each stem's file joins the project as an audio asset, then one step "Export
    /// Stems" adds a connected audio clip per stem playing it: named "<stem> Stem",
    /// the stem's name as its role, from the playhead for the selected clip's
    /// length (the timeline's when none), in lanes -2, -3, …; a muted stem's clip
    /// is disabled and its gain is the clip's volume. Then the count message. A stem
    /// whose file is not there refuses the set, naming it; nothing is placed.
    static void exportStems(const PanelApplyContext& context, const QList<StemSepAudioStem>& stems);
};

} // namespace oryn
