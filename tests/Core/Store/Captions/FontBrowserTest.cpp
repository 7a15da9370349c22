/*
 * Checks how FontBrowserStore sorts, filters and classifies fonts, and how it keeps favourites.
 * The fixture hands the store a fixed list of families, so the expected names and counts don't
 * depend on the fonts of the machine. Favourites travel through the fixture's user defaults, which
 * is how a second store can see what the first one toggled.
 */
#include "Core/Store/Captions/FontBrowserStore.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using C = InstalledFontFamily::FaceClass;

class FontBrowser : public StoreTest {
protected:
    // Four families carry a face class and three don't, so both ways of classifying occur. The
    // lower-case "avenir" is there for the sort check, and the counts below depend on which names
    // contain a space or "New".
    QList<InstalledFontFamily> families() const
    {
        return {{u"Times New Roman"_s, C::serif, {}},        {u"Courier New"_s, C::mono, {}},
                {u"Monotype Corsiva"_s, C::handwriting, {}}, {u"Helvetica"_s, C::sans, {}},
                {u"Arial Black"_s, std::nullopt, {}},        {u"avenir"_s, std::nullopt, {}},
                {u"Example Sans Serif"_s, std::nullopt, {}}};
    }
};

TEST_F(FontBrowser, TheFaceDecidesAndKeywordsOnlyFillIn)
{
    struct Case {
        const char* name;
        std::optional<C> face;
        FontCategory category;
    };
    // The same name appears with and without a face to show which one wins: Monotype Corsiva is
    // handwriting by its face, but mono by its name alone. Likewise a serif face overrides the
    // sans that the name Avenir Next gives.
    const Case cases[] = {
        {"Monotype Corsiva", C::handwriting, FontCategory::handwriting},
        {"Monotype Corsiva", std::nullopt, FontCategory::mono},
        {"Source Code Pro", std::nullopt, FontCategory::mono},
        {"Noto Serif Display", std::nullopt, FontCategory::serif},
        {"Brush Script MT", std::nullopt, FontCategory::handwriting},
        {"Arial Black", std::nullopt, FontCategory::display},
        {"Avenir Next", std::nullopt, FontCategory::sans},
        {"Avenir Next", C::serif, FontCategory::serif},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontBrowserStore::categorize(QString::fromLatin1(c.name), c.face), c.category) << c.name;
}

TEST_F(FontBrowser, ListsSortedAndFiltersBySearchAndCategory)
{
    FontBrowserStore store(*m_defaults, families());
    QStringList names;
    for (const FontEntry& e : store.fonts())
        names.append(e.name);
    EXPECT_EQ(names.first(), u"Arial Black"_s);
    EXPECT_EQ(names.last(), u"avenir"_s) << "upper case sorts first";
    // Search ignores case: "NEW" finds Times New Roman and Courier New.
    store.setSearchText(u"NEW"_s);
    EXPECT_EQ(store.filtered().size(), 2);
    // A single space is searched for literally, not trimmed to an empty search. Only Helvetica and
    // avenir lack one, which leaves five of the seven.
    store.setSearchText(u" "_s);
    EXPECT_EQ(store.filtered().size(), 5);
    // The search is cleared first so that the category alone decides the next result.
    store.setSearchText({});
    store.setCategory(FontCategory::handwriting);
    ASSERT_EQ(store.filtered().size(), 1);
    EXPECT_EQ(store.filtered()[0].name, u"Monotype Corsiva"_s);
    EXPECT_TRUE(
        store
            .fonts()[std::distance(store.fonts().begin(),
                                   std::find_if(store.fonts().begin(), store.fonts().end(),
                                                [](const FontEntry& e) { return e.name == u"Example Sans Serif"_s; }))]
            .isSerif);
}

TEST_F(FontBrowser, FavouritesPersistAndBadStoredDataMeansNone)
{
    // The unreadable data must be in place before the store is built, and the later toggle must
    // still be able to save over it.
    m_defaults->setData(QLatin1String(FontBrowserStore::kFavoritesKey), "{not json");
    {
        FontBrowserStore store(*m_defaults, families());
        EXPECT_TRUE(
            std::none_of(store.fonts().begin(), store.fonts().end(), [](const FontEntry& e) { return e.isFavorite; }));
        store.toggleFavorite(u"Helvetica"_s);
        store.setCategory(FontCategory::favorites);
        ASSERT_EQ(store.filtered().size(), 1);
        store.toggleFavorite(u"Not Installed"_s);
    }
    // The first store has gone out of scope, so Helvetica can only come from the defaults. The
    // name that isn't installed doesn't appear among the favourites.
    FontBrowserStore reopened(*m_defaults, families());
    reopened.setCategory(FontCategory::favorites);
    ASSERT_EQ(reopened.filtered().size(), 1);
    EXPECT_EQ(reopened.filtered()[0].name, u"Helvetica"_s);
    reopened.toggleFavorite(u"Helvetica"_s);
    EXPECT_TRUE(reopened.filtered().isEmpty());
}

} // namespace
} // namespace oryn::test
