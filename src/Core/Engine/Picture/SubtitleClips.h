#pragma once

#include "Core/Engine/Picture/RenderOverlay.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/SubtitleCue.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Effect;
struct Timeline;

/// Which clips are subtitles and how they look on the picture.
///
/// A title clip carrying a "subtitle_style" or "caption_burn" effect, or whose
/// semantic role is "caption" or "subtitle", is drawn by the text-layer renderer
/// (`SubtitleRenderer`) over the composed frame; every other title is drawn by the
/// text node. Never both: the frame plan leaves subtitle clips out.
///
/// A look is read tolerantly from the clip's first enabled style effect: the keys
/// of a subtitle style ("fontFamily", "fontColor" as #RRGGBB, …), of a subtitle
/// style configuration ("fontName", colours as {r, g, b, a}, …) or of a caption
/// burn style ("textColor", "position", …), or the place alone of a generated
/// caption's style record (the caption burn's look there); a missing or
/// unreadable value keeps the style's own default for it.
class SubtitleClips {
public:
    SubtitleClips() = delete;

    static constexpr EffectType kSubtitleStyleEffect = EffectTypeName::subtitleStyle;
    static constexpr EffectType kCaptionBurnEffect = EffectTypeName::captionBurn;
    static constexpr const char* kOverlayName = "subtitles";

    static bool isSubtitle(const Clip& clip);
    /// The look of a subtitle clip (the caption burn defaults when it has no style).
    static SubtitleLook look(const Clip& clip);
    /// The look a style effect's parameters describe.
    static SubtitleLook lookOf(const Effect& effect);

    /// Every enabled subtitle clip of the timeline whose role is not hidden and whose
    /// caption lane is not set against burning in (CaptionLane::burnIn), in lane
    /// order (the higher lane drawn later, on top), then by start; times in
    /// milliseconds at the timeline's rate.
    static QList<SubtitleCue> cues(const Timeline& timeline, const QSet<QString>& hiddenRoles = {});
    /// The overlay drawing those cues, frame by frame; none when there are none.
    static std::optional<RenderOverlay> overlay(const Timeline& timeline, const QSet<QString>& hiddenRoles = {});
};

} // namespace oryn
