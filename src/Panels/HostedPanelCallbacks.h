#pragma once

#include "Panels/PanelApplyContext.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

struct ClipLoudnessResult;
struct CountdownLeaderSettings;
struct TimecodeBurnInSettings;
struct TimecodeOverlayConfig;
struct TitleAnimationSettings;

/// The host's own apply work for the callbacks of the registered panels that change
/// the document themselves (the ones that forward to a window handler live with the
/// handler). Each one is one named undo step; each closes its panel only on the path
/// that committed.
struct HostedPanelCallbacks {
    /// The beat grid's beats become "Beat" markers (orange) after the existing ones:
    /// "Import Beat Grid", also for an empty list; then the count message and closing.
    static void importBeatGrid(const PanelApplyContext& context, const QList<qint64>& frames);

    /// "gain_staging" on each named clip (whole parameters replaced; an id found
    /// nowhere is skipped): "Gain Staging (N clips)", message, closing.
    static void applyGainStaging(const PanelApplyContext& context, const QMap<QString, double>& gains);

    /// "timecode_overlay" in the plain-value form on the inspector clip. An empty
    /// selection is not refused: the step records no change and the panel closes. A
    /// configuration that cannot be encoded stops silently.
    static void applyTimecodeOverlay(const PanelApplyContext& context, const TimecodeOverlayConfig& config);

    /// The window's burn-in handler: "timecode_burnin" (id "timecode_burnin_" + clip)
    /// in the plain-value form on the inspector clip, whole parameters replaced, as
    /// "Timecode Burn-In". Stops silently without a timeline or inspector clip or with
    /// settings that cannot be encoded. Leaves the panel alone (its callback closes it).
    static void handleApplyTimecodeBurnIn(const PanelApplyContext& context, const TimecodeBurnInSettings& settings);

    /// A countdown leader of the settings' seconds at the head of the storyline, which
    /// moves later by its length: "Insert Countdown Leader", closing, then the notice.
    /// Without a timeline nothing happens and the panel stays open; a length of no
    /// frames is refused aloud.
    static void insertCountdownLeader(const PanelApplyContext& context, const CountdownLeaderSettings& settings);

    /// The window's normalisation handler: every ticked row needing more than 0.05 dB
    /// adds its gain to the "audio_gain" of the first clip of that name, as one step
    /// "Normalize Audio"; "No gain adjustments needed." when no row is taken.
    static void handleApplyNormalization(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows);

    /// The transition browser's apply: the inspector clip's out transition becomes
    /// `id` over `seconds` (whole frames at the timeline's rate, halves away from
    /// zero, at least one), no parameters, centred, as "Apply Transition", then
    /// "Transition '<id>' applied.". Nothing without a timeline, an inspector clip or
    /// a finite length.
    static void handleApplyTransition(const PanelApplyContext& context, const QString& id, double seconds);

    /// The title animations panel's apply: "title_animation" on the inspector clip
    /// (parameters replaced by "settingsJSON", "presetID", "duration", "easing") as
    /// "Title Animation: " + the preset id, then "Title animation applied." and
    /// closing; without a clip there the step records no change.
    static void applyTitleAnimation(const PanelApplyContext& context, const TitleAnimationSettings& settings);
};

} // namespace oryn
