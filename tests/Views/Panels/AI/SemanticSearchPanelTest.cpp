#include "AI/Search/SemanticSearchStore.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/MarkerHandlers.h"
#include "Views/Panels/AI/MediaSearchPanelFixture.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SemanticSearch/ORYNAISemanticSearch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class SemanticSearchPanel : public MediaSearchPanelTest {
protected:
    void search(ORYNAISemanticSearch& panel, const QString& query)
    {
        auto* field = panel.findChild<QLineEdit*>(QStringLiteral("semanticQuery"));
        field->clear();
        QTest::keyClicks(field, query);
        QSignalSpy spy(&panel.searchStore(), &SemanticSearchStore::changed);
        QTest::keyClick(field, Qt::Key_Return);
        while (panel.searchStore().isSearching())
            ASSERT_TRUE(spy.wait(600'000));
        panel.syncNow();
    }
    static QString chipLabel(ORYNAISemanticSearch& panel, const QString& filter, const QString& part)
    {
        auto* chip = panel.findChild<QPushButton*>(QStringLiteral("chip:") + filter);
        if (chip == nullptr)
            return QStringLiteral("<no chip>");
        auto* label = chip->findChild<QLabel*>(part);
        return label == nullptr ? QString() : label->text();
    }
    static QString chipText(ORYNAISemanticSearch& panel, const QString& filter)
    {
        return chipLabel(panel, filter, QStringLiteral("chipText"));
    }
    static QString chipCount(ORYNAISemanticSearch& panel, const QString& filter)
    {
        return chipLabel(panel, filter, QStringLiteral("chipCount"));
    }
};

TEST_F(SemanticSearchPanel, SearchesFiltersAndJumpsToAHit)
{
    openSample();
    QList<SearchResult> jumps;
    ORYNAISemanticSearch panel(*store, [&](const SearchResult& hit) {
        jumps.append(hit);
        MarkerHandlers::jumpToResult(PanelApplyContext{*store, {}, {}, {}}, hit.timeSeconds);
    });
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QAbstractButton*>(QStringLiteral("clearQuery"))->isVisible());
    render(&panel, QStringLiteral("semantic-search-idle"));

    search(panel, QStringLiteral("ocean"));
    const QList<SearchResult>& results = panel.searchStore().results();
    ASSERT_GE(results.size(), 4);
    ASSERT_NE(panel.findChild<QPushButton*>(QStringLiteral("chip:All")), nullptr);
    EXPECT_EQ(chipCount(panel, QStringLiteral("All")), QString::number(results.size()));
    EXPECT_EQ(chipText(panel, QStringLiteral("Annotation")), QStringLiteral("Annotation"));
    // A chip without hits shows no count.
    EXPECT_EQ(chipCount(panel, QStringLiteral("Annotation")), QString());
    render(&panel, QStringLiteral("semantic-search-results"));

    // Choosing "Tag" lists only tag hits and leaves the counts.
    panel.findChild<QPushButton*>(QStringLiteral("chip:Tag"))->click();
    panel.syncNow();
    for (const SearchResult& r : panel.searchStore().filteredResults())
        EXPECT_EQ(r.sourceType, SearchSourceType::tag);
    EXPECT_EQ(chipCount(panel, QStringLiteral("All")), QString::number(results.size()));
    panel.findChild<QPushButton*>(QStringLiteral("chip:Marker Note"))->click();
    panel.syncNow();

    // Clicking the marker hit's time moves the playhead: 300 frames at 25 fps.
    PaintedRowList* list = panel.resultList();
    ASSERT_EQ(list->rowCount(), 1);
    const SearchResult hit = panel.searchStore().filteredResults().first();
    const QRect row = list->rowRect(0);
    const QRectF button = ORYNAISemanticSearch::timeButtonRect(QRectF(QPointF(0, 0), QSizeF(row.size())), hit);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.topLeft() + button.center().toPoint());
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(store->playheadFrame(), 300);
    // The rest of the row does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(40, 20));
    EXPECT_EQ(jumps.size(), 1);
}

TEST_F(SemanticSearchPanel, NoResultsShowsAtOnceAndTheClearButtonGoesBackToIdle)
{
    openSample();
    ORYNAISemanticSearch panel(*store, {});
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("semanticQuery"));
    QTest::keyClicks(field, QStringLiteral("q"));
    panel.syncNow();
    auto* message = panel.findChild<QLabel*>(QStringLiteral("noResults"));
    EXPECT_TRUE(message->isVisibleTo(&panel));
    EXPECT_EQ(message->text(), QStringLiteral("No results found for \"q\"."));
    search(panel, QStringLiteral("zebra crossing"));
    EXPECT_EQ(panel.searchStore().searchHistory(), QStringList{QStringLiteral("zebra crossing")});
    render(&panel, QStringLiteral("semantic-search-no-results"));
    panel.findChild<QAbstractButton*>(QStringLiteral("clearQuery"))->click();
    panel.syncNow();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(message->isVisibleTo(&panel));
    // A recent search runs again with one click.
    auto* recent = panel.findChild<QWidget*>(QStringLiteral("recentSearch"));
    ASSERT_NE(recent, nullptr);
    QSignalSpy spy(&panel.searchStore(), &SemanticSearchStore::changed);
    QTest::mouseClick(recent, Qt::LeftButton);
    while (panel.searchStore().isSearching())
        ASSERT_TRUE(spy.wait(600'000));
    EXPECT_EQ(field->text(), QStringLiteral("zebra crossing"));
}

} // namespace
} // namespace oryn::test
