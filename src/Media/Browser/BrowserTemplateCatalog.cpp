#include "Media/Browser/BrowserTemplateCatalog.h"

namespace oryn {

namespace {
QStringList list(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out.append(QString::fromUtf8(n));
    return out;
}
} // namespace

const QStringList& BrowserTemplateCatalog::titles()
{
    static const QStringList names = list({"Lower Third", "Centered Title", "Title Over Black", "Fade In Title",
                                           "Typewriter", "Credit Roll", "Subtitle Bar", "Chapter Title", "Name + Title",
                                           "Broadcast Lower Third", "Minimal Label", "Animated Reveal"});
    return names;
}

const QStringList& BrowserTemplateCatalog::soundEffects()
{
    static const QStringList names =
        list({"Whoosh Fast", "Whoosh Slow", "Cinematic Boom", "Transition Snap", "UI Click", "UI Pop",
              "Notification Ding", "Error Buzz", "Crowd Applause", "Camera Shutter", "Keyboard Clack", "Wind Gust"});
    return names;
}

const QStringList& BrowserTemplateCatalog::musicBeds()
{
    static const QStringList names = list({"Inspiring Corporate", "Epic Trailer", "Lo-Fi Chill", "Acoustic Guitar",
                                           "Electronic Upbeat", "Cinematic Tension", "Ambient Drone", "Uplifting Pop"});
    return names;
}

const QStringList& BrowserTemplateCatalog::transitions()
{
    static const QStringList names = list(
        {"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color", "Wipe Left",   "Wipe Right", "Wipe Up",
         "Wipe Down",      "Push Left",     "Push Right",    "Slide Left",   "Slide Right", "Zoom In",    "Zoom Out",
         "Spin",           "Flip",          "Ripple",        "Page Curl",    "Film Roll",   "Mosaic",     "Prism",
         "Kaleidoscope",   "Light Leak",    "Burn",          "Star",         "Box",         "Star Iris",  "Clock",
         "Swap",           "Center Wipe",   "Radial Wipe",   "Band Slide"});
    return names;
}

const QStringList& BrowserTemplateCatalog::generators()
{
    static const QStringList names = list({"Solid Color", "Gradient", "Film Grain", "Grid", "Vignette", "Light Sweep",
                                           "Noise", "Checkerboard", "Lens Flare", "Starfield", "Color Bars", "Black"});
    return names;
}

const QStringList& BrowserTemplateCatalog::plugins()
{
    static const QStringList names = list({"All Plugins", "Browse Effects", "Browse Generators", "Browse Export Hooks",
                                           "Install Plugin\u2026", "Plugin Gallery"});
    return names;
}

const QStringList& BrowserTemplateCatalog::generative()
{
    static const QStringList names = list({"Generate B-Roll\u2026", "Generate Music\u2026", "Generate SFX\u2026",
                                           "Generate Voiceover\u2026", "Title Templates", "Brand Pack"});
    return names;
}

} // namespace oryn
