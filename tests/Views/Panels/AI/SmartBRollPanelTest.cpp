#include "AI/Search/SmartBRollStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/AI/MediaSearchPanelFixture.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SmartBRoll/ORYNSmartBRollPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class SmartBRollPanel : public MediaSearchPanelTest {
protected:
    void analyze(ORYNSmartBRollPanel& panel)
    {
        QSignalSpy spy(&panel.brollStore(), &SmartBRollStore::changed);
        panel.findChild<QPushButton*>(QStringLiteral("analyzeBRoll"))->click();
        while (panel.brollStore().isAnalyzing())
            ASSERT_TRUE(spy.wait(600'000));
        panel.syncNow();
    }
    /// Clicks the confirm button of the first pending row.
    void confirmFirstPending(ORYNSmartBRollPanel& panel)
    {
        PaintedRowList* list = panel.suggestionList();
        for (int i = 0; i < panel.rows().size(); ++i) {
            const auto& row = panel.rows().at(i);
            if (row.header || row.suggestion.confirmed)
                continue;
            const QRect r = list->rowRect(i);
            const QRectF button =
                ORYNSmartBRollPanel::confirmButtonRect(QRectF(QPointF(0, 0), QSizeF(r.width(), r.height())));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.topLeft() + button.center().toPoint());
            panel.syncNow();
            return;
        }
        FAIL() << "no pending row";
    }
};

TEST_F(SmartBRollPanel, ConfirmedRowsInsertOnceAndLandOnTheWordsFrame)
{
    openSample();
    QList<BRollSuggestion> inserted;
    QList<QList<BRollSuggestion>> insertedAll;
    ORYNSmartBRollPanel panel(
        *store, [&](const BRollSuggestion& s) { inserted.append(s); },
        [&](const QList<BRollSuggestion>& list) { insertedAll.append(list); });
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("pendingCount"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("insertAllConfirmed"))->isEnabled());
    render(&panel, QStringLiteral("smart-broll-empty"));

    analyze(panel);
    const QList<BRollSuggestion> suggestions = panel.brollStore().suggestions();
    ASSERT_GE(suggestions.size(), 2);
    EXPECT_EQ(suggestions.first().keyword, QStringLiteral("ocean"));
    EXPECT_EQ(panel.brollStore().selectedID(), suggestions.first().id);

    confirmFirstPending(panel);
    render(&panel, QStringLiteral("smart-broll-rows"));
    confirmFirstPending(panel);
    ASSERT_EQ(panel.brollStore().confirmedSuggestions().size(), 2);
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted.first().keyword, QStringLiteral("ocean"));
    // "ocean" is first heard at frame 25 of the 25 fps timeline.
    EXPECT_EQ(qint64(inserted.first().timelinePosition * 25), 25);

    panel.findChild<QPushButton*>(QStringLiteral("insertAllConfirmed"))->click();
    ASSERT_EQ(insertedAll.size(), 1);
    EXPECT_TRUE(insertedAll.first().isEmpty()) << "Insert All Confirmed handed over what the rows had inserted";
}

TEST_F(SmartBRollPanel, SkippingEverythingLeavesTheBarAndNoHeaders)
{
    openSample();
    ORYNSmartBRollPanel panel(*store, {}, {});
    analyze(panel);
    ASSERT_FALSE(panel.rows().isEmpty());
    panel.findChild<QPushButton*>(QStringLiteral("skipAllRemaining"))->click();
    panel.syncNow();
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("pendingCount"))->text(), QStringLiteral("0 pending"));
    EXPECT_TRUE(panel.findChild<QPushButton*>(QStringLiteral("skipAllRemaining"))->isVisibleTo(&panel));
    struct Case {
        double score;
        QColor colour;
    };
    const Case cases[] = {{0.85, PanelKit::systemGreen()},
                          {0.849, ZODColor::accent()},
                          {0.7, ZODColor::accent()},
                          {0.699, PanelKit::systemOrange()}};
    for (const Case& c : cases)
        EXPECT_EQ(ORYNSmartBRollPanel::scoreColour(c.score), c.colour) << c.score;
}

} // namespace
} // namespace oryn::test
