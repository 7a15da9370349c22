#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "Core/Store/Transitions/TransitionBrowserModel.h"

#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

QStringList names(const QList<TransitionEntry>& rows)
{
    QStringList out;
    for (const TransitionEntry& e : rows)
        out << e.name;
    return out;
}

TEST(TransitionCatalogue, FiftyOneRowsByCategoryInTheBarsOrder)
{
    const QList<TransitionEntry>& rows = TransitionCatalogue::allTransitions();
    ASSERT_EQ(rows.size(), 51);
    QSet<QString> ids;
    for (const TransitionEntry& e : rows) {
        EXPECT_FALSE(ids.contains(e.id)) << e.id.toStdString();
        ids.insert(e.id);
        // Every row is drawn in pictures too, and named as the clip's transition is.
        EXPECT_TRUE(TransitionKernels::draws(e.id)) << e.id.toStdString();
        TransitionEffect stored;
        stored.type = e.id;
        EXPECT_EQ(stored.displayName(), e.name);
    }
    EXPECT_EQ(TransitionCatalogue::entry(QStringLiteral("crossfade"))->name, QStringLiteral("Cross Dissolve"));
    // Categories are contiguous and in declaration order.
    const QList<TransitionCategory> order = allTransitionCategories();
    qsizetype at = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        EXPECT_GE(order.indexOf(rows[i].category), order.indexOf(rows[i - 1].category)) << i;
        at = i;
    }
    EXPECT_EQ(at, 50);
    const struct {
        TransitionCategory category;
        qsizetype count;
    } counts[] = {{TransitionCategory::basics, 4},     {TransitionCategory::dissolves, 6},
                  {TransitionCategory::movements, 10}, {TransitionCategory::wipes, 13},
                  {TransitionCategory::zoom, 4},       {TransitionCategory::stylized, 10},
                  {TransitionCategory::_3d, 4}};
    for (const auto& c : counts)
        EXPECT_EQ(TransitionCatalogue::inCategory(c.category).size(), c.count) << rawValue(c.category).toStdString();
    EXPECT_EQ(names(TransitionCatalogue::inCategory(TransitionCategory::basics)),
              (QStringList{"Cross Dissolve", "Flow", "Fade to Black", "Fade to White"}));
    const QStringList wipes = names(TransitionCatalogue::inCategory(TransitionCategory::wipes));
    EXPECT_EQ(wipes.first(), QStringLiteral("Wipe Right"));
    EXPECT_EQ(wipes.last(), QStringLiteral("Star Iris"));
    // Defaults other than half a second.
    EXPECT_EQ(TransitionCatalogue::entry(QStringLiteral("flow"))->defaultDuration, 1.0);
    EXPECT_EQ(TransitionCatalogue::entry(QStringLiteral("fade_black"))->defaultDuration, 0.8);
    EXPECT_EQ(TransitionCatalogue::entry(QStringLiteral("wipe_up"))->previewStyle.angle, 270.0);
}

TEST(TransitionCatalogue, CategoriesFromTheirExactRawValues)
{
    const struct {
        const char* raw;
        std::optional<TransitionCategory> category;
    } cases[] = {{"3D", TransitionCategory::_3d},
                 {"Basics", TransitionCategory::basics},
                 {"Stylized", TransitionCategory::stylized},
                 {"3d", std::nullopt},
                 {"basics", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(transitionCategoryFrom(QString::fromLatin1(c.raw)), c.category) << c.raw;
}

TEST(TransitionCatalogue, TheBrowsersRowsFollowTheSearchOrTheCategory)
{
    TransitionBrowserModel model;
    EXPECT_EQ(names(model.filtered()), (QStringList{"Cross Dissolve", "Flow", "Fade to Black", "Fade to White"}));
    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"dip", {"Dip to Color", "Dip to Black", "Dip to White"}},
        {"DIP", {"Dip to Color", "Dip to Black", "Dip to White"}},
        {"wipe",
         {"Wipe Right", "Wipe Left", "Wipe Up", "Wipe Down", "Band Wipe", "Checker Wipe", "Clock Wipe", "Center Wipe",
          "Radial Wipe"}},
        {"blur", {"Cross Blur", "Zoom Blur", "Blur", "Spin Blur"}},
        {"crossfade", {}},
    };
    model.setCategory(TransitionCategory::zoom);
    for (const auto& c : cases) {
        model.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(names(model.filtered()), c.expected) << c.search;
    }
    model.setSearchText({});
    EXPECT_EQ(model.filtered().size(), 4) << "clearing the search brings the category back";

    // Selecting takes the row's default; the slider holds 0.1…3.0 in tenths.
    model.setDuration(2.3);
    model.select(*TransitionCatalogue::entry(QStringLiteral("fade_black")));
    EXPECT_EQ(model.duration(), 0.8);
    for (const auto& [asked, held] : {std::pair{0.0, 0.1}, {5.0, 3.0}, {1.26, 1.3}, {-1.0, 0.1}}) {
        model.setDuration(asked);
        EXPECT_DOUBLE_EQ(model.duration(), held) << asked;
    }
    model.setDuration(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(model.duration(), 0.1);
    model.setCategory(TransitionCategory::wipes);
    EXPECT_EQ(model.selected()->name, QStringLiteral("Fade to Black")) << "the selection survives the category";
}

} // namespace
} // namespace oryn
