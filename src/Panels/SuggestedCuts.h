#pragma once

#include "Panels/PanelApplyContext.h"

#include <QList>
#include <QString>

namespace oryn {

class EditorStore;

/// The clip labs panel's suggested cuts.
struct SuggestedCuts {
    /// Blades the primary storyline at each frame, the latest frame first so that
    /// an earlier cut never moves a later one, all in one transaction named `name`
    /// (one undo step). A frame cuts every storyline clip (gaps excepted) that holds
    /// it strictly inside; a frame on a cut, a gap, a connected clip or nothing
    /// cuts nothing. Without a timeline nothing happens. Returns whether it ran.
    static bool bladeLatestFirst(EditorStore& store, QList<qint64> frames, const QString& name);

    /// The panel's apply: the cuts as "Apply Suggested Cuts", then "N suggested
    /// cut(s) applied." (every frame passed counts) and closing. An empty list or no
    /// timeline does nothing and leaves the panel open.
    static void apply(const PanelApplyContext& context, const QList<qint64>& frames);
};

} // namespace oryn
