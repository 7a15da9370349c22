#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <optional>

namespace oryn {

struct MotionTemplate;
struct TitleAnimationPreset;

/// "Apply to Timeline" of the motion templates panel: the template becomes real
/// content, named after the template, as one undo step "Apply Template: " + the
/// name, then "Applied <name>.":
///
/// - titles and lower thirds: a connected title clip at the playhead with the
///   template's texts (title, then subtitle on its own line) and colour, moving in
///   by the matching title animation; lower thirds sit low and left on a plate;
/// - transitions: the selected clip's out transition of the matching kernel
///   ("Select a clip first." without one);
/// - backgrounds: a generator clip in the storyline at the playhead;
/// - infographics, callouts and end screens: a connected "motion_graphic" clip at
///   the playhead drawn from the template's parameters, building in.
///
/// Each lasts the template's length in whole frames (at least one). Without a
/// timeline nothing happens.
struct MotionTemplateHandlers {
    static void applyTemplate(const PanelApplyContext& context, const MotionTemplate& value);

    /// The title animation a title or lower-third template moves in with.
    static std::optional<TitleAnimationPreset> titleAnimation(const QString& templateName);
    /// The transition id a transition template draws with; empty for other names.
    static QString transitionID(const QString& templateName);
    /// The generator a background template draws with; empty for other names.
    static QString backgroundGenerator(const QString& templateName);
};

} // namespace oryn
