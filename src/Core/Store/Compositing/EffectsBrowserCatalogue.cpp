/*
 * Lists the rows of the effects browser and works out what picking one does. catalog() is the
 * fixed table that categories(), filtered() and entry() read. action() starts from a row's id and
 * branches on its tab: video and audio rows take their recipe from effectActions(), while
 * transitions and generators build theirs from the id. Apart from rows that open a panel, an
 * action is handed out only if the matching registry knows its type, so a row can be listed and
 * still have no action.
 */
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioParameterSchemas.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/VideoDenoiseNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace oryn::EffectsBrowserCatalogue {

namespace {

using Tab = EffectBrowserTab;
using Kind = EffectBrowserAction::Kind;
using Parameters = QMap<QString, CodableValue>;

// Ids and icon names are read as Latin-1 and the shown texts as UTF-8, so a name or category may
// hold characters outside ASCII, but an id or icon may not.
EffectEntry row(const char* id, const char* name, const char* category, const char* icon, Tab tab)
{
    return {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromUtf8(category), QString::fromLatin1(icon),
            tab};
}

// A row named after the effect it adds.
EffectEntry row(EffectType type, const char* name, const char* category, const char* icon, Tab tab)
{
    return {type.name(), QString::fromUtf8(name), QString::fromUtf8(category), QString::fromLatin1(icon), tab};
}

// This pair of overloads lets the generic lambdas in effectActions() take either a literal id or
// an effect type as the row's key. The result must equal the id that row() gives the same row, or
// action() won't find the recipe.
QString rowID(const char* id)
{
    return QString::fromLatin1(id);
}

QString rowID(EffectType type)
{
    return type.name();
}

// Goes through KeyerParams rather than spelling out keys, so the starting values are that struct's
// defaults with only the mode changed.
Parameters keyer(KeyerParams::Mode mode)
{
    KeyerParams params;
    params.mode = mode;
    return params.toEffect().parameters;
}

// Every value is stored as a double, whole numbers such as -18 included. Switches that need a real
// bool have to be inserted separately, as the compressor's "enabled" is. A key given twice keeps
// its last value.
Parameters numbers(std::initializer_list<std::pair<const char*, double>> values)
{
    Parameters out;
    for (const auto& [key, value] : values)
        out.insert(QString::fromLatin1(key), CodableValue(value));
    return out;
}

// An effects rack holding the one rack entry of that name, switched on: the rack
// plays its catalogue processor at the "Default" preset.
Parameters rackOf(const char* entryName, const char* entryID)
{
    EffectsRackSettings rack;
    for (const AudioEffect& entry : AudioEffect::catalogue()) {
        // The match is exact and case-sensitive, against the rack catalogue's name and not the
        // title the browser shows: the row "Analog Delay" asks for "Stereo Delay".
        if (entry.name != QLatin1String(entryName))
            continue;
        // Works on a copy, so the id and the switch set here don't reach the rack's own catalogue.
        AudioEffect on = entry;
        on.id = QString::fromLatin1(entryID);
        on.enabled = true;
        rack.effects.append(on);
    }
    const auto text = encodeJson(toJson(rack));
    // Stays empty when the name matches no rack entry or the rack can't be encoded. The row then
    // adds its effect without settings instead of with an empty rack.
    Parameters out;
    if (text && !rack.effects.isEmpty())
        out.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*text)));
    return out;
}

// Rows of the video and audio tabs by the engine type they add and its starting
// values, or the panel a row is made in. The keys and the colour tools
// start from their panels' values, the sound treatments from values that make
// them act (a treatment without its keys is not heard). A row named after the
// effect it adds has the effect type's name as its id.
const QHash<QString, EffectBrowserAction>& effectActions()
{
    // Built once, on the first call, and constant from then on. That is also why action() may
    // compare an iterator from one call with the cend() of another: both belong to this one hash.
    static const QHash<QString, EffectBrowserAction> actions = [] {
        // Keyed by row id and not by effect type, because several rows add the same type.
        // Inserting an id a second time would silently replace the first recipe, so ids must be
        // unique across the video, audio and panel rows below.
        QHash<QString, EffectBrowserAction> out;
        const auto video = [&](auto id, EffectType type, Parameters parameters = {}) {
            out.insert(rowID(id), {Kind::videoEffect, type, {}, std::move(parameters)});
        };
        // A sound treatment's values in the types its parameters have, as the
        // inspector and the mix read them.
        const auto audio = [&](auto id, EffectType type, Parameters parameters) {
            out.insert(
                rowID(id),
                {Kind::audioEffect, type, {}, AudioParameterSchemas::inSchemaTypes(type, std::move(parameters))});
        };
        video("blur_gaussian", EffectTypeName::gaussianBlur);
        video("blur_directional", EffectTypeName::directionalBlur);
        video("blur_zoom", EffectTypeName::zoomBlurFilter);
        video(EffectTypeName::sharpen, EffectTypeName::sharpen);
        video(EffectTypeName::unsharpMask, EffectTypeName::unsharpMask);
        // Curves start from the inspector tile's gentle contrast curve: a flat curve
        // would change nothing.
        const std::optional<EffectTileAction> curve =
            EffectsCatalogue::tileAction({QStringLiteral("Color Curves"), QStringLiteral("ccv")});
        // If the inspector has no such tile, the row still adds colour curves, only without
        // starting values.
        video("curves", EffectTypeName::colorCurves, curve ? curve->parameters : Parameters{});
        video(EffectTypeName::vignette, EffectTypeName::vignette);
        // The film look is off until switched on; the row adds it on, at its grain.
        video("grain", EffectTypeName::filmGrain, {{QStringLiteral("enabled"), CodableValue(true)}});
        video(EffectTypeName::glow, EffectTypeName::glow);
        video(EffectTypeName::bloom, EffectTypeName::bloom);
        video(EffectTypeName::chromaticAberration, EffectTypeName::chromaticAberration);
        video(EffectTypeName::fisheye, EffectTypeName::fisheye);
        video(EffectTypeName::warp, EffectTypeName::warp);
        // Both keyer rows start from the same KeyerParams. The effect type and the mode have to be
        // changed together, or the chroma row would carry luma values.
        video("keyer", EffectTypeName::chromaKey, keyer(KeyerParams::Mode::chroma));
        video("luma_keyer", EffectTypeName::lumaKey, keyer(KeyerParams::Mode::luma));
        // Off until switched on, like the film look.
        video("stabilize", EffectTypeName::stabilization, {{QStringLiteral("enabled"), CodableValue(true)}});
        video(EffectTypeName::rollingShutter, EffectTypeName::rollingShutter);
        video(EffectTypeName::broadcastSafe, EffectTypeName::broadcastSafe);
        // Added on, at the strength the inspector and the picture read as the default.
        video("noise_reduction_video", EffectTypeName::videoDenoise, VideoDenoiseNode::switchedOn());

        // numbers() can only make doubles, so the switch is added on the next line as a real bool.
        Parameters compressor = numbers({{"threshold", -18}, {"ratio", 4}});
        compressor.insert(QStringLiteral("enabled"), CodableValue(true));
        audio(EffectTypeName::compressor, EffectTypeName::compressor, compressor);
        audio("limiter", EffectTypeName::audioLimiter, numbers({{"ceiling", -1}, {"release", 50}}));
        audio("noise_gate", EffectTypeName::audioGate, numbers({{"thresholdDB", -40}, {"rangeDB", -80}}));
        audio("de_noise", EffectTypeName::noiseReduction, {});
        // Hum removal, vocal clarity and loudness all add this one engine type and differ only in
        // the keys they set. Leaving out a row's keys would make it the same as the others.
        audio("hum_removal", EffectTypeName::aiAudioEnhance, numbers({{"hum_removal", 100}}));
        // Loudness enhancement is a switch stored as a number (1 on).
        audio("voice_isolation", EffectTypeName::aiAudioEnhance,
              numbers({{"noise_removal", 50}, {"loudness_enhance", 1}}));
        audio("loudness", EffectTypeName::aiAudioEnhance, numbers({{"loudness_enhance", 1}}));
        // The rack's small room, its feedback delay and its chorus, whose two
        // channels sweep a quarter turn apart and so spread even a mono sound.
        audio("reverb", EffectsRackProcessor::kEffectType, rackOf("Room Reverb", "browser_room_reverb"));
        audio("delay", EffectsRackProcessor::kEffectType, rackOf("Stereo Delay", "browser_analog_delay"));
        audio("stereo_spread", EffectsRackProcessor::kEffectType, rackOf("Chorus", "browser_stereo_spread"));

        // Rows made in a panel of their own: the browser opens it and says what it does.
        const auto panel = [&](auto id, const char* flag, const char* note) {
            // The effect type and parameters stay empty, since picking such a row adds nothing by
            // itself. It carries the flag of the panel to open and the note to show. action()
            // returns these rows without asking a registry.
            out.insert(rowID(id), {Kind::panel, {}, QString::fromLatin1(flag), {}, QString::fromUtf8(note)});
        };
        // A neutral grade changes nothing: the correction is made in its panel.
        panel(EffectTypeName::colorGrade, "showColorBoardPanel",
              "Color Correction: make a correction in the Color Board panel; it applies to the selected clip.");
        // Flat bands and no shift play the sound as it was: they are set in their panels.
        panel("eq", "showEQPanel", "Channel EQ: shape the bands in the EQ panel; it applies to the selected clip.");
        panel(EffectTypeName::pitchShift, "showAudioPitchShiftPanel",
              "Pitch Shift: set the shift in the Pitch Shift panel; it applies to the selected clip.");
        panel(EffectTypeName::lut, "showLUTBrowserPanel",
              "Custom LUT: pick a LUT in the LUT Browser, or import a .cube file there, to apply it to the selected "
              "clip.");
        panel("lens_flare", "showLensFlarePanel",
              "Lens Flare opened in its panel. The panel keeps flare settings; it does not draw a flare on clips.");
        panel("light_leak", "showTextureOverlayPanel",
              "Light Leak opened in the Texture Overlay panel. The panel keeps texture settings; it does not draw "
              "them on clips.");
        panel("mask", "showEffectMaskPanel",
              "Draw Mask: masks are made in the Effect Masks panel. Shape, gradient and subject masks limit the "
              "clip's colour grade; a draw mask has no path to draw.");
        panel("object_tracker", "showObjectTrackerPanel",
              "Object Tracker: mark a target in the Object Tracker panel and track it; Apply All draws its overlay "
              "in the viewer and the export.");
        return out;
    }();
    return actions;
}

// The browser's transition rows by the transition catalogue's id.
QString transitionID(const QString& id)
{
    static const QHash<QString, QString> renamed{
        {QStringLiteral("dip_to_black"), QStringLiteral("dip_black")},
        {QStringLiteral("dip_to_white"), QStringLiteral("dip_white")},
        {QStringLiteral("wipe"), QStringLiteral("wipe_right")},
        {QStringLiteral("push"), QStringLiteral("push_right")},
        {QStringLiteral("spin"), QStringLiteral("spin_zoom")},
    };
    // Ids missing from the table pass through unchanged: "wipe" becomes "wipe_right", while "flip"
    // stays "flip". A new transition row needs an entry only when its id differs from the
    // transition's.
    return renamed.value(id, id);
}

// The role is part of the lookup, so a node registered as an effect doesn't make a transition or
// generator of the same name count as drawn.
bool drawnBy(const QString& type, EffectNode::Role role)
{
    return EffectNodeRegistry::shared().find(type, role) != nullptr;
}

// Audio effects have a registry of their own and no role. Here it is enough that the type is
// registered; the parameters are not looked at.
bool heard(const EffectBrowserAction& action)
{
    return AudioEffectRegistry::shared().contains(action.effectType);
}

} // namespace

const QList<EffectEntry>& catalog()
{
    // Order matters: filtered() keeps it, and categories() lists each category where it first
    // appears. Ids must be unique over all four tabs, because entry() searches without a tab and
    // returns the first match. A new video or audio row also needs a recipe in effectActions(),
    // otherwise action() gives nothing for it.
    static const QList<EffectEntry> rows{
        row("blur_gaussian", "Gaussian Blur", "Blur", "aqi.medium", Tab::video),
        row("blur_directional", "Directional Blur", "Blur", "wind", Tab::video),
        row("blur_zoom", "Zoom Blur", "Blur", "scope", Tab::video),
        row(EffectTypeName::sharpen, "Sharpen", "Sharpen", "triangle", Tab::video),
        row(EffectTypeName::unsharpMask, "Unsharp Mask", "Sharpen", "triangle.lefthalf.filled", Tab::video),
        row(EffectTypeName::colorGrade, "Color Correction", "Color", "slider.horizontal.3", Tab::video),
        row(EffectTypeName::lut, "Custom LUT", "Color", "square.stack.3d.up.fill", Tab::video),
        row("curves", "Color Curves", "Color", "function", Tab::video),
        row(EffectTypeName::vignette, "Vignette", "Stylize", "circle.dashed", Tab::video),
        row("grain", "Film Grain", "Stylize", "circle.grid.3x3.fill", Tab::video),
        row(EffectTypeName::glow, "Glow", "Stylize", "sun.max", Tab::video),
        row(EffectTypeName::bloom, "Bloom", "Stylize", "sparkle", Tab::video),
        row("lens_flare", "Lens Flare", "Light", "sun.haze.fill", Tab::video),
        row("light_leak", "Light Leak", "Light", "light.max", Tab::video),
        row(EffectTypeName::chromaticAberration, "Chromatic Aberration", "Distortion", "circle.hexagongrid",
            Tab::video),
        row(EffectTypeName::fisheye, "Fisheye", "Distortion", "eye", Tab::video),
        row(EffectTypeName::warp, "Warp", "Distortion", "waveform.path", Tab::video),
        row("keyer", "Keyer", "Keying", "person.crop.rectangle", Tab::video),
        row("luma_keyer", "Luma Keyer", "Keying", "sun.max.fill", Tab::video),
        row("mask", "Draw Mask", "Masks", "skribble", Tab::video),
        row("object_tracker", "Object Tracker", "Tracking", "viewfinder", Tab::video),
        row("stabilize", "Stabilization", "Stabilize", "hand.raised", Tab::video),
        row(EffectTypeName::rollingShutter, "Rolling Shutter Fix", "Stabilize", "camera.aperture", Tab::video),
        row(EffectTypeName::broadcastSafe, "Broadcast Safe", "Utility", "tv", Tab::video),
        row("noise_reduction_video", "Noise Reduction", "Utility", "waveform.badge.minus", Tab::video),

        row("eq", "Channel EQ", "EQ", "slider.horizontal.3", Tab::audio),
        row(EffectTypeName::compressor, "Compressor", "Dynamics", "rectangle.compress.vertical", Tab::audio),
        row("limiter", "Limiter", "Dynamics", "speedometer", Tab::audio),
        row("noise_gate", "Noise Gate", "Dynamics", "door.left.hand.closed", Tab::audio),
        row("de_noise", "Noise Removal", "Repair", "waveform.badge.minus", Tab::audio),
        row("hum_removal", "Hum Removal", "Repair", "bolt.slash", Tab::audio),
        row("reverb", "Room Reverb", "Reverb & Space", "building.columns", Tab::audio),
        row("delay", "Analog Delay", "Delay", "repeat", Tab::audio),
        row(EffectTypeName::pitchShift, "Pitch Shift", "Pitch", "tuningfork", Tab::audio),
        row("voice_isolation", "Vocal Clarity", "AI Audio", "waveform.and.person.filled", Tab::audio),
        row("loudness", "Loudness", "Utility", "speaker.wave.3.fill", Tab::audio),
        row("stereo_spread", "Stereo Spread", "Stereo", "arrow.left.and.right", Tab::audio),

        row("crossfade", "Cross Dissolve", "Dissolve", "arrow.left.and.right.righttriangle.left.righttriangle.right",
            Tab::transitions),
        row("dip_to_black", "Dip to Black", "Dissolve", "moon.fill", Tab::transitions),
        row("dip_to_white", "Dip to White", "Dissolve", "sun.max.fill", Tab::transitions),
        row("wipe", "Wipe", "Wipe", "rectangle.split.2x1", Tab::transitions),
        row("push", "Push", "Slide", "arrow.right.square", Tab::transitions),
        row("slide", "Slide", "Slide", "rectangle.portrait.and.arrow.right", Tab::transitions),
        row("flip", "Flip", "3D", "arrow.triangle.2.circlepath", Tab::transitions),
        row("spin", "Spin", "3D", "arrow.clockwise", Tab::transitions),
        row("zoom", "Zoom", "Scale", "plus.magnifyingglass", Tab::transitions),
        row("flow", "Flow", "Optical", "wind", Tab::transitions),

        row(EffectTypeName::genBars, "Color Bars", "Elements", "square.3.layers.3d", Tab::generators),
        row(EffectTypeName::genCountdown, "Countdown", "Elements", "timer", Tab::generators),
        row(EffectTypeName::genSolid, "Custom Color", "Elements", "paintbrush.fill", Tab::generators),
        row(EffectTypeName::genGradient, "Gradient", "Elements", "paintpalette.fill", Tab::generators),
        row(EffectTypeName::genNoise, "Noise", "Texture", "circle.grid.hex.fill", Tab::generators),
        row(EffectTypeName::genCaustic, "Caustics", "Texture",
            "water.waves.and.arrow.down.trianglebadge.exclamationmark", Tab::generators),
        row(EffectTypeName::genShapes, "Shapes", "Text & Shape", "square.on.circle", Tab::generators),
    };
    return rows;
}

// "All" always leads, even for a tab without rows. The rest follow in order of first appearance:
// the seven generator rows give "All", "Elements", "Texture", "Text & Shape".
QStringList categories(EffectBrowserTab tab)
{
    QStringList out{QStringLiteral("All")};
    QSet<QString> taken;
    for (const EffectEntry& e : catalog()) {
        // The tab is tested first because categories repeat between tabs: "Utility" occurs under
        // both video and audio, and each tab must list its own.
        if (e.tab != tab || taken.contains(e.category))
            continue;
        taken.insert(e.category);
        out.append(e.category);
    }
    return out;
}

// A row must pass the tab, the category and the search. The search looks in the name or the
// category, ignoring case: on the transitions tab under "All", "slide" finds both Push, through
// its category, and Slide. An empty search lets everything through. Whether a row has an action is
// not checked here.
QList<EffectEntry> filtered(EffectBrowserTab tab, const QString& category, const QString& search)
{
    QList<EffectEntry> out;
    for (const EffectEntry& e : catalog()) {
        if (e.tab != tab)
            continue;
        // "All" is compared as the literal that categories() puts first, so the two spellings must
        // stay the same. Other categories have to match exactly.
        if (category != u"All" && category != e.category)
            continue;
        if (!search.isEmpty() && !e.name.contains(search, Qt::CaseInsensitive)
            && !e.category.contains(search, Qt::CaseInsensitive))
            continue;
        out.append(e);
    }
    return out;
}

// Returns a copy of the row, or none for an unknown id. Ids are compared exactly, and this is the
// browser's own id, not a renamed transition's.
std::optional<EffectEntry> entry(const QString& id)
{
    const QList<EffectEntry>& rows = catalog();
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [&](const EffectEntry& e) { return e.id == id; });
    if (it == rows.cend())
        return std::nullopt;
    return *it;
}

// None means that the id is unknown, that a video or audio row has no recipe, or that no registry
// can carry the action out. The registries are asked on each call, so the answer follows what is
// registered at that moment.
std::optional<EffectBrowserAction> action(const QString& id)
{
    const std::optional<EffectEntry> row = entry(id);
    if (!row)
        return std::nullopt;
    switch (row->tab) {
    case Tab::video:
    case Tab::audio: {
        const auto it = effectActions().constFind(id);
        if (it == effectActions().cend())
            return std::nullopt;
        // Returned before the registry check: a panel recipe has an empty effect type, which would
        // be looked up for nothing.
        if (it->kind == Kind::panel)
            return *it;
        // The recipe's kind picks the registry, not the tab: picture effects are looked up as
        // nodes in the effect role, the others among the audio effects.
        const bool drawn =
            it->kind == Kind::videoEffect ? drawnBy(it->effectType.name(), EffectNode::Role::effect) : heard(*it);
        return drawn ? std::optional(*it) : std::nullopt;
    }
    case Tab::transitions: {
        // The check and the returned action both use the transition's own id. For the row "push"
        // that is "push_right", so callers must take the type from the action and not from the
        // row.
        const QString type = transitionID(id);
        if (!drawnBy(type, EffectNode::Role::transition))
            return std::nullopt;
        return EffectBrowserAction{Kind::transition, {}, type, {}};
    }
    case Tab::generators: {
        const QList<GeneratorClipTemplate>& generators = GeneratorCatalog::catalog();
        // A generator needs both a clip template in GeneratorCatalog and a node that draws it; one
        // without the other gives no action. The row id has to equal the template's id and the
        // node's type, as nothing is renamed here.
        const bool listed = std::any_of(generators.cbegin(), generators.cend(),
                                        [&](const GeneratorClipTemplate& g) { return g.id == id; });
        if (!listed || !drawnBy(id, EffectNode::Role::generator))
            return std::nullopt;
        return EffectBrowserAction{Kind::generator, {}, id, {}};
    }
    }
    // Reached only for a tab value that has no case above.
    return std::nullopt;
}

// True whenever there is an action, so also for rows that merely open a panel, whatever that panel
// does with the clip.
bool isDrawn(const QString& id)
{
    return action(id).has_value();
}

} // namespace oryn::EffectsBrowserCatalogue
