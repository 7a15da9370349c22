#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

struct CountdownLeaderSettings;

/// The host's own apply work for the callbacks of the registered panels that change
/// the document themselves (the ones that forward to a window handler live with the
/// handler; results written as one effect entry are rows of EffectWriterRows). Each one is one named undo step; each
/// closes its panel only on the path that committed.
struct HostedPanelCallbacks {
    /// The beat grid's beats become "Beat" markers (orange) after the existing ones:
    /// "Import Beat Grid", also for an empty list; then the count message and closing.
    static void importBeatGrid(const PanelApplyContext& context, const QList<qint64>& frames);

    /// "gain_staging" on each named clip (whole parameters replaced; an id found
    /// nowhere is skipped): "Gain Staging (N clips)", message, closing.
    static void applyGainStaging(const PanelApplyContext& context, const QMap<QString, double>& gains);

    /// A countdown leader of the settings' seconds at the head of the storyline, which
    /// moves later by its length: "Insert Countdown Leader", closing, then the notice.
    /// Without a timeline nothing happens and the panel stays open; a length of no
    /// frames is refused aloud.
    static void insertCountdownLeader(const PanelApplyContext& context, const CountdownLeaderSettings& settings);

    /// The transition browser's apply: the inspector clip's out transition becomes
    /// `id` over `seconds` (whole frames at the timeline's rate, halves away from
    /// zero, at least one), no parameters, centred, as "Apply Transition", then
    /// "Transition '<id>' applied.". Nothing without a timeline, an inspector clip or
    /// a finite length.
    static void handleApplyTransition(const PanelApplyContext& context, const QString& id, double seconds);
};

} // namespace oryn
