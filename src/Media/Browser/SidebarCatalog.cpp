#include "Media/Browser/SidebarCatalog.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserDisplayPipeline.h"

namespace oryn {

namespace {

SidebarGroupSpec group(const char* title, const char* icon, std::initializer_list<const char*> items)
{
    SidebarGroupSpec g{QString::fromUtf8(title), QString::fromUtf8(icon), {}};
    for (const char* i : items)
        g.items.append(QString::fromUtf8(i));
    return g;
}

QList<SidebarGroupSpec> withIcon(const QList<SidebarGroupSpec>& groups, const char* icon)
{
    QList<SidebarGroupSpec> out = groups;
    for (SidebarGroupSpec& g : out)
        g.icon = QString::fromUtf8(icon);
    return out;
}

} // namespace

QList<SidebarGroupSpec> SidebarCatalog::libraries(const QStringList& projectNames)
{
    QList<SidebarGroupSpec> g;
    if (!projectNames.isEmpty())
        g.append(SidebarGroupSpec{QString::fromLatin1(kProjectsGroup), QString(), projectNames});
    // The browser's own collections, so a tap here narrows it as its menu does.
    QStringList collections;
    for (const auto& c : EnumTraits<SmartCollectionFilter>::cases)
        collections.append(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())));
    g.append(SidebarGroupSpec{QString::fromLatin1(kCollectionsGroup), QString(), collections});
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::photoCategories()
{
    static const QList<SidebarGroupSpec> g{
        group("Recents", "", {"All Recent", "Videos", "Bursts"}),
        group("Albums", "", {"Favorites", "Screenshots", "Portrait"}),
        group("People", "", {"Faces", "Named People"}),
        group("Places", "", {"World Map", "City", "Nature"}),
        group("Shared", "", {"iCloud Photos", "Shared Albums"}),
    };
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::audioCategories()
{
    static const QList<SidebarGroupSpec> g{
        group("Sound Effects", "", {"Ambience", "Foley", "Human", "Music Stingers", "Transitions", "Whooshes"}),
        group("Music", "", {"Cinematic", "Electronic", "Acoustic", "Hip-Hop", "Jazz", "Classical", "Rock", "World"}),
        group("Loops", "", {"Drums", "Bass", "Guitar", "Keys", "Strings", "Pads"}),
        group("Voice", "", {"Male", "Female", "Character", "Announcer"}),
    };
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::titleTemplates()
{
    static const QList<SidebarGroupSpec> g{
        group("Basic", "", {"Lower Third", "Title Over Black", "Centered Title", "Subtitle", "Credit Roll", "Custom"}),
        group("Animated", "", {"Fade In", "Slide Up", "Typewriter", "Bounce", "Blur In", "Scale In", "Drift", "Pop"}),
        group("Lower Thirds", "", {"Simple", "Stripes", "Modern", "News", "Documentary", "Social Media", "Sports"}),
        group("Openers", "", {"Film Strip", "Logo Reveal", "Countdown", "News Intro", "Cinematic Open"}),
        group("3D", "", {"3D Reveal", "Metallic Shine", "Glass", "Neon", "3D Spin"}),
        group("Backgrounds", "", {"Gradient", "Abstract", "Bokeh", "Code Rain", "Particles"}),
    };
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::generatorCategories()
{
    static const QList<SidebarGroupSpec> g{
        group("Backgrounds", "", {"Custom", "Solids", "Gradient", "Noise", "Animated Gradient", "Kaleidoscope"}),
        group("Patterns", "", {"Checkerboard", "Stripes", "Grid", "Dots", "Concentric"}),
        group("Textures", "", {"Film Grain", "Lens Flare", "Light Rays", "Bokeh", "Dust & Scratches"}),
        group("Elements", "", {"Timecode", "Countdown", "Color Bars", "Slate", "Placeholder"}),
        group("Particles", "", {"Snow", "Rain", "Confetti", "Sparks", "Smoke", "Bubbles"}),
        group("Shapes", "", {"Circle", "Rectangle", "Line", "Arrow", "Star"}),
    };
    return g;
}

QList<SidebarGroupSpec> SidebarCatalog::groups(ORYNSidebarSection section, const QStringList& keywords,
                                               const QStringList& projectNames)
{
    switch (section) {
    case ORYNSidebarSection::libraries: {
        QList<SidebarGroupSpec> out = withIcon(libraries(projectNames), "rectangle.stack.fill");
        if (!keywords.isEmpty())
            out.append(SidebarGroupSpec{QStringLiteral("Keywords"), QStringLiteral("tag.fill"), keywords});
        return out;
    }
    case ORYNSidebarSection::photos: return withIcon(photoCategories(), "photo.fill");
    case ORYNSidebarSection::audio: return withIcon(audioCategories(), "music.note");
    case ORYNSidebarSection::titles: return withIcon(titleTemplates(), "textformat");
    case ORYNSidebarSection::generators: return withIcon(generatorCategories(), "waveform");
    case ORYNSidebarSection::transitions:
        return {
            group("Dissolves", "circle.lefthalf.fill",
                  {"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color"}),
            group("Wipes", "arrow.left.arrow.right",
                  {"Wipe Left", "Wipe Right", "Wipe Up", "Wipe Down", "Wipe Radial"}),
            group("Slides", "rectangle.2.swap", {"Slide Left", "Slide Right", "Push Left", "Push Right"}),
            group("3D", "view.3d", {"Cube Spin", "Page Curl", "Doorway", "Spin"}),
            group("Motion", "bolt.horizontal.fill", {"Zoom", "Ripple", "Mosaic", "Reveal", "Iris"}),
            group("Stylized", "paintbrush.fill", {"Glitch", "Film Burn", "Light Flash", "Star Burst", "Cross"}),
        };
    case ORYNSidebarSection::plugins:
        return {
            group("Installed", "puzzlepiece.extension.fill", {"All Plugins", "Effects", "Generators", "Export Hooks"}),
            group("Manage", "wrench.and.screwdriver", {"Install Plugin\u2026", "Check Updates", "Plugin Gallery"}),
        };
    case ORYNSidebarSection::generative:
        return {
            group("Generate", "sparkles", {"B-Roll", "Background Music", "Sound Effects", "Voiceover"}),
            group("Title Motion", "textformat.alt", {"Templates", "Brand Pack", "Custom"}),
            group("History", "clock.arrow.circlepath", {"Recent Generations", "Saved Results"}),
        };
    case ORYNSidebarSection::analysis:
    case ORYNSidebarSection::aiPlanRoom: return {};
    }
    return {};
}

bool SidebarCatalog::groupsFollowFilter(ORYNSidebarSection section)
{
    return section != ORYNSidebarSection::plugins && section != ORYNSidebarSection::generative;
}

std::optional<qint64> SidebarCatalog::badgeCount(ORYNSidebarSection section, qint64 perceptionShots, qint64 mediaAssets)
{
    const auto counted = [](qint64 n) { return n > 0 ? std::optional<qint64>(n) : std::nullopt; };
    switch (section) {
    case ORYNSidebarSection::libraries: return counted(mediaAssets);
    case ORYNSidebarSection::analysis: return counted(perceptionShots);
    default: return std::nullopt;
    }
}

QStringList SidebarCatalog::assetKeywords(const QList<MediaAsset>& assets)
{
    QStringList out = BrowserDisplayPipeline::allKeywords(assets);
    out.removeAll(QString());
    return out;
}

QString SidebarCatalog::filterForTap(ORYNSidebarSection section, const QString& item)
{
    if (section == ORYNSidebarSection::libraries && item == QLatin1String("All"))
        return {};
    return item;
}

QStringList SidebarCatalog::filteredItems(const QStringList& items, const QString& query)
{
    if (query.isEmpty())
        return items;
    QStringList out;
    for (const QString& i : items)
        if (i.contains(query, Qt::CaseInsensitive))
            out.append(i);
    return out;
}

bool SidebarCatalog::isMatch(const QString& name, const QString& query)
{
    return !query.isEmpty() && name.contains(query, Qt::CaseInsensitive);
}

} // namespace oryn
