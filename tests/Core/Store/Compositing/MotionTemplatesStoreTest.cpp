// The motion template library: its catalogue, filters, favourites (kept by name
// in the settings) and selection.
#include "Core/Store/Compositing/MotionTemplatesStore.h"

#include "Core/Store/StoreFixtures.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using C = MotionTemplate::TemplateCategory;
using K = TemplateParam::ParamKind;

class MotionTemplates : public test::StoreTest { };

QStringList names(const QList<MotionTemplate>& rows)
{
    QStringList out;
    for (const MotionTemplate& t : rows)
        out.append(t.name);
    return out;
}

const MotionTemplate& named(const MotionTemplatesStore& store, const QString& name)
{
    const auto& all = store.templates();
    return *std::find_if(all.cbegin(), all.cend(), [&](const MotionTemplate& t) { return t.name == name; });
}

TEST_F(MotionTemplates, ANewLibraryHoldsTheCatalogueWithFreshIds)
{
    MotionTemplatesStore store(*m_defaults);
    ASSERT_EQ(store.templates().size(), 27);
    QSet<QString> ids;
    for (const MotionTemplate& t : store.templates()) {
        EXPECT_FALSE(t.isFavorite);
        ids.insert(t.id);
        for (const TemplateParam& p : t.parameters)
            ids.insert(p.id);
    }
    qsizetype params = 0;
    for (const MotionTemplate& t : store.templates())
        params += t.parameters.size();
    EXPECT_EQ(ids.size(), 27 + params) << "templates and parameters have ids of their own";
    EXPECT_EQ(names(store.filteredTemplates()), names(store.templates()));
    EXPECT_EQ(store.templates().first().name, u"Cinematic Title"_s);
    EXPECT_EQ(store.templates().last().name, u"Thank You Fade"_s);
    MotionTemplatesStore other(*m_defaults);
    EXPECT_NE(other.templates().first().id, store.templates().first().id);
    EXPECT_EQ(named(store, u"Zoom Blur"_s).duration, 0.5);
}

TEST_F(MotionTemplates, EachCategoryHasItsParameters)
{
    const struct {
        C category;
        QStringList names;
        QList<K> kinds;
    } cases[] = {
        {C::titles, {u"Title Text"_s, u"Subtitle"_s, u"Color"_s}, {K::text, K::text, K::color}},
        {C::lowerThirds, {u"Title Text"_s, u"Subtitle"_s, u"Color"_s}, {K::text, K::text, K::color}},
        {C::infographics, {u"Value"_s, u"Label"_s, u"Accent Color"_s}, {K::number, K::text, K::color}},
        {C::callouts, {u"Text"_s, u"Color"_s}, {K::text, K::color}},
        {C::transitions, {u"Accent Color"_s, u"Duration"_s}, {K::color, K::number}},
        {C::backgrounds, {u"Accent Color"_s, u"Duration"_s}, {K::color, K::number}},
        {C::endScreens, {u"Accent Color"_s, u"Duration"_s}, {K::color, K::number}},
    };
    for (const auto& c : cases) {
        const QList<TemplateParam> params = MotionTemplatesStore::defaultParams(c.category);
        QStringList got;
        QList<K> kinds;
        for (const TemplateParam& p : params) {
            got.append(p.name);
            kinds.append(p.kind);
            if (p.kind != K::text) {
                EXPECT_EQ(p.stringValue, QString());
            }
            if (p.kind != K::number) {
                EXPECT_EQ(p.doubleValue, 0.0);
            }
            if (p.kind != K::color) {
                EXPECT_EQ(p.colorValue, QColor(Qt::white));
            }
        }
        EXPECT_EQ(got, c.names) << rawValue(c.category).toStdString();
        EXPECT_EQ(kinds, c.kinds) << rawValue(c.category).toStdString();
    }
    const QList<TemplateParam> info = MotionTemplatesStore::defaultParams(C::infographics);
    EXPECT_EQ(info[0].doubleValue, 75);
    EXPECT_EQ(info[1].stringValue, u"Label"_s);
    EXPECT_EQ(MotionTemplatesStore::defaultParams(C::callouts)[0].stringValue, u"Note"_s);
    EXPECT_EQ(MotionTemplatesStore::defaultParams(C::transitions)[1].doubleValue, 5);
}

TEST_F(MotionTemplates, FiltersByCategoryFavouritesAndNameOrTag)
{
    const struct {
        std::optional<C> category;
        const char* search;
        QStringList expected;
    } cases[] = {
        {C::transitions, "", {u"Light Leak"_s, u"Zoom Blur"_s, u"Spin Warp"_s, u"Film Burn"_s}},
        {std::nullopt, "FADE", {u"Minimal Fade"_s, u"Thank You Fade"_s}},
        {std::nullopt, "film", {u"Cinematic Title"_s, u"Film Burn"_s}},
        {std::nullopt, "youtube", {u"YouTube Name Tag"_s, u"Subscribe Prompt"_s}},
        {std::nullopt, "Callouts", {}},
        {C::infographics, "data", {u"Bar Chart Reveal"_s, u"Pie Chart Animated"_s}},
        {std::nullopt, "burn ", {}},
    };
    MotionTemplatesStore store(*m_defaults);
    for (const auto& c : cases) {
        store.setSelectedCategory(c.category);
        store.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(names(store.filteredTemplates()), c.expected) << c.search;
    }
}

TEST_F(MotionTemplates, FavouritesAreKeptByNameForTheNextLibrary)
{
    std::optional<MotionTemplate> selected;
    {
        MotionTemplatesStore store(*m_defaults);
        QSignalSpy changes(&store, &MotionTemplatesStore::changed);
        store.setFavoritesOnly(true);
        EXPECT_TRUE(store.filteredTemplates().isEmpty());
        const QString iconPop = named(store, u"Icon Pop"_s).id;
        store.select(named(store, u"Icon Pop"_s));
        store.toggleFavorite(iconPop);
        EXPECT_EQ(names(store.filteredTemplates()), QStringList{u"Icon Pop"_s});
        EXPECT_FALSE(store.selectedTemplate()->isFavorite) << "the selection is a copy";
        const qsizetype before = changes.size();
        store.toggleFavorite(u"no such id"_s);
        EXPECT_EQ(changes.size(), before) << "an unknown id changes nothing";
        store.toggleFavorite(iconPop);
        EXPECT_TRUE(store.filteredTemplates().isEmpty());
        store.toggleFavorite(named(store, u"Link Grid"_s).id);
        // The selection stays when a filter takes its template away.
        store.setSelectedCategory(C::titles);
        ASSERT_TRUE(store.selectedTemplate());
        EXPECT_EQ(store.selectedTemplate()->name, u"Icon Pop"_s);
    }
    // A new library (new ids) still knows the favourite, by its name.
    MotionTemplatesStore reopened(*m_defaults);
    EXPECT_TRUE(named(reopened, u"Link Grid"_s).isFavorite);
    EXPECT_FALSE(named(reopened, u"Icon Pop"_s).isFavorite);
    EXPECT_FALSE(reopened.favoritesOnly()) << "filters start afresh";
    EXPECT_FALSE(reopened.selectedTemplate());
}

} // namespace
} // namespace oryn
