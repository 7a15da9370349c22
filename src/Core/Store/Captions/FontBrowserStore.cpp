/*
 * Builds a sorted list of font entries from the installed families and narrows it by search text
 * and category. The constructor fills m_fonts once; after that only the favourite flags in it
 * change. The starred names live in m_favorites, and each entry's isFavorite is a copy that
 * toggleFavorite() keeps in step with them. The setters store a value and emit changed(), after
 * which a view can call filtered() again, since the result is computed on each call and not
 * cached.
 */
#include "Core/Store/Captions/FontBrowserStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcFontBrowser, "oryn.fontBrowser")

FontBrowserStore::FontBrowserStore(UserDefaults& defaults, const QList<InstalledFontFamily>& families, QObject* parent)
    : QObject(parent)
    , m_favorites(defaults, PersistedKeys::favoriteFonts(), lcFontBrowser())
{
    // Read once before the loop, so each family costs a set lookup and not a pass over the stored
    // list.
    const QSet<QString> starred = favorites();
    QList<FontEntry> fonts;
    for (const InstalledFontFamily& f : families) {
        FontEntry e;
        e.name = f.name;
        e.displayName = f.name;
        e.category = categorize(f.name, f.faceClass);
        e.isFavorite = starred.contains(f.name);
        e.isSerif = f.name.toLower().contains(u"serif") || f.name.contains(u"Times") || f.name.contains(u"Georgia");
        fonts.append(e);
    }
    // QString's < compares code units, so capitals sort before small letters: "Zapfino" comes
    // before "arial". filtered() relies on this order and does no sorting of its own.
    std::stable_sort(fonts.begin(), fonts.end(),
                     [](const FontEntry& a, const FontEntry& b) { return a.name < b.name; });
    m_fonts = std::move(fonts);
}

FontCategory FontBrowserStore::categorize(const QString& name, std::optional<InstalledFontFamily::FaceClass> faceClass)
{
    using C = InstalledFontFamily::FaceClass;
    // A declared class returns at once, so the name is looked at only when there is none.
    if (faceClass) {
        switch (*faceClass) {
        case C::sans: return FontCategory::sans;
        case C::serif: return FontCategory::serif;
        case C::mono: return FontCategory::mono;
        case C::display: return FontCategory::display;
        case C::handwriting: return FontCategory::handwriting;
        }
    }
    const QString lower = name.toLower();
    const auto any = [&](std::initializer_list<const char16_t*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](const char16_t* w) { return lower.contains(QStringView(w)); });
    };
    // The order of the tests decides names with several keywords: "DejaVu Sans Mono" stops here as
    // mono, and "Noto Serif Display" is serif because that test runs before the display one. A
    // name without a keyword ends up as sans.
    if (any({u"mono", u"courier", u"code"}))
        return FontCategory::mono;
    if (any({u"serif", u"times", u"georgia"}))
        return FontCategory::serif;
    if (any({u"script", u"hand", u"brush"}))
        return FontCategory::handwriting;
    if (any({u"display", u"poster", u"black"}))
        return FontCategory::display;
    return FontCategory::sans;
}

QSet<QString> FontBrowserStore::favorites() const
{
    return QSet<QString>(m_favorites.items().cbegin(), m_favorites.items().cend());
}

QList<FontEntry> FontBrowserStore::filtered() const
{
    QList<FontEntry> out;
    for (const FontEntry& e : m_fonts) {
        if (!m_searchText.isEmpty() && !e.name.contains(m_searchText, Qt::CaseInsensitive))
            continue;
        // Favourites is a filter and not a category that categorize() returns, so it has to test
        // the flag; comparing e.category with it would match nothing. With mono selected, a serif
        // entry fails the second branch and is skipped.
        if (m_category == FontCategory::favorites ? !e.isFavorite
                                                  : m_category != FontCategory::all && e.category != m_category)
            continue;
        out.append(e);
    }
    return out;
}

void FontBrowserStore::toggleFavorite(const QString& name)
{
    QSet<QString> starred = favorites();
    // remove() returns true only if the name was starred, so a single call both tests and unstars;
    // otherwise the name is added.
    if (!starred.remove(name))
        starred.insert(name);
    // A QSet iterates in no fixed order; sorting keeps the stored array the same for the same
    // favourites.
    QStringList sorted(starred.begin(), starred.end());
    sorted.sort();
    m_favorites.set(sorted);
    // A starred name without an installed family matches no entry here but stays in the stored
    // list, as that list is never rebuilt from m_fonts.
    for (FontEntry& e : m_fonts) {
        if (e.name == name) {
            e.isFavorite = starred.contains(name);
            break;
        }
    }
    Q_EMIT changed();
}

void FontBrowserStore::setSelectedFont(const QString& name)
{
    if (name == m_selectedFont)
        return;
    m_selectedFont = name;
    Q_EMIT changed();
}

void FontBrowserStore::setPreviewText(const QString& text)
{
    if (text == m_previewText)
        return;
    m_previewText = text;
    Q_EMIT changed();
}

void FontBrowserStore::setPreviewSize(double size)
{
    // NaN would pass through std::clamp unchanged, so non-finite sizes are refused before it.
    if (!std::isfinite(size) || size == m_previewSize)
        return;
    // Out-of-range sizes are pulled to the nearest limit: 100 is stored as 60 and 5 as 12.
    m_previewSize = std::clamp(size, 12.0, 60.0);
    Q_EMIT changed();
}

void FontBrowserStore::setCategory(FontCategory category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void FontBrowserStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

} // namespace oryn
