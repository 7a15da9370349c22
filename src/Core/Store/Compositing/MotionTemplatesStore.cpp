/*
 * Builds the template library from a static table, narrows it by the current filters and keeps
 * favourite marks in step with the saved names. The constructor creates the templates first and
 * then marks those whose names were saved; toggling a favourite updates the template and the saved
 * names together. The filter setters only store a value and signal, and filteredTemplates applies
 * all the filters afresh on each call. Ids are made anew for each library, so they identify a
 * template only within one store.
 */
#include "Core/Store/Compositing/MotionTemplatesStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn {

namespace {

using C = MotionTemplate::TemplateCategory;
using K = TemplateParam::ParamKind;

// The platform's system blue and yellow, the colours the catalogue names.
const QColor kBlue(0, 122, 255);
const QColor kYellow(255, 204, 0);

// The tag lists point at arrays that live as long as the table, because the braces initialise the
// members directly. Assigning a braced list to tags later would leave it pointing at a dead array.
struct Row {
    const char* name;
    C category;
    double duration;
    std::initializer_list<const char*> tags;
};

// Names must stay unique, as the saved favourites are matched by them: two rows with one name
// would both be marked on loading. Renaming a row detaches it from its saved mark.
const Row kRows[] = {
    {"Cinematic Title", C::titles, 5.0, {"bold", "film"}},
    {"Minimal Fade", C::titles, 3.0, {"clean", "minimal"}},
    {"Glitch Reveal", C::titles, 4.0, {"tech", "modern"}},
    {"Typewriter", C::titles, 6.0, {"text", "classic"}},
    {"Split Reveal", C::titles, 3.5, {"dynamic"}},
    {"News Lower Third", C::lowerThirds, 4.0, {"broadcast"}},
    {"Social Handle", C::lowerThirds, 3.0, {"social"}},
    {"Stripe Slide", C::lowerThirds, 3.5, {"clean"}},
    {"YouTube Name Tag", C::lowerThirds, 4.0, {"creator"}},
    {"Light Leak", C::transitions, 1.0, {"cinematic"}},
    {"Zoom Blur", C::transitions, 0.5, {"dynamic"}},
    {"Spin Warp", C::transitions, 0.8, {"energetic"}},
    {"Film Burn", C::transitions, 1.2, {"film", "vintage"}},
    {"Particle Field", C::backgrounds, 10.0, {"abstract"}},
    {"Gradient Loop", C::backgrounds, 8.0, {"minimal"}},
    {"Dark Grid", C::backgrounds, 10.0, {"tech"}},
    {"Light Bokeh", C::backgrounds, 10.0, {"soft"}},
    {"Bar Chart Reveal", C::infographics, 5.0, {"data"}},
    {"Pie Chart Animated", C::infographics, 4.0, {"data"}},
    {"Progress Bar", C::infographics, 3.0, {"stats"}},
    {"Icon Pop", C::infographics, 2.0, {"minimal"}},
    {"Bubble Callout", C::callouts, 3.0, {"annotation"}},
    {"Arrow Point", C::callouts, 2.5, {"annotation"}},
    {"Circle Highlight", C::callouts, 2.0, {"focus"}},
    {"Subscribe Prompt", C::endScreens, 5.0, {"creator", "youtube"}},
    {"Link Grid", C::endScreens, 8.0, {"creator"}},
    {"Thank You Fade", C::endScreens, 4.0, {"soft"}},
};

// Leaves the value fields at their defaults; text, number and colour each fill the one that
// matches the kind they pass.
TemplateParam param(const char* name, K kind)
{
    TemplateParam p;
    p.id = newUuidString();
    p.name = QString::fromLatin1(name);
    p.kind = kind;
    return p;
}

TemplateParam text(const char* name, const char* value)
{
    TemplateParam p = param(name, K::text);
    p.stringValue = QString::fromLatin1(value);
    return p;
}

TemplateParam number(const char* name, double value)
{
    TemplateParam p = param(name, K::number);
    p.doubleValue = value;
    return p;
}

TemplateParam colour(const char* name, const QColor& value)
{
    TemplateParam p = param(name, K::color);
    p.colorValue = value;
    return p;
}

} // namespace

MotionTemplatesStore::MotionTemplatesStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_favorites(defaults, PersistedKeys::motionTemplateFavorites(), FavoriteNames{}, lcEditorStore())
{
    m_templates = catalogue();
    // Runs in the body, when m_favorites is already constructed. A saved name that matches no
    // template is ignored here but stays in the saved list.
    for (MotionTemplate& t : m_templates)
        t.isFavorite = m_favorites.value().names.contains(t.name);
}

QList<MotionTemplate> MotionTemplatesStore::catalogue()
{
    QList<MotionTemplate> out;
    for (const Row& row : kRows) {
        MotionTemplate t;
        t.id = newUuidString();
        t.name = QString::fromLatin1(row.name);
        t.category = row.category;
        t.duration = row.duration;
        for (const char* tag : row.tags)
            t.tags.append(QString::fromLatin1(tag));
        // Called per row, so templates of one category get equal parameters with separate ids.
        t.parameters = defaultParams(row.category);
        out.append(std::move(t));
    }
    return out;
}

QList<TemplateParam> MotionTemplatesStore::defaultParams(MotionTemplate::TemplateCategory category)
{
    // Without a default label, a compiler that checks enum switches can point here when a category
    // is added. The empty list at the end covers a value outside the enumerators.
    switch (category) {
    case C::titles:
    case C::lowerThirds:
        return {text("Title Text", "Your Title"), text("Subtitle", "Subtitle"), colour("Color", Qt::white)};
    case C::infographics: return {number("Value", 75), text("Label", "Label"), colour("Accent Color", kBlue)};
    case C::callouts: return {text("Text", "Note"), colour("Color", kYellow)};
    case C::transitions:
    case C::backgrounds:
    case C::endScreens: return {colour("Accent Color", kBlue), number("Duration", 5)};
    }
    return {};
}

void MotionTemplatesStore::setSelectedCategory(std::optional<MotionTemplate::TemplateCategory> category)
{
    // An empty category means no category filter and equals only another empty one, so clearing it
    // twice signals once.
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void MotionTemplatesStore::setSearchText(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

void MotionTemplatesStore::setFavoritesOnly(bool only)
{
    if (only == m_favoritesOnly)
        return;
    m_favoritesOnly = only;
    Q_EMIT changed();
}

void MotionTemplatesStore::select(const MotionTemplate& value)
{
    m_selected = value;
    Q_EMIT changed();
}

QList<MotionTemplate> MotionTemplatesStore::filteredTemplates() const
{
    QList<MotionTemplate> out;
    for (const MotionTemplate& t : m_templates) {
        if (m_category && *m_category != t.category)
            continue;
        if (m_favoritesOnly && !t.isFavorite)
            continue;
        // The tags are searched only when the name does not match. With no other filter, "min"
        // finds Minimal Fade by name, and Gradient Loop and Icon Pop by their tag minimal.
        if (!m_search.isEmpty() && !t.name.contains(m_search, Qt::CaseInsensitive)
            && std::none_of(t.tags.cbegin(), t.tags.cend(),
                            [&](const QString& tag) { return tag.contains(m_search, Qt::CaseInsensitive); }))
            continue;
        out.append(t);
    }
    return out;
}

void MotionTemplatesStore::toggleFavorite(const QString& id)
{
    const auto it =
        std::find_if(m_templates.begin(), m_templates.end(), [&](const MotionTemplate& t) { return t.id == id; });
    if (it == m_templates.end())
        return;
    // Flipped in the library first, because the new mark decides below whether the name is added
    // back.
    it->isFavorite = !it->isFavorite;
    FavoriteNames names = m_favorites.value();
    // Removing every copy before the append leaves the name in the list at most once, even if it
    // was saved twice. Names of other templates are carried over untouched.
    names.names.removeAll(it->name);
    if (it->isFavorite)
        names.names.append(it->name);
    m_favorites.set(std::move(names));
    // Comes after both updates, so a listener that reads the list again sees the new mark.
    Q_EMIT changed();
}

} // namespace oryn
