/*
 * Turns the timeline's subtitle clips into timed cues and into one overlay that paints them.
 * Control runs from the overlay to the cue list, which filters the clips, gives each its look and
 * orders them by lane and start. A look comes from the clip's first enabled style effect, whose
 * type and keys choose one of the parameter readers. These readers rest on small typed getters
 * that yield nothing for a missing or mistyped value, so each look fills in its own defaults.
 * Frames become milliseconds through one function, both when cues are built and when a frame is
 * painted, so both sides must use the same rate.
 */
#include "Core/Engine/Picture/SubtitleClips.h"

#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/SubtitleRenderer.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

using Params = QMap<QString, CodableValue>;

// Accepts a finite double or an integer, which is widened. A missing key, another type, NaN or
// infinity gives nothing, so the caller's value_or default applies.
std::optional<double> number(const Params& p, const char* key)
{
    const auto it = p.constFind(QLatin1String(key));
    if (it == p.constEnd())
        return std::nullopt;
    if (const double* d = it->asDouble(); d && std::isfinite(*d))
        return *d;
    if (const qint64* i = it->asInt())
        return double(*i);
    return std::nullopt;
}

// Text is taken as stored, without trimming or case folding, so the style names compared further
// down must match exactly.
std::optional<QString> text(const Params& p, const char* key)
{
    const auto it = p.constFind(QLatin1String(key));
    if (it == p.constEnd() || !it->asString())
        return std::nullopt;
    return *it->asString();
}

// Keeps a stored false apart from a missing key: with value_or(true), a stored false stays false
// and only an absent or non-boolean value becomes true.
std::optional<bool> flag(const Params& p, const char* key)
{
    const auto it = p.constFind(QLatin1String(key));
    if (it == p.constEnd() || !it->asBool())
        return std::nullopt;
    return *it->asBool();
}

/// "#RRGGBB" exactly; anything else is no colour.
std::optional<QColor> hexColor(const Params& p, const char* key)
{
    // Static, so the pattern is compiled once and not for every colour read.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const auto t = text(p, key);
    if (!t || !form.match(*t).hasMatch())
        return std::nullopt;
    return QColor::fromString(*t);
}

/// A colour as four components from 0 to 1.
std::optional<QColor> componentColor(const Params& p, const char* key)
{
    const auto it = p.constFind(QLatin1String(key));
    if (it == p.constEnd() || !it->asObject())
        return std::nullopt;
    const Params& c = *it->asObject();
    const auto r = number(c, "r"), g = number(c, "g"), b = number(c, "b"), a = number(c, "a");
    // One missing or non-numeric component rejects the whole colour, so a default is never mixed
    // with half a stored one. Components out of range are kept but clamped: 1.2 becomes 1.0.
    if (!r || !g || !b || !a)
        return std::nullopt;
    return QColor::fromRgbF(float(std::clamp(*r, 0.0, 1.0)), float(std::clamp(*g, 0.0, 1.0)),
                            float(std::clamp(*b, 0.0, 1.0)), float(std::clamp(*a, 0.0, 1.0)));
}

// Case, spaces and hyphens are dropped before comparing, so "Semi Bold", "semi-bold" and
// "SemiBold" all give 600. "Regular" and every unknown name fall through to 400.
int weightOf(const QString& name)
{
    const QString w = name.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    if (w == u"thin" || w == u"hairline")
        return 100;
    if (w == u"extralight" || w == u"ultralight")
        return 200;
    if (w == u"light")
        return 300;
    if (w == u"medium")
        return 500;
    if (w == u"semibold" || w == u"demibold")
        return 600;
    if (w == u"bold")
        return 700;
    if (w == u"extrabold" || w == u"ultrabold")
        return 800;
    if (w == u"heavy" || w == u"black")
        return 900;
    return 400;
}

// The clamp comes before the cast, because converting a double too large for int is undefined.
// Fractions are cut off: 2.9 gives 2, while 0 or a negative number gives 1. The fallback is
// returned unclamped.
int count(const Params& p, const char* key, int fallback)
{
    const auto n = number(p, key);
    return n ? int(std::clamp(*n, 1.0, 1000.0)) : fallback;
}

// Replaces the colour's own alpha instead of multiplying it. A non-finite alpha counts as opaque,
// and it has to be caught first because std::clamp lets NaN through.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0)));
    return color;
}

/// A caption burn style's look (its new values where a key is missing).
SubtitleLook burnLook(const Params& p)
{
    SubtitleLook look;
    look.fontFamily = text(p, "fontName").value_or(QStringLiteral("Avenir Next"));
    look.fontSize = number(p, "fontSize").value_or(40);
    look.fontWeight = weightOf(text(p, "fontWeight").value_or(QStringLiteral("Bold")));
    look.textColor = componentColor(p, "textColor").value_or(QColor(Qt::white));
    look.outlineColor = componentColor(p, "outlineColor").value_or(QColor(Qt::black));
    // A switched-off outline is expressed as width 0, whatever width is stored; the shadow below
    // is switched off by depth 0 in the same way.
    look.outlineWidth = flag(p, "hasOutline").value_or(true) ? number(p, "outlineWidth").value_or(2) : 0;
    look.shadowDepth = flag(p, "hasShadow").value_or(false) ? 2 : 0;
    look.shadowColor = QColor(0, 0, 0, 128);
    look.box = flag(p, "hasBackground").value_or(false);
    look.boxColor = withAlpha(Qt::black, number(p, "backgroundOpacity").value_or(0.6));
    // The margin is a percentage here and becomes a fraction of the height: the default 8 gives
    // 0.08, so a bottom caption is anchored at 0.92 and a top one at 0.08. The clamp to 50 keeps
    // either from crossing the middle.
    const double margin = std::clamp(number(p, "bottomMarginPercent").value_or(8), 0.0, 50.0) / 100.0;
    const QString position = text(p, "position").value_or(QStringLiteral("Bottom Center"));
    if (position == u"Top Center") {
        look.anchor = SubtitleLook::Anchor::top;
        look.anchorY = margin;
    } else if (position == u"Middle") {
        look.anchor = SubtitleLook::Anchor::middle;
        look.anchorY = 0.5;
    } else {
        look.anchor = SubtitleLook::Anchor::bottom;
        look.anchorY = 1.0 - margin;
        // Of the positions, only this one sets the alignment; the others keep the one a new
        // SubtitleLook starts with.
        if (position == u"Bottom Left")
            look.align = SubtitleLook::Align::left;
    }
    look.maxCharsPerLine = count(p, "maxCharsPerLine", 42);
    look.maxLines = count(p, "maxLines", 2);
    return look;
}

/// A subtitle style configuration's look (colours as components, padding, shadow).
SubtitleLook configLook(const Params& p)
{
    SubtitleLook look;
    look.fontFamily = text(p, "fontName").value_or(QStringLiteral("Inter"));
    look.fontSize = number(p, "fontSize").value_or(36);
    look.fontWeight = weightOf(text(p, "fontWeight").value_or(QStringLiteral("Regular")));
    look.textColor = componentColor(p, "fontColor").value_or(QColor(Qt::white));
    look.box = flag(p, "bgEnabled").value_or(true);
    look.boxColor = componentColor(p, "bgColor").value_or(QColor(0, 0, 0, 153));
    look.boxCornerRadius = number(p, "bgCornerRadius").value_or(4);
    look.boxPaddingH = number(p, "bgPaddingH").value_or(12);
    look.boxPaddingV = number(p, "bgPaddingV").value_or(4);
    look.outlineColor = componentColor(p, "strokeColor").value_or(QColor(0, 0, 0, 0));
    look.outlineWidth = number(p, "strokeWidth").value_or(0);
    if (flag(p, "shadowEnabled").value_or(false)) {
        // The depth is half the stored radius but at least 1, so an enabled shadow never shrinks
        // away: radius 4 gives 2, radius 1 gives 1 instead of 0.5.
        look.shadowDepth = std::max(1.0, number(p, "shadowRadius").value_or(4) / 2);
        look.shadowColor = withAlpha(Qt::black, number(p, "shadowOpacity").value_or(0.5));
    }
    const QString align = text(p, "alignment").value_or(QStringLiteral("center"));
    look.align = align == u"left" ? SubtitleLook::Align::left
        : align == u"right"       ? SubtitleLook::Align::right
                                  : SubtitleLook::Align::center;
    // Unlike the caption burn's margin this one is already a fraction, so it is not divided by
    // 100; 0.08 puts a bottom caption at 0.92.
    const double margin = std::clamp(number(p, "bottomMarginPct").value_or(0.08), 0.0, 0.5);
    const QString position = text(p, "verticalPosition").value_or(QStringLiteral("bottom"));
    if (position == u"top") {
        look.anchor = SubtitleLook::Anchor::top;
        look.anchorY = margin;
    } else if (position == u"center") {
        look.anchor = SubtitleLook::Anchor::middle;
        look.anchorY = 0.5;
    } else {
        // Only the height is set here; the anchor stays the one a new SubtitleLook starts with.
        look.anchorY = 1.0 - margin;
    }
    look.lineSpacing = number(p, "lineSpacing").value_or(1.2);
    look.maxCharsPerLine = count(p, "maxCharsPerLine", 42);
    // This reader also limits the words in a line, beside the characters, and fixes the number of
    // lines at two.
    look.maxWordsPerLine = count(p, "wordsPerLine", 7);
    look.maxLines = 2;
    look.allCaps = flag(p, "allCaps").value_or(false);
    return look;
}

/// A subtitle style's look (colours as #RRGGBB, placement as fractions).
SubtitleLook styleLook(const Params& p)
{
    SubtitleLook look;
    look.fontFamily = text(p, "fontFamily").value_or(QStringLiteral("Inter"));
    look.fontSize = number(p, "fontSize").value_or(28);
    look.fontWeight = weightOf(text(p, "fontWeight").value_or(QStringLiteral("Regular")));
    look.textColor = hexColor(p, "fontColor").value_or(QColor(Qt::white));
    look.outlineColor = hexColor(p, "strokeColor").value_or(QColor(Qt::black));
    look.outlineWidth = number(p, "strokeWidth").value_or(2);
    const double opacity = number(p, "backgroundOpacity").value_or(0.5);
    // The opacity decides both whether there is a box and how strong it is: 0 or less means no
    // box, 0.5 a half-transparent one.
    look.box = opacity > 0;
    look.boxColor = withAlpha(hexColor(p, "backgroundColor").value_or(QColor(Qt::black)), opacity);
    look.boxCornerRadius = number(p, "backgroundCornerRadius").value_or(6);
    look.boxPaddingH = 12;
    look.boxPaddingV = 6;
    const QString align = text(p, "alignment").value_or(QStringLiteral("Center"));
    look.align = align == u"Left" ? SubtitleLook::Align::left
        : align == u"Right"       ? SubtitleLook::Align::right
                                  : SubtitleLook::Align::center;
    look.anchorY = std::clamp(number(p, "verticalPosition").value_or(0.85), 0.0, 1.0);
    // The anchor follows from the height, so that text grows towards the middle of the picture:
    // 0.85 anchors the bottom edge, 0.3 the top edge, and exactly 0.5 counts as bottom.
    look.anchor = look.anchorY < 0.5 ? SubtitleLook::Anchor::top : SubtitleLook::Anchor::bottom;
    look.marginX = std::clamp(number(p, "horizontalMargin").value_or(0.05), 0.0, 0.45);
    const QString animation = text(p, "animation").value_or(QStringLiteral("Fade"));
    // Names are matched exactly; an unknown one fades, as a missing one does.
    look.animation = animation == u"None" ? SubtitleLook::Animation::none
        : animation == u"Pop"             ? SubtitleLook::Animation::pop
        : animation == u"Typewriter"      ? SubtitleLook::Animation::typewriter
        : animation == u"Slide Up"        ? SubtitleLook::Animation::slideUp
        : animation == u"Slide Down"      ? SubtitleLook::Animation::slideDown
                                          : SubtitleLook::Animation::fade;
    look.animationSeconds = std::clamp(number(p, "animationDuration").value_or(0.15), 0.0, 10.0);
    look.maxCharsPerLine = count(p, "maxCharsPerLine", 42);
    look.maxLines = count(p, "maxLines", 2);
    return look;
}

/// The assistant's generated captions carry only where they sit ("position": 0 at
/// the bottom, 1 in the middle, 2 at the top); the rest is the caption burn's look.
SubtitleLook generatedCaptionLook(const Params& p)
{
    const double position = number(p, "position").value_or(0);
    // Only the place is ever put in, so every other read in burnLook misses and takes its default.
    // Any number but 1 or 2 leaves the map empty, which means bottom centre.
    Params burn;
    if (position == 1)
        burn.insert(QStringLiteral("position"), CodableValue(QStringLiteral("Middle")));
    else if (position == 2)
        burn.insert(QStringLiteral("position"), CodableValue(QStringLiteral("Top Center")));
    return burnLook(burn);
}

// Disabled effects are skipped and list order decides between several styles. The result points at
// the list's element, not at a copy, so it must not be kept beyond a change to the clip's effects.
const Effect* styleEffect(const Clip& clip)
{
    for (const Effect& effect : clip.details().effects) {
        if (effect.enabled
            && (effect.type == SubtitleClips::kSubtitleStyleEffect || effect.type == SubtitleClips::kCaptionBurnEffect
                || effect.type == EffectTypeName::captionStyle))
            return &effect;
    }
    return nullptr;
}

// Rounds to the nearest millisecond: frame 1 at 30 fps is 33, frame 2 is 67. The rate must be
// above zero; both callers raise it to at least 1.
qint64 millisecondsAt(qint64 frame, double rate)
{
    return qint64(std::llround(double(frame) * 1000.0 / rate));
}

} // namespace

// The effects are checked here without regard to their enabled state, unlike in styleEffect. A
// title whose only style is disabled therefore remains a subtitle and gets the default look. A
// captionStyle effect gives a look but does not by itself make a title a subtitle.
bool SubtitleClips::isSubtitle(const Clip& clip)
{
    if (!ClipKind::isTitle(clip.type))
        return false;
    const auto& role = clip.details().semanticRole;
    if (role && (*role == u"caption" || *role == u"subtitle"))
        return true;
    return std::any_of(clip.details().effects.begin(), clip.details().effects.end(),
                       [](const Effect& e) { return e.type == kSubtitleStyleEffect || e.type == kCaptionBurnEffect; });
}

SubtitleLook SubtitleClips::lookOf(const Effect& effect)
{
    const Params& p = effect.parameters;
    if (effect.type == kCaptionBurnEffect)
        return burnLook(p);
    if (effect.type == EffectTypeName::captionStyle)
        return generatedCaptionLook(p);
    // A configuration names its font "fontName"; a style "fontFamily" (the font
    // browser sets only that key on a new effect).
    if (p.contains(QStringLiteral("fontName")) && !p.contains(QStringLiteral("fontFamily")))
        return configLook(p);
    // Reached with "fontFamily", with both font keys or with neither, so an effect without
    // parameters gets this reader's defaults.
    return styleLook(p);
}

SubtitleLook SubtitleClips::look(const Clip& clip)
{
    if (const Effect* effect = styleEffect(clip))
        return lookOf(*effect);
    // An empty map makes every read miss, which leaves the pure caption burn defaults.
    return burnLook({});
}

QList<SubtitleCue> SubtitleClips::cues(const Timeline& timeline, const QSet<QString>& hiddenRoles)
{
    // A zero, negative or non-finite rate becomes 1, so the frame conversion never divides by
    // zero. The overlay repeats this expression and has to stay in step with it, or cues would
    // show at the wrong frames.
    const double rate = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    // The lane is needed for sorting only and is dropped before the cues are returned.
    struct Placed {
        qint64 lane;
        SubtitleCue cue;
    };
    QList<Placed> placed;
    // A caption lane set not to burn in keeps its captions off the picture.
    QSet<qint64> unburned;
    for (const CaptionLane& settings : timeline.captionLanes.value_or(QList<CaptionLane>{}))
        if (!settings.burnIn)
            unburned.insert(settings.layerIndex);
    // The burn-in setting is asked for lanes above 0 only, so clips of the primary storyline,
    // added as lane 0, are never dropped by it.
    const auto add = [&](const Clip& clip, qint64 lane) {
        if (clip.disabled || clip.durationFrames <= 0 || !isSubtitle(clip) || (lane > 0 && unburned.contains(lane))
            || hiddenRoles.contains(FramePlan::pictureRole(clip)))
            return;
        SubtitleCue cue;
        // The clip's name stands in only when no title text is stored; a stored but blank text is
        // kept here and dropped below.
        cue.text = clip.details().titleText.value_or(clip.name);
        cue.startMs = millisecondsAt(clip.timelineStartFrame, rate);
        // Converted from the end frame, not as start plus a rounded length, so a clip that follows
        // directly starts at this very millisecond. One frame from frame 1 at 30 fps ends at 67,
        // whereas 33 + 33 would leave a gap at 66.
        cue.endMs = millisecondsAt(clip.timelineStartFrame + clip.durationFrames, rate);
        cue.look = look(clip);
        // The second test drops clips so short that both ends round to the same millisecond.
        if (!cue.text.trimmed().isEmpty() && cue.endMs > cue.startMs)
            placed.append({lane, std::move(cue)});
    };
    for (const Clip& clip : timeline.primaryStoryline)
        add(clip, 0);
    for (const Clip& clip : timeline.connectedClips)
        add(clip, clip.layerIndex);
    // Stable, so cues with the same lane and start keep the order they were added in: storyline
    // before connected clips, then list order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.lane, a.cue.startMs) < std::tie(b.lane, b.cue.startMs);
    });
    QList<SubtitleCue> out;
    out.reserve(placed.size());
    for (Placed& p : placed)
        out.append(std::move(p.cue));
    return out;
}

std::optional<RenderOverlay> SubtitleClips::overlay(const Timeline& timeline, const QSet<QString>& hiddenRoles)
{
    QList<SubtitleCue> all = cues(timeline, hiddenRoles);
    if (all.isEmpty())
        return std::nullopt;
    const double rate = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    // The cues are moved out, so the list must not be used after this line. Both callbacks share
    // this one renderer and keep it alive for as long as a copy of either exists.
    auto renderer = std::make_shared<const SubtitleRenderer>(std::move(all));
    // Both callbacks turn the frame into milliseconds with the rate the cues were built at, so a
    // clip's first frame falls exactly on its cue's start.
    return RenderOverlay{
        QLatin1String(kOverlayName),
        [renderer, rate](QPainter& painter, QSize size, qint64 frame) {
            renderer->paint(painter, size, millisecondsAt(frame, rate));
        },
        [renderer, rate](QSize size, qint64 frame) { return renderer->pieces(size, millisecondsAt(frame, rate)); }};
}

} // namespace oryn
