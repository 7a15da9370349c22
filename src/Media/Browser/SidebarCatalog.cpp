/*
 * Supplies the sidebar's groups for each section, along with the badge, keyword and filter rules
 * around them. Small builders turn literal tables into group specs; groups whose items insert
 * carry a second list of results, matched to the names by position. One switch assembles a section
 * from these tables, from the project names and keywords passed in, or from lists written in
 * place. The insert lookup runs through that same switch, so what an item does comes from the row
 * that shows it.
 */
#include "Media/Browser/SidebarCatalog.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Media/Browser/DrawnTransitions.h"

#include <utility>

namespace oryn {

namespace {

// A group made here has no inserts, which the insert lookup treats as "nothing to insert". Texts
// are read as UTF-8 because some items hold an ellipsis.
SidebarGroupSpec group(const char* title, const char* icon, std::initializer_list<const char*> items)
{
    SidebarGroupSpec g{QString::fromUtf8(title), QString::fromUtf8(icon), {}, {}};
    for (const char* i : items)
        g.items.append(QString::fromUtf8(i));
    return g;
}

using namespace Qt::StringLiterals;
using Declared = DeclaredResult;

/// One insertable item and what its insert gives.
struct SidebarEntry {
    const char* name;
    DeclaredResult result;
};

/// A group whose items insert at the playhead: each item carries its result.
SidebarGroupSpec inserting(const char* title, const char* icon, std::initializer_list<SidebarEntry> entries)
{
    // Names and results are appended in pairs, so both lists have equal length and share indexes;
    // the insert lookup relies on that.
    SidebarGroupSpec g{QString::fromUtf8(title), QString::fromUtf8(icon), {}, {}};
    for (const SidebarEntry& e : entries) {
        g.items.append(QString::fromUtf8(e.name));
        g.inserts.append(e.result);
    }
    return g;
}

/// Transition items: the drawn transition of each name, or its refusal.
SidebarGroupSpec transitions(const char* title, const char* icon, std::initializer_list<const char*> items)
{
    // The names are also the lookup keys, so respelling an item here without changing the
    // transition table turns it into a refusal.
    SidebarGroupSpec g = group(title, icon, items);
    // The const view keeps the loop from detaching the item list; the appends go to the other
    // list, so the iteration stays valid.
    for (const QString& name : std::as_const(g.items))
        g.inserts.append(DrawnTransitions::of(name));
    return g;
}

// The result does not depend on the item's name: "Typewriter" and "Credit Roll" declare the same
// thing.
DeclaredResult titleItem()
{
    return Declared::titled();
}

// Passes on the effect type's name, so two items may share a generator, as "Custom" and "Solids"
// do.
DeclaredResult drawnItem(EffectType type)
{
    return Declared::generatedBy(type.name());
}

/// An item nothing in the editor draws: the insert adds nothing and says so.
DeclaredResult notDrawnItem(const char* name, const char* what)
{
    // The second text must read on after "draws no": "Snow" with "particles" gives "Snow cannot be
    // inserted: the editor draws no particles; nothing added."
    return Declared::refusal(QString::fromUtf8(name) + u" cannot be inserted: the editor draws no "_s
                             + QString::fromUtf8(what) + u"; nothing added."_s);
}

// Replaces the icon of every group, so it suits only sections whose groups share one; groups with
// icons of their own must not pass through it.
QList<SidebarGroupSpec> withIcon(const QList<SidebarGroupSpec>& groups, const char* icon)
{
    // Works on a copy, which matters because callers pass in the shared static tables.
    QList<SidebarGroupSpec> out = groups;
    for (SidebarGroupSpec& g : out)
        g.icon = QString::fromUtf8(icon);
    return out;
}

} // namespace

QList<SidebarGroupSpec> SidebarCatalog::libraries(const QStringList& projectNames)
{
    QList<SidebarGroupSpec> g;
    // With no projects the group is left out rather than shown empty.
    if (!projectNames.isEmpty())
        g.append(SidebarGroupSpec{QString::fromLatin1(kProjectsGroup), QString(), projectNames, {}});
    // The browser's own collections, so a tap here narrows it as its menu does.
    QStringList collections;
    // The raw names are copied with their length, so no terminator is relied on. A case added to
    // the enum's table appears here by itself.
    for (const auto& c : EnumTraits<SmartCollectionFilter>::cases)
        collections.append(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())));
    // The icon is left empty because the section switch fills it in.
    g.append(SidebarGroupSpec{QString::fromLatin1(kCollectionsGroup), QString(), collections, {}});
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::photoCategories()
{
    // Plain groups: the insert lookup finds no result for these items. The empty icons are
    // replaced on the copy the section switch makes.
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
    // Plain names as well, so a tap on one has no insert result.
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
    using N = EffectTypeName;
    // Built once and returned by reference. The first five groups hold titles only; the last mixes
    // a generator with refusals, so a name's group does not tell what it inserts.
    static const QList<SidebarGroupSpec> g{
        inserting("Basic", "",
                  {{"Lower Third", titleItem()},
                   {"Title Over Black", titleItem()},
                   {"Centered Title", titleItem()},
                   {"Subtitle", titleItem()},
                   {"Credit Roll", titleItem()},
                   {"Custom", titleItem()}}),
        inserting("Animated", "",
                  {{"Fade In", titleItem()},
                   {"Slide Up", titleItem()},
                   {"Typewriter", titleItem()},
                   {"Bounce", titleItem()},
                   {"Blur In", titleItem()},
                   {"Scale In", titleItem()},
                   {"Drift", titleItem()},
                   {"Pop", titleItem()}}),
        inserting("Lower Thirds", "",
                  {{"Simple", titleItem()},
                   {"Stripes", titleItem()},
                   {"Modern", titleItem()},
                   {"News", titleItem()},
                   {"Documentary", titleItem()},
                   {"Social Media", titleItem()},
                   {"Sports", titleItem()}}),
        inserting("Openers", "",
                  {{"Film Strip", titleItem()},
                   {"Logo Reveal", titleItem()},
                   {"Countdown", titleItem()},
                   {"News Intro", titleItem()},
                   {"Cinematic Open", titleItem()}}),
        inserting("3D", "",
                  {{"3D Reveal", titleItem()},
                   {"Metallic Shine", titleItem()},
                   {"Glass", titleItem()},
                   {"Neon", titleItem()},
                   {"3D Spin", titleItem()}}),
        // Backgrounds are pictures, not text: the gradient is drawn by its generator.
        inserting("Backgrounds", "",
                  {{"Gradient", drawnItem(N::genGradient)},
                   {"Abstract", notDrawnItem("Abstract", "abstract background")},
                   {"Bokeh", notDrawnItem("Bokeh", "bokeh background")},
                   {"Code Rain", notDrawnItem("Code Rain", "code rain background")},
                   {"Particles", notDrawnItem("Particles", "particles")}}),
    };
    return g;
}

const QList<SidebarGroupSpec>& SidebarCatalog::generatorCategories()
{
    using N = EffectTypeName;
    // Four sorts of result occur here: generated clips, effects ("Kaleidoscope", "Film Grain"), a
    // placeholder clip, and refusals. Some refusals name the place that does offer the item, so
    // those texts have to follow if that place is renamed.
    static const QList<SidebarGroupSpec> g{
        inserting("Backgrounds", "",
                  {{"Custom", drawnItem(N::genSolid)},
                   {"Solids", drawnItem(N::genSolid)},
                   {"Gradient", drawnItem(N::genGradient)},
                   {"Noise", drawnItem(N::genNoise)},
                   {"Animated Gradient", notDrawnItem("Animated Gradient", "moving gradient")},
                   {"Kaleidoscope", Declared::effectOf(N::kaleidoscope.name())}}),
        inserting("Patterns", "",
                  {{"Checkerboard", drawnItem(N::checker)},
                   {"Stripes", notDrawnItem("Stripes", "stripes")},
                   {"Grid", drawnItem(N::genGrid)},
                   {"Dots", notDrawnItem("Dots", "dot pattern")},
                   {"Concentric", notDrawnItem("Concentric", "concentric rings")}}),
        inserting("Textures", "",
                  {{"Film Grain", Declared::effectOf(N::filmGrain.name())},
                   {"Lens Flare", notDrawnItem("Lens Flare", "lens flare as a clip (add it from the Effects Browser)")},
                   {"Light Rays", notDrawnItem("Light Rays", "light rays")},
                   {"Bokeh", notDrawnItem("Bokeh", "bokeh texture")},
                   {"Dust & Scratches", notDrawnItem("Dust & Scratches", "dust or scratches")}}),
        inserting("Elements", "",
                  {{"Timecode", notDrawnItem("Timecode", "timecode as a clip (use Timecode Generator\u2026)")},
                   {"Countdown", drawnItem(N::genCountdown)},
                   {"Color Bars", drawnItem(N::genBars)},
                   {"Slate", drawnItem(N::genSlate)},
                   {"Placeholder", Declared::placeholderClip()}}),
        inserting("Particles", "",
                  {{"Snow", notDrawnItem("Snow", "particles")},
                   {"Rain", notDrawnItem("Rain", "particles")},
                   {"Confetti", notDrawnItem("Confetti", "particles")},
                   {"Sparks", notDrawnItem("Sparks", "particles")},
                   {"Smoke", notDrawnItem("Smoke", "particles")},
                   {"Bubbles", notDrawnItem("Bubbles", "particles")}}),
        inserting("Shapes", "",
                  {{"Circle", notDrawnItem("Circle", "single shape")},
                   {"Rectangle", notDrawnItem("Rectangle", "single shape")},
                   {"Line", notDrawnItem("Line", "single shape")},
                   {"Arrow", notDrawnItem("Arrow", "single shape")},
                   {"Star", notDrawnItem("Star", "single shape")}}),
    };
    return g;
}

QList<SidebarGroupSpec> SidebarCatalog::groups(ORYNSidebarSection section, const QStringList& keywords,
                                               const QStringList& projectNames)
{
    // The project names and keywords matter to the libraries section alone; the other branches
    // ignore both.
    switch (section) {
    case ORYNSidebarSection::libraries: {
        QList<SidebarGroupSpec> out = withIcon(libraries(projectNames), "rectangle.stack.fill");
        // Appended after the shared icon is applied, so the keywords keep their tag icon. This
        // group, too, exists only when it has items.
        if (!keywords.isEmpty())
            out.append(SidebarGroupSpec{QStringLiteral("Keywords"), QStringLiteral("tag.fill"), keywords, {}});
        return out;
    }
    case ORYNSidebarSection::photos: return withIcon(photoCategories(), "photo.fill");
    case ORYNSidebarSection::audio: return withIcon(audioCategories(), "music.note");
    case ORYNSidebarSection::titles: return withIcon(titleTemplates(), "textformat");
    case ORYNSidebarSection::generators: return withIcon(generatorCategories(), "waveform");
    case ORYNSidebarSection::transitions:
        // These groups bring their own icons and are rebuilt on each call. Of the names below,
        // "Doorway", "Ripple", "Star Burst" and "Cross" have no row in the transition table and
        // carry refusals.
        return {
            transitions("Dissolves", "circle.lefthalf.fill",
                        {"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color"}),
            transitions("Wipes", "arrow.left.arrow.right",
                        {"Wipe Left", "Wipe Right", "Wipe Up", "Wipe Down", "Wipe Radial"}),
            transitions("Slides", "rectangle.2.swap", {"Slide Left", "Slide Right", "Push Left", "Push Right"}),
            transitions("3D", "view.3d", {"Cube Spin", "Page Curl", "Doorway", "Spin"}),
            transitions("Motion", "bolt.horizontal.fill", {"Zoom", "Ripple", "Mosaic", "Reveal", "Iris"}),
            transitions("Stylized", "paintbrush.fill", {"Glitch", "Film Burn", "Light Flash", "Star Burst", "Cross"}),
        };
    case ORYNSidebarSection::plugins:
        // Plain groups with their own icons: the items have no insert result.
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
    // Neither of these sections has groups to list.
    case ORYNSidebarSection::aiPlanRoom: return {};
    }
    return {};
}

// None means the item is not an insertable one; a refusal is still a result, with a text to show.
// "Snow" under generators gives a refusal, "Drums" under audio gives none.
std::optional<DeclaredResult> SidebarCatalog::insertResult(ORYNSidebarSection section, const QString& name)
{
    // No keywords are passed, since that group has no inserts. The section's groups are built anew
    // for each lookup.
    for (const SidebarGroupSpec& g : groups(section, {})) {
        const qsizetype at = g.items.indexOf(name);
        // The index is checked against the inserts, not the items: in a plain group a name can be
        // found while the insert list is empty, and the search then goes on to the next group. If
        // a name stood in two groups with inserts, the first would win.
        if (at >= 0 && at < g.inserts.size())
            return g.inserts.at(at);
    }
    return std::nullopt;
}

bool SidebarCatalog::groupsFollowFilter(ORYNSidebarSection section)
{
    // Plugins and generative are the two exceptions; a section added to the enum follows the
    // filter unless it is named here.
    return section != ORYNSidebarSection::plugins && section != ORYNSidebarSection::generative;
}

std::optional<qint64> SidebarCatalog::badgeCount(ORYNSidebarSection section, qint64 perceptionShots, qint64 mediaAssets)
{
    // Zero or less gives none rather than a badge reading 0.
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
    // Drops empty keywords, so the keywords group built from this list has no blank row.
    out.removeAll(QString());
    return out;
}

QString SidebarCatalog::filterForTap(ORYNSidebarSection section, const QString& item)
{
    // Only the exact text "All" in libraries clears the filter; "All Recent" under photos is
    // returned as it stands.
    if (section == ORYNSidebarSection::libraries && item == QLatin1String("All"))
        return {};
    return item;
}

QStringList SidebarCatalog::filteredItems(const QStringList& items, const QString& query)
{
    // An empty query keeps the whole list, in contrast to the match test below, where it matches
    // nothing.
    if (query.isEmpty())
        return items;
    QStringList out;
    // Keeps the original order. The query may stand anywhere in the item and case is ignored:
    // "wipe" keeps "Wipe Left" and "Wipe Radial".
    for (const QString& i : items)
        if (i.contains(query, Qt::CaseInsensitive))
            out.append(i);
    return out;
}

bool SidebarCatalog::isMatch(const QString& name, const QString& query)
{
    // The explicit test is needed because every string contains the empty one; without it an empty
    // query would match each name.
    return !query.isEmpty() && name.contains(query, Qt::CaseInsensitive);
}

} // namespace oryn
