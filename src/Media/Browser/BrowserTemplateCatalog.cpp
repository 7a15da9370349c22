#include "Media/Browser/BrowserTemplateCatalog.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Media/Browser/DrawnTransitions.h"

#include <initializer_list>

namespace oryn {

namespace {

using namespace Qt::StringLiterals;
using Kind = ORYNBrowserTemplateKind;
using N = EffectTypeName;

struct Entry {
    const char* name;
    DeclaredResult result;
};

struct Lists {
    QStringList titles, soundEffects, musicBeds, transitions, generators, plugins, generative;
    QList<BrowserTemplateTile> tiles;
};

QStringList add(Lists& lists, Kind kind, std::initializer_list<Entry> entries)
{
    QStringList names;
    for (const Entry& e : entries) {
        names.append(QString::fromUtf8(e.name));
        lists.tiles.append({kind, names.last(), e.result});
    }
    return names;
}

DeclaredResult notDrawn(const char* name, const char* what)
{
    return DeclaredResult::refusal(QString::fromUtf8(name) + u" cannot be added: the editor draws no "_s
                                   + QString::fromUtf8(what) + u"; nothing added."_s);
}

DeclaredResult drawnBy(EffectType type)
{
    return DeclaredResult::generatedBy(type.name());
}

DeclaredResult title()
{
    return DeclaredResult::titled();
}

/// Sound templates name no media of their own, and the plugin and generative
/// tiles name tools rather than pictures: each places an empty clip that says so.
DeclaredResult placeholder()
{
    return DeclaredResult::placeholderClip();
}

Lists build()
{
    Lists l;
    l.titles = add(l, Kind::title,
                   {{"Lower Third", title()},
                    {"Centered Title", title()},
                    {"Title Over Black", title()},
                    {"Fade In Title", title()},
                    {"Typewriter", title()},
                    {"Credit Roll", title()},
                    {"Subtitle Bar", title()},
                    {"Chapter Title", title()},
                    {"Name + Title", title()},
                    {"Broadcast Lower Third", title()},
                    {"Minimal Label", title()},
                    {"Animated Reveal", title()}});
    l.soundEffects = add(l, Kind::soundEffect,
                         {{"Whoosh Fast", placeholder()},
                          {"Whoosh Slow", placeholder()},
                          {"Cinematic Boom", placeholder()},
                          {"Transition Snap", placeholder()},
                          {"UI Click", placeholder()},
                          {"UI Pop", placeholder()},
                          {"Notification Ding", placeholder()},
                          {"Error Buzz", placeholder()},
                          {"Crowd Applause", placeholder()},
                          {"Camera Shutter", placeholder()},
                          {"Keyboard Clack", placeholder()},
                          {"Wind Gust", placeholder()}});
    l.musicBeds = add(l, Kind::soundEffect,
                      {{"Inspiring Corporate", placeholder()},
                       {"Epic Trailer", placeholder()},
                       {"Lo-Fi Chill", placeholder()},
                       {"Acoustic Guitar", placeholder()},
                       {"Electronic Upbeat", placeholder()},
                       {"Cinematic Tension", placeholder()},
                       {"Ambient Drone", placeholder()},
                       {"Uplifting Pop", placeholder()}});
    QList<Entry> transitions;
    for (const char* name :
         {"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color", "Wipe Left",   "Wipe Right", "Wipe Up",
          "Wipe Down",      "Push Left",     "Push Right",    "Slide Left",   "Slide Right", "Zoom In",    "Zoom Out",
          "Spin",           "Flip",          "Ripple",        "Page Curl",    "Film Roll",   "Mosaic",     "Prism",
          "Kaleidoscope",   "Light Leak",    "Burn",          "Star",         "Box",         "Star Iris",  "Clock",
          "Swap",           "Center Wipe",   "Radial Wipe",   "Band Slide"})
        transitions.append({name, DrawnTransitions::of(QString::fromUtf8(name))});
    for (const Entry& e : transitions) {
        l.transitions.append(QString::fromUtf8(e.name));
        l.tiles.append({Kind::generator, l.transitions.last(), e.result});
    }
    l.generators = add(l, Kind::generator,
                       {{"Solid Color", drawnBy(N::genSolid)},
                        {"Gradient", drawnBy(N::genGradient)},
                        {"Film Grain", DeclaredResult::effectOf(N::filmGrain.name())},
                        {"Grid", drawnBy(N::genGrid)},
                        {"Vignette", DeclaredResult::effectOf(N::vignette.name())},
                        {"Light Sweep", notDrawn("Light Sweep", "light sweep")},
                        {"Noise", drawnBy(N::genNoise)},
                        {"Checkerboard", drawnBy(N::checker)},
                        {"Lens Flare", notDrawn("Lens Flare", "lens flare as a clip (add it from the Effects Browser)")},
                        {"Starfield", notDrawn("Starfield", "starfield")},
                        {"Color Bars", drawnBy(N::genBars)},
                        {"Black", drawnBy(N::genBlack)}});
    l.plugins = add(l, Kind::generator,
                    {{"All Plugins", placeholder()},
                     {"Browse Effects", placeholder()},
                     {"Browse Generators", placeholder()},
                     {"Browse Export Hooks", placeholder()},
                     {"Install Plugin\u2026", placeholder()},
                     {"Plugin Gallery", placeholder()}});
    l.generative = add(l, Kind::generator,
                       {{"Generate B-Roll\u2026", placeholder()},
                        {"Generate Music\u2026", placeholder()},
                        {"Generate SFX\u2026", placeholder()},
                        {"Generate Voiceover\u2026", placeholder()},
                        {"Title Templates", placeholder()},
                        {"Brand Pack", placeholder()}});
    return l;
}

const Lists& lists()
{
    static const Lists l = build();
    return l;
}

} // namespace

const QStringList& BrowserTemplateCatalog::titles()
{
    return lists().titles;
}

const QStringList& BrowserTemplateCatalog::soundEffects()
{
    return lists().soundEffects;
}

const QStringList& BrowserTemplateCatalog::musicBeds()
{
    return lists().musicBeds;
}

const QStringList& BrowserTemplateCatalog::transitions()
{
    return lists().transitions;
}

const QStringList& BrowserTemplateCatalog::generators()
{
    return lists().generators;
}

const QStringList& BrowserTemplateCatalog::plugins()
{
    return lists().plugins;
}

const QStringList& BrowserTemplateCatalog::generative()
{
    return lists().generative;
}

const QList<BrowserTemplateTile>& BrowserTemplateCatalog::tiles()
{
    return lists().tiles;
}

DeclaredResult BrowserTemplateCatalog::resultOf(ORYNBrowserTemplateKind kind, const QString& name)
{
    // The music beds are listed as sound effects; a dropped music bed is the same tile.
    const Kind listed = kind == Kind::musicBed ? Kind::soundEffect : kind;
    for (const BrowserTemplateTile& t : tiles())
        if (t.kind == listed && t.name == name)
            return t.result;
    switch (kind) {
    case Kind::title: return DeclaredResult::titled();
    case Kind::soundEffect:
    case Kind::musicBed: return DeclaredResult::placeholderClip();
    case Kind::generator: break;
    }
    return DeclaredResult::refusal(name + u" is not a template the editor draws; nothing added."_s);
}

} // namespace oryn
