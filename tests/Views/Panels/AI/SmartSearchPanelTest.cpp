#include "AI/Search/SmartSearchStore.h"
#include "Views/Panels/AI/MediaSearchPanelFixture.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SmartSearch/ORYNSmartSearchPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class SmartSearchPanel : public MediaSearchPanelTest {
protected:
    void settle(ORYNSmartSearchPanel& panel)
    {
        QSignalSpy spy(&panel.smartStore(), &SmartSearchStore::resultsChanged);
        while (panel.smartStore().isRefreshing())
            ASSERT_TRUE(spy.wait(600'000));
        panel.syncNow();
    }
    QStringList names(ORYNSmartSearchPanel& panel)
    {
        QStringList found;
        for (const MediaAsset& a : panel.smartStore().results())
            found.append(a.name);
        return found;
    }
};

TEST_F(SmartSearchPanel, QuickSearchCollectionsCriteriaAndTheDoubleClick)
{
    openSample();
    store->updateProject([](Project& p) { p.mediaAssets[0].assetRating = AssetRangeRating::favorite; });
    QList<MediaAsset> picked;
    ORYNSmartSearchPanel panel(*store, [&](const MediaAsset& a) { picked.append(a); });
    settle(panel);
    EXPECT_EQ(
        names(panel),
        (QStringList{QStringLiteral("Ocean_Waves"), QStringLiteral("City night"), QStringLiteral("Forest walk")}));

    QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("quickSearch")), QStringLiteral("o"));
    settle(panel);
    EXPECT_EQ(names(panel), (QStringList{QStringLiteral("Ocean_Waves"), QStringLiteral("Forest walk")}));

    // A new collection through the sheet; an empty name keeps the sheet open.
    panel.findChild<QAbstractButton*>(QStringLiteral("newSmartCollection"))->click();
    EXPECT_TRUE(panel.isSheetOpen());
    panel.findChild<QPushButton*>(QStringLiteral("createCollection"))->click();
    EXPECT_TRUE(panel.isSheetOpen());
    QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("newCollectionName")), QStringLiteral("Favourites"));
    panel.findChild<QPushButton*>(QStringLiteral("createCollection"))->click();
    EXPECT_FALSE(panel.isSheetOpen());
    settle(panel);
    ASSERT_EQ(panel.smartStore().collections().size(), 1);

    // "Rating ≥" 1 keeps the favourite only; the sidebar count ignores the quick search.
    panel.findChild<QAbstractButton*>(QStringLiteral("addCriterion"))->click();
    settle(panel);
    EXPECT_TRUE(names(panel).isEmpty()) << "an empty Name Contains passes nothing in ALL mode";
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("smartSearchNoResults"))->isVisibleTo(&panel));
    auto* kind = panel.findChild<QComboBox*>(QStringLiteral("criterionKind"));
    kind->setCurrentIndex(int(allCases<SmartCriterionType>().indexOf(SmartCriterionType::ratingAtLeast)));
    settle(panel);
    auto* stars = panel.findChild<QSpinBox*>(QStringLiteral("criterionStars"));
    ASSERT_NE(stars, nullptr);
    stars->setValue(9);
    EXPECT_EQ(stars->value(), 5) << "the stepper stops at 5";
    stars->setValue(1);
    settle(panel);
    EXPECT_EQ(names(panel), QStringList{QStringLiteral("Ocean_Waves")});
    EXPECT_EQ(panel.smartStore().countFor(panel.smartStore().collections().first().id), 1);
    render(&panel, QStringLiteral("smart-search-criteria"));

    PaintedRowList* list = panel.resultList();
    const QRect row = list->rowRect(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(picked.isEmpty()) << "a single click does nothing";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().name, QStringLiteral("Ocean_Waves"));
}

} // namespace
} // namespace oryn::test
