#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

enum class GapFillPanelMode;
enum class GapFillToolMode;
struct TimelineGap;

/// The results of the gap filler and the storyflow board. Each edit of the
/// primary storyline is one snapshot step; none shows a message or closes its
/// panel (the panels stay open on the result). Without a timeline nothing happens.
struct StorylineRepackHandlers {
    /// Fills every ticked gap that is still empty when its turn comes (so a stale
    /// list never fills a hole twice) as "Fill Gaps (<kind>)":
    ///  - black slug: a generated black "solid_color" clip;
    ///  - freeze frame: the last frame of the storyline clip before the gap, held;
    ///  - copy neighbour: that clip's media continued, held on the asset's last
    ///    frame once the asset runs out;
    ///  - silence: an audio clip among the connected clips.
    /// A freeze or copy with no media before the gap leaves that gap empty.
    static void fillGaps(const PanelApplyContext& context, const QList<TimelineGap>& gaps, GapFillToolMode mode);

    /// Fills one gap clip of the storyline, as one step "Fill Gap (<mode>)": freeze
    /// frame, loop clip (the neighbour's media continued) and black slug as above;
    /// a colour matte is a generated grey "solid_color" clip; B-roll is
    /// `brollAssetID`'s media from its start, as long as the gap or the asset; a
    /// crossfade runs the neighbours on their media handles until they meet in the
    /// gap (which goes) and sets a cross dissolve at the clip before it. The error
    /// says why nothing was filled (no such gap, nothing before it to hold, no asset
    /// chosen, handles too short to meet, named with their lengths).
    static std::expected<void, QString> fillGapClip(const PanelApplyContext& context, const QString& gapClipID,
                                                    GapFillPanelMode mode, const QString& brollAssetID);

    /// Lays the storyline end to end from frame 0 in start order: "Ripple Close Gaps".
    static void rippleClose(const PanelApplyContext& context);

    /// Puts the listed clips first, in the list's order (a repeated id counts at its
    /// first place, unknown ids are ignored), the others after them in their order,
    /// and lays them end to end from the storyline's first frame: "Reorder Clips".
    static void reorder(const PanelApplyContext& context, const QStringList& order);

    /// The storyflow's card choice: the clip becomes the selection the inspector
    /// shows; no undo step.
    static void selectCard(const PanelApplyContext& context, const QString& clipID);
};

} // namespace oryn
