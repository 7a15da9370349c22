#include "AI/Search/SmartCollectionsStore.h"
#include "Views/Panels/AI/MediaSearchPanelFixture.h"
#include "Views/Panels/AI/SmartCollections/ORYNSmartCollectionsPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class SmartCollectionsPanel : public MediaSearchPanelTest { };

TEST_F(SmartCollectionsPanel, MakesEditsSavesWithACountAndSelects)
{
    openSample();
    QList<SmartCollection> selected;
    ORYNSmartCollectionsPanel panel(
        *store, [&](const SmartCollection& c) { selected.append(c); }, m_defaults.get());
    SmartCollectionsStore& collections = panel.collectionsStore();
    ASSERT_EQ(collections.collections().size(), 6);
    EXPECT_EQ(panel.findChild<QAbstractButton*>(QStringLiteral("edit:5-Star Clips")), nullptr);

    panel.findChild<QAbstractButton*>(QStringLiteral("newCollection"))->click();
    panel.syncNow();
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("collectionName"));
    ASSERT_TRUE(name->isVisibleTo(&panel));
    EXPECT_EQ(name->text(), QStringLiteral("New Smart Collection"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Ocean things"));
    auto* value = panel.findChild<QLineEdit*>(QStringLiteral("ruleValue"));
    QTest::keyClicks(value, QStringLiteral("OCEAN"));
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("ruleValue")), value) << "typing rebuilt the row";
    panel.findChild<QPushButton*>(QStringLiteral("addRule"))->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChildren<QLineEdit*>(QStringLiteral("ruleValue")).size(), 2);
    render(&panel, QStringLiteral("smart-collections-editor"));

    // ANY of: keyword "ocean" (name or keyword) or an empty keyword (nothing).
    panel.findChild<QCheckBox*>(QStringLiteral("matchAllRules"))->setChecked(false);
    QSignalSpy spy(&collections, &SmartCollectionsStore::changed);
    panel.findChild<QPushButton*>(QStringLiteral("saveCollection"))->click();
    while (collections.collections().size() < 7)
        ASSERT_TRUE(spy.wait(600'000));
    panel.syncNow();
    const SmartCollection saved = collections.collections().last();
    EXPECT_EQ(saved.name, QStringLiteral("Ocean things"));
    EXPECT_EQ(saved.clipCount, 1);
    EXPECT_FALSE(saved.matchAll);
    EXPECT_EQ(ORYNSmartCollectionsPanel::summary(saved), QStringLiteral("2 rules \u00b7 1 clip"));
    EXPECT_FALSE(panel.findChild<QLineEdit*>(QStringLiteral("collectionName"))->isVisibleTo(&panel));

    QWidget* row = panel.findChild<QWidget*>(QStringLiteral("collection:Ocean things"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().clipCount, 1);
    panel.syncNow();
    render(&panel, QStringLiteral("smart-collections-list"));

    // Deleting the last own collection removes the "Custom" section; the list is stored at once.
    panel.findChild<QAbstractButton*>(QStringLiteral("delete:Ocean things"))->click();
    EXPECT_EQ(collections.collections().size(), 6);
    SmartCollectionsStore reopened(m_defaults.get());
    EXPECT_EQ(reopened.collections().size(), 6);
}

} // namespace
} // namespace oryn::test
