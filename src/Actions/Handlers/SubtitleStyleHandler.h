#pragma once

#include "Core/Models/CodableValue.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

struct PanelApplyContext;
struct SubtitleStyle;
struct SubtitleStyleConfig;

/// Writes a subtitle style onto clips as their "subtitle_style" effect (replacing
/// the parameters of one already there), which makes them subtitle clips drawn by
/// the subtitle renderer.
namespace SubtitleStyleHandler {

/// A record's JSON object as effect parameters, nested objects kept; none for a
/// record that does not encode (a non-finite number).
std::optional<QMap<QString, CodableValue>> recordParameters(const Json& record);

/// "Apply Globally": every subtitle clip of the current timeline, one undo step
/// "Apply Subtitle Style (Global)". False (nothing changes) without a timeline or
/// without a subtitle clip.
bool applyGlobal(const PanelApplyContext& context, const SubtitleStyle& style);
/// The subtitle styles panel's "Apply to All": every subtitle clip, one undo step
/// "Apply Subtitle Styles to All"; false as above.
bool applyConfigToAll(const PanelApplyContext& context, const SubtitleStyleConfig& config);
/// "Apply to Selected": the window's selected clip, one undo step "Apply Subtitle
/// Style". False (nothing changes) without a selected clip.
bool applyToSelected(const PanelApplyContext& context, const SubtitleStyle& style);

/// The font browser's pick: the selected clip's first "subtitle_style" or
/// "title_motion" effect gets the family as "fontFamily" (a new "subtitle_style"
/// effect when it has neither), one undo step "Set Font: <name>". False (nothing
/// changes) without a selected clip.
bool applyFont(const PanelApplyContext& context, const QString& family);

} // namespace SubtitleStyleHandler

} // namespace oryn
