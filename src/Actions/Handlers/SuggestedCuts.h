#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

namespace oryn {

/// The clip labs panel's suggested cuts, made by the word cuts' blade
/// (WordCuts::bladeFrames): latest first, storyline clips only, one step.
struct SuggestedCuts {
    /// The panel's apply: the cuts as "Apply Suggested Cuts", then "N suggested
    /// cut(s) applied." (every frame passed counts) and closing. An empty list or no
    /// timeline does nothing and leaves the panel open.
    static void apply(const PanelApplyContext& context, const QList<qint64>& frames);
};

} // namespace oryn
